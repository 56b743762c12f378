// Path separators, absolute paths and opening a file along a search path.
#include "le_text.h"

#include <cstring>
#include <string>
#include <string_view>

extern "C" int32_t add_path_separator(char *path)
{
  if (path == nullptr)
    return 0;
  size_t length = strlen(path);
  if (length == 0 || path[length - 1] != '/') {
    path[length++] = '/';
    path[length] = '\0';
  }
  return static_cast<int32_t>(length);
}

extern "C" int32_t is_absolute_pathname(const char *path)
{
  return path != nullptr && path[0] == '/' ? 1 : 0;
}

extern "C" FILE *fopen_with_search_path(const char *name, const char *mode, const char *search_path)
{
  if (name == nullptr || mode == nullptr)
    return nullptr;
  if (search_path == nullptr || search_path[0] == '\0' || is_absolute_pathname(name))
    return fopen(name, mode);
  std::string_view folders(search_path);
  while (true) {
    const size_t end = folders.find(';');
    std::string path(folders.substr(0, end));
    if (!path.empty()) {
      if (path.back() != '/')
        path += '/';
      path += name;
      if (FILE *file = fopen(path.c_str(), mode); file != nullptr)
        return file;
    }
    if (end == std::string_view::npos)
      return nullptr;
    folders.remove_prefix(end + 1);
  }
}
