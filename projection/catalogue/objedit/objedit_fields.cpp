// Splitting the lines of the user object-edit files into fields, and reading
// codes and numbers from them.
#include "catalogue/objedit/objedit_fields.h"

#include "core/c_locale.h"
#include "kp_catalogue.h"

#include <limits>

namespace kp::catalogue::objedit
{

namespace
{

bool is_separator(char c)
{
  return c == ',' || c == '"';
}

bool is_blank(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\b';
}

} // namespace

std::vector<std::string> split_fields(std::string_view line)
{
  std::vector<std::string> fields;
  size_t at = 0;
  while (at < line.size() && fields.size() < kMaxFields) {
    while (at < line.size() && is_separator(line[at]))
      ++at;
    size_t end = at;
    while (end < line.size() && !is_separator(line[end]))
      ++end;
    size_t first = at;
    size_t last = end;
    while (first < last && is_blank(line[first]))
      ++first;
    while (last > first && is_blank(line[last - 1]))
      --last;
    if (last > first)
      fields.emplace_back(line.substr(first, last - first));
    at = end;
  }
  return fields;
}

int32_t code_field(const std::string &field)
{
  size_t at = 0;
  while (at < field.size() && (field[at] == ' ' || (field[at] >= '\t' && field[at] <= '\r')))
    ++at;
  bool negative = false;
  if (at < field.size() && (field[at] == '+' || field[at] == '-'))
    negative = field[at++] == '-';
  int64_t value = 0;
  for (; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at) {
    value = value * 10 + (field[at] - '0');
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) {
      value = 0;
      break;
    }
  }
  if (negative)
    value = -value;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    value = 0;
  if (value != 0)
    return static_cast<int32_t>(value);
  return kp_defstring_to_int(field.c_str());
}

double number_field(const std::string &field)
{
  return kp::strtod_c(field.c_str(), nullptr);
}

} // namespace kp::catalogue::objedit
