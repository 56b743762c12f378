// Numeric IN lists of a where clause turned into bound integers.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/value_conversions.h"

namespace
{

constexpr int32_t kMaxNames = 9999999; // ":s9999999" fills a name block

bool is_blank(char c)
{
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// One element: blanks, an optional sign, digits, blanks; a 32-bit value.
bool parse_element(std::string_view element, int32_t &value)
{
  std::size_t i = 0;
  while (i < element.size() && is_blank(element[i]))
    ++i;
  std::size_t end = element.size();
  while (end > i && is_blank(element[end - 1]))
    --end;
  const std::string_view number = element.substr(i, end - i);
  std::size_t digits = number.size() > 0 && (number[0] == '-' || number[0] == '+') ? 1 : 0;
  if (digits == number.size())
    return false;
  for (std::size_t k = digits; k < number.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(number[k])))
      return false;
  }
  long long parsed = 0;
  for (std::size_t k = digits; k < number.size(); ++k) {
    parsed = parsed * 10 + (number[k] - '0');
    if (parsed > static_cast<long long>(INT32_MAX) + 1)
      return false;
  }
  if (number[0] == '-')
    parsed = -parsed;
  if (parsed < INT32_MIN || parsed > INT32_MAX)
    return false;
  value = static_cast<int32_t>(parsed);
  return true;
}

bool parse_list(std::string_view list, std::vector<int32_t> &values)
{
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    int32_t value = 0;
    if (!parse_element(
            list.substr(start, comma == std::string_view::npos ? list.npos : comma - start),
            value)) {
      return false;
    }
    values.push_back(value);
    if (values.size() > static_cast<std::size_t>(kMaxNames))
      return false;
    if (comma == std::string_view::npos)
      return true;
    start = comma + 1;
  }
}

// Marks the positions of the where clause that lie inside quoted text.
std::vector<bool> quoted_positions(std::string_view where)
{
  std::vector<bool> quoted(where.size(), false);
  bool inside = false;
  for (std::size_t i = 0; i < where.size(); ++i) {
    if (where[i] == '\'')
      inside = !inside;
    quoted[i] = inside;
  }
  return quoted;
}

} // namespace

int32_t db_gen_integer_bind_array(const char *list, int32_t *count, int32_t **values, char ***names)
{
  *count = 0;
  *values = nullptr;
  *names = nullptr;
  if (!list)
    return -1;
  std::vector<int32_t> parsed;
  if (!parse_list(list, parsed))
    return -66;
  const std::size_t n = parsed.size();
  *values = static_cast<int32_t *>(std::malloc(n * sizeof(int32_t)));
  *names = static_cast<char **>(std::calloc(n, sizeof(char *)));
  if (!*values || !*names)
    return -12;
  std::memcpy(*values, parsed.data(), n * sizeof(int32_t));
  for (std::size_t i = 0; i < n; ++i) {
    (*names)[i] = static_cast<char *>(std::malloc(DB_BIND_LIST_NAME_SIZE));
    if (!(*names)[i])
      return -12;
    std::snprintf((*names)[i], DB_BIND_LIST_NAME_SIZE, ":s%d", static_cast<int>(i + 1));
    *count = static_cast<int32_t>(i + 1);
  }
  return 0;
}

int32_t db_gen_bind_string(const char *where, const char *column, int32_t *count, int32_t **values,
                           char ***names, char **where_out)
{
  *count = 0;
  *values = nullptr;
  *names = nullptr;
  *where_out = nullptr;
  if (!where || !column)
    return 0;
  const std::string_view clause(where);
  const std::string search = std::string(column) + " IN (";
  const std::vector<bool> quoted = quoted_positions(clause);
  std::size_t from = 0;
  while (true) {
    const std::size_t found = clause.find(search, from);
    if (found == std::string_view::npos)
      return 0;
    const std::size_t list_start = found + search.size();
    from = list_start;
    if (quoted[found])
      continue;
    if (list_start < clause.size() && std::isalpha(static_cast<unsigned char>(clause[list_start])))
      continue;
    const std::size_t close = clause.find(')', list_start);
    if (close == std::string_view::npos)
      return 0;
    std::vector<int32_t> parsed;
    if (!parse_list(clause.substr(list_start, close - list_start), parsed))
      continue;

    const std::string list(clause.substr(list_start, close - list_start));
    if (int32_t status = db_gen_integer_bind_array(list.c_str(), count, values, names);
        status != 0) {
      return status;
    }
    std::string rewritten(clause.substr(0, list_start));
    for (int32_t i = 0; i < *count; ++i) {
      rewritten += (*names)[i];
      rewritten += ',';
    }
    rewritten.back() = ')';
    rewritten += ' ';
    rewritten += clause.substr(close + 1);
    *where_out = static_cast<char *>(std::malloc(rewritten.size() + 1));
    if (!*where_out)
      return -12;
    std::memcpy(*where_out, rewritten.c_str(), rewritten.size() + 1);
    return 0;
  }
}

void db_free_integer_bind_array(int32_t *values, char **names, int32_t count)
{
  std::free(values);
  if (names) {
    for (int32_t i = 0; i < count; ++i)
      std::free(names[i]);
  }
  std::free(names);
}
