#include "dbtune/layer_config_values.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <strings.h>

namespace vlmdb::dbtune
{
namespace
{

bool is_digit(char c)
{
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool is_blank_or_control(char c)
{
  return c == ' ' || std::iscntrl(static_cast<unsigned char>(c)) != 0;
}

// The first character the accepted test takes, before a newline or the end.
template <typename Accepted> const char *find_start(const char *value, Accepted accepted)
{
  for (; *value && *value != '\n'; ++value) {
    if (accepted(*value))
      return value;
  }
  return nullptr;
}

} // namespace

std::optional<double> real_in(const char *value, bool sign_allowed)
{
  const char *start = find_start(value, [sign_allowed](char c) {
    return is_digit(c) || c == '.' || (sign_allowed && c == '-');
  });
  if (!start)
    return std::nullopt;
  char *end = nullptr;
  const double number = std::strtod(start, &end);
  if (end == start || !std::isfinite(number))
    return std::nullopt;
  return number;
}

std::optional<int32_t> integer_in(const char *value)
{
  const char *start = find_start(value, is_digit);
  if (!start)
    return std::nullopt;
  errno = 0;
  const long long number = std::strtoll(start, nullptr, 10);
  constexpr long long kMax = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(errno == ERANGE || number > kMax ? kMax : number);
}

std::string first_word(const char *value)
{
  while (*value && is_blank_or_control(*value))
    ++value;
  const char *end = value;
  while (*end && !is_blank_or_control(*end))
    ++end;
  return std::string(value, end);
}

std::optional<int32_t> truth_in(const char *value)
{
  const std::string word = first_word(value);
  if (strncasecmp(word.c_str(), "FALSE", 5) == 0)
    return 0;
  if (strncasecmp(word.c_str(), "TRUE", 4) == 0)
    return 1;
  return std::nullopt;
}

const char *attribute_binary_type(const char *value)
{
  return strcasecmp(value, "BLOB") == 0 ? value : "LONG RAW";
}

} // namespace vlmdb::dbtune
