// The built-ins of texts and numbers: Concat, Substr, Token, Minimum and
// Maximum.
#include "TableACG/builtins/builtin_procs.h"

#include <climits>
#include <string>
#include <vector>

namespace korageo::builtins
{
namespace
{

constexpr int32_t kTextColumn = 256;

char ascii_upper(char c)
{
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char ascii_lower(char c)
{
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The extreme of the parameters that are whole numbers; -1 when one is
// null.
int32_t extreme(int32_t count, char **parameters, void *buffer, int32_t size, bool smallest)
{
  if (count < 0 || parameters == nullptr)
    return -1;
  int32_t result = smallest ? INT32_MAX : INT32_MIN;
  for (int32_t i = 0; i < count; ++i) {
    if (parameters[i] == nullptr)
      return -1;
    int32_t value = 0;
    if (whole_number(parameters[i], &value) && (smallest ? value < result : value > result))
      result = value;
  }
  return write_integer(buffer, size, result);
}

} // namespace

int32_t Concat(int32_t count, char **parameters, void *buffer, int32_t size, void *)
{
  if (count == 0)
    return write_output_column(buffer, size, "Concat", kStringType, kTextColumn);
  if (count < 0 || parameters == nullptr || buffer == nullptr || size < 1)
    return -1;
  std::string joined;
  for (int32_t i = 0; i < count && joined.size() < static_cast<size_t>(size); ++i)
    if (parameters[i] != nullptr)
      joined += parameters[i];
  write_text(buffer, size, joined);
  return 0;
}

int32_t Substr(int32_t count, char **parameters, void *buffer, int32_t size, void *)
{
  if (count == 0)
    return write_output_column(buffer, size, "Substr", kStringType, kTextColumn);
  if ((count != 3 && count != 4) || parameters == nullptr || buffer == nullptr || size < 1)
    return -1;
  if (parameters[0] == nullptr || parameters[1] == nullptr || parameters[2] == nullptr)
    return -1;
  int32_t start = 0;
  int32_t length = 0;
  if (!whole_number(parameters[1], &start) || !whole_number(parameters[2], &length))
    return -1;
  char (*change)(char) = nullptr;
  if (count == 4) {
    const char *case_text = parameters[3];
    const char first = case_text != nullptr ? ascii_upper(case_text[0]) : '\0';
    if (first == 'U')
      change = ascii_upper;
    else if (first == 'L')
      change = ascii_lower;
    else
      return -1;
  }
  const std::string_view text = parameters[0];
  std::string piece;
  if (start >= 0 && length >= 0 && static_cast<size_t>(start) < text.size())
    piece = text.substr(static_cast<size_t>(start), length < kTextColumn ? length : kTextColumn);
  if (change != nullptr)
    for (char &c : piece)
      c = change(c);
  write_text(buffer, size, piece);
  return 0;
}

int32_t Token(int32_t count, char **parameters, void *buffer, int32_t size, void *)
{
  if (count == 0)
    return write_output_column(buffer, size, "Token", kStringType, kTextColumn);
  if (count < 2 || count > 4 || parameters == nullptr || buffer == nullptr || size < 1)
    return -1;
  if (parameters[0] == nullptr || parameters[1] == nullptr)
    return -1;
  int32_t index = 0;
  if (!whole_number(parameters[1], &index))
    return -1;
  const char delimiter =
      count >= 3 && parameters[2] != nullptr && parameters[2][0] != '\0' ? parameters[2][0] : ',';
  const char trim = count == 4 && parameters[3] != nullptr ? parameters[3][0] : '\0';
  std::string_view text = parameters[0];
  text = text.substr(0, 1023);
  std::vector<std::string_view> fields;
  for (size_t begin = 0; fields.size() < 256;) {
    const size_t end = text.find(delimiter, begin);
    fields.push_back(text.substr(begin, end == std::string_view::npos ? end : end - begin));
    if (end == std::string_view::npos)
      break;
    begin = end + 1;
  }
  std::string_view field;
  if (index >= 0 && static_cast<size_t>(index) < fields.size())
    field = fields[static_cast<size_t>(index)];
  if (trim != '\0') {
    while (!field.empty() && field.front() == trim)
      field.remove_prefix(1);
    while (!field.empty() && field.back() == trim)
      field.remove_suffix(1);
  }
  write_text(buffer, size, field);
  return 0;
}

int32_t Minimum(int32_t count, char **parameters, void *buffer, int32_t size, void *)
{
  if (count == 0)
    return write_output_column(buffer, size, "Minimum", kIntegerType, 0);
  return extreme(count, parameters, buffer, size, true);
}

int32_t Maximum(int32_t count, char **parameters, void *buffer, int32_t size, void *)
{
  if (count == 0)
    return write_output_column(buffer, size, "Maximum", kIntegerType, 0);
  return extreme(count, parameters, buffer, size, false);
}

} // namespace korageo::builtins
