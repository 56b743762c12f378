// Environment variables: reading one, and expanding references in a text.
#include "le_env.h"
#include "vlm_env.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

namespace
{

// The value of a variable; false when it is unset.
bool variable_value(const std::string &name, std::string &value)
{
  const char *found = VLS_getenv(name.c_str());
  if (found == nullptr)
    return false;
  value = found;
  return true;
}

bool is_name_character(char c)
{
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The name a marker refers to, starting at `at` just behind the marker,
// and the length of the reference from there; false when the marker is
// followed by no name.
bool reference_at(std::string_view text, size_t at, std::string_view open, std::string_view close,
                  std::string &name, size_t &length)
{
  if (!open.empty() && text.substr(at, open.size()) == open) {
    const size_t start = at + open.size();
    const size_t end = close.empty() ? std::string_view::npos : text.find(close, start);
    if (end == std::string_view::npos)
      return false;
    name = text.substr(start, end - start);
    length = end + close.size() - at;
    return true;
  }
  size_t end = at;
  while (end < text.size() && is_name_character(text[end]))
    ++end;
  if (end == at)
    return false;
  name = text.substr(at, end - at);
  length = end - at;
  return true;
}

} // namespace

extern "C" int32_t get_environment_variable(const char *name, char *buffer, int32_t length)
{
  if (name == nullptr || length < 1)
    return -66;
  if (buffer == nullptr)
    return -65;
  std::string value;
  if (!variable_value(name, value)) {
    buffer[0] = '\0';
    return -1;
  }
  const size_t kept = std::min(value.size(), static_cast<size_t>(length - 1));
  memcpy(buffer, value.data(), kept);
  buffer[kept] = '\0';
  return 0;
}

extern "C" int32_t _expand_environment_variables(const char *text, const char *marker,
                                                 const char *open, const char *close,
                                                 int32_t to_slashes, char *buffer, int32_t length)
{
  if (text == nullptr || marker == nullptr || marker[0] == '\0' || open == nullptr ||
      close == nullptr || length < 1)
    return -66;
  if (buffer == nullptr)
    return -65;
  const std::string_view source(text);
  const std::string_view mark(marker);
  std::string result;
  size_t at = 0;
  while (at < source.size()) {
    const size_t found = source.find(mark, at);
    result.append(source.substr(at, found - at));
    if (found == std::string_view::npos)
      break;
    at = found + mark.size();
    std::string name;
    size_t reference = 0;
    if (!reference_at(source, at, open, close, name, reference)) {
      result.append(mark);
      continue;
    }
    std::string value;
    if (variable_value(name, value))
      result += value;
    at += reference;
  }
  if (to_slashes != 0)
    std::replace(result.begin(), result.end(), '\\', '/');
  if (result.size() >= static_cast<size_t>(length)) {
    buffer[0] = '\0';
    return -1;
  }
  memcpy(buffer, result.c_str(), result.size() + 1);
  return 0;
}

extern "C" int32_t expand_environment_variables(const char *text, char *buffer, int32_t length)
{
  return _expand_environment_variables(text, "$", "{", "}", 1, buffer, length);
}
