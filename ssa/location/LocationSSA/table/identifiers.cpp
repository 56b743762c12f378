// Checking the names a request puts into statements.
#include "table/identifiers.h"

#include <cctype>
#include <cstring>
#include <string>

namespace
{

constexpr size_t kLongestIdentifier = 30;

bool identifier_part(const char *begin, size_t length)
{
  if (length == 0 || length > kLongestIdentifier ||
      !std::isalpha(static_cast<unsigned char>(begin[0])))
    return false;
  for (size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(begin[i]);
    if (!std::isalnum(c) && c != '_' && c != '$' && c != '#')
      return false;
  }
  return true;
}

} // namespace

namespace ssa
{

bool is_identifier(const char *name)
{
  return name != nullptr && identifier_part(name, std::strlen(name));
}

bool is_table_name(const char *name)
{
  if (name == nullptr)
    return false;
  const char *dot = std::strchr(name, '.');
  if (dot == nullptr)
    return is_identifier(name);
  return identifier_part(name, static_cast<size_t>(dot - name)) && is_identifier(dot + 1);
}

} // namespace ssa
