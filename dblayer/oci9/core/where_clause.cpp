#include "core/where_clause.h"

#include <strings.h>

#include <cstring>

namespace
{

constexpr int32_t kInvalid = -66;

const char *skip_blanks(const char *text)
{
  while (*text == ' ' || *text == '\t')
    ++text;
  return text;
}

bool starts_with(const char *text, const char *word)
{
  return strncasecmp(text, word, std::strlen(word)) == 0;
}

} // namespace

bool db_is_one_clause(const char *text)
{
  int32_t depth = 0;
  for (const char *at = text; *at; ++at) {
    const char c = *at;
    if (c == '\'' || c == '"') {
      // A doubled quote stands for itself inside the quotes.
      for (++at;; ++at) {
        if (*at == '\0')
          return false;
        if (*at == c) {
          if (at[1] != c)
            break;
          ++at;
        }
      }
    } else if (c == ';' || (c == '-' && at[1] == '-') || (c == '/' && at[1] == '*')) {
      return false;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth < 0) {
      return false;
    }
  }
  return depth == 0;
}

bool db_is_string_empty(const char *text)
{
  if (text == nullptr)
    return true;
  return text[std::strspn(text, " \t\n")] == '\0';
}

const char *db_leftjust_where_clause(const char *clause)
{
  if (clause == nullptr || *clause == '\0')
    return nullptr;
  const char *start = skip_blanks(clause);
  constexpr size_t kWhere = 6; // "where "
  if (std::strlen(start) >= kWhere && strncasecmp(start, "where ", kWhere) == 0)
    start = skip_blanks(start + kWhere);
  return *start == '\0' ? nullptr : start;
}

extern "C" int32_t DB_sql_append_constraint(char *sql, const char *constraint)
{
  if (db_is_string_empty(constraint))
    return 0;
  if (!db_is_one_clause(constraint))
    return kInvalid;
  std::strcat(sql, " ");
  const char *start = constraint + std::strspn(constraint, " ");
  if (starts_with(start, "where ")) {
    std::strcat(sql, "and ");
    std::strcat(sql, start + 6);
  } else if (starts_with(start, "order") || starts_with(start, "group") ||
             starts_with(start, "union")) {
    std::strcat(sql, constraint);
  } else {
    std::strcat(sql, "and ");
    std::strcat(sql, constraint);
  }
  return 0;
}
