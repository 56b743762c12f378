// Library file names by the portable-name rule, and the home folder's
// allow-list of loadable libraries.
#include "vlm_home_libraries.h"

#include <cstring>
#include <fstream>
#include <string>
#include <strings.h>

namespace
{

bool suffix_is_cut(const std::string &suffix)
{
  return strcasecmp(suffix.c_str(), ".dll") == 0 || suffix == ".so" || suffix == ".sl";
}

} // namespace

extern "C" int32_t VLS_is_bare_library_name(const char *name)
{
  return name != nullptr && name[0] != '\0' && strchr(name, '/') == nullptr &&
                 strstr(name, "..") == nullptr
             ? 1
             : 0;
}

extern "C" VL_ERROR_CODE VLS_library_file_name(const char *name, char *file, int32_t file_size)
{
  if (name == nullptr || file == nullptr)
    return -65;
  const std::string text(name);
  const std::string::size_type slash = text.rfind('/');
  const std::string::size_type start = slash == std::string::npos ? 0 : slash + 1;
  std::string folder = text.substr(0, start);
  std::string base = text.substr(start);
  if (base.compare(0, 3, "lib") != 0)
    base.insert(0, "lib");
  if (const std::string::size_type dot = base.rfind('.');
      dot != std::string::npos && suffix_is_cut(base.substr(dot)))
    base.erase(dot);
  const std::string result = folder + base + ".so";
  if (file_size <= 0 || result.size() >= static_cast<size_t>(file_size)) {
    if (file_size > 0)
      file[0] = '\0';
    return -66;
  }
  memcpy(file, result.c_str(), result.size() + 1);
  return 0;
}

extern "C" int32_t VLS_library_allowed(const char *home, const char *file)
{
  if (home == nullptr || file == nullptr)
    return 0;
  std::string path(home);
  if (path.empty() || path.back() != '/')
    path += '/';
  std::ifstream list(path + "etc/" VLS_LIBRARY_ALLOW_LIST);
  std::string line;
  while (std::getline(list, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    if (!line.empty() && line[0] != '#' && line == file)
      return 1;
  }
  return 0;
}
