// Rule file names as row keys, and the whole of a rule file.
#include "schema/geocoding/gcdrule_names.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <new>

namespace gcdrule
{

namespace
{

constexpr int file_not_found = -361;
constexpr int client_memory = -13;

std::string lower(std::string text)
{
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

} // namespace

Key key_of(const char *file_name)
{
  const char *slash = std::strrchr(file_name, '/');
  const std::string base = slash != nullptr ? slash + 1 : file_name;
  const size_t point = base.rfind('.');
  if (point == std::string::npos)
    return {lower(base), ""};
  return {lower(base.substr(0, point)), lower(base.substr(point + 1))};
}

int read_whole(FILE *file, std::vector<unsigned char> *bytes)
{
  if (std::fseek(file, 0, SEEK_END) != 0)
    return file_not_found;
  const long size = std::ftell(file);
  if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0)
    return file_not_found;
  // A blob's length is a 32-bit count.
  if (size > INT32_MAX)
    return client_memory;
  try {
    bytes->assign(static_cast<size_t>(size), 0);
  } catch (const std::bad_alloc &) {
    return client_memory;
  }
  if (size > 0 && std::fread(bytes->data(), 1, bytes->size(), file) != bytes->size())
    return file_not_found;
  return 0;
}

} // namespace gcdrule
