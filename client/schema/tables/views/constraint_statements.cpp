// Composing the constraint statements from checked names.
#include "schema/tables/views/constraint_statements.h"

#include <cctype>
#include <cstring>

namespace constraint_statements
{

namespace
{

constexpr size_t longest_column = 31;
constexpr size_t longest_table_part = 160;
constexpr int32_t oracle = 1;
constexpr int32_t informix = 2;

bool identifier_char(char c)
{
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' || c == '#';
}

bool identifier_span(const char *begin, size_t length, size_t longest)
{
  if (length == 0 || length > longest)
    return false;
  if (std::isalpha(static_cast<unsigned char>(begin[0])) == 0 && begin[0] != '_')
    return false;
  for (size_t i = 0; i < length; ++i)
    if (!identifier_char(begin[i]))
      return false;
  return true;
}

} // namespace

bool identifier(const char *name, size_t longest)
{
  return name != nullptr && identifier_span(name, strnlen(name, longest + 1), longest) &&
         name[strnlen(name, longest + 1)] == '\0';
}

bool table_identifier(const char *table)
{
  if (table == nullptr)
    return false;
  int parts = 0;
  const char *part = table;
  while (true) {
    const char *dot = std::strchr(part, '.');
    const size_t length = dot != nullptr ? static_cast<size_t>(dot - part) : std::strlen(part);
    if (!identifier_span(part, length, longest_table_part) || ++parts > 3)
      return false;
    if (dot == nullptr)
      return true;
    part = dot + 1;
  }
}

VL_ERROR_CODE column_list(int16_t count, const char *const *columns, std::string *list)
{
  list->clear();
  for (int16_t i = 0; i < count; ++i) {
    if (columns[i] == nullptr || columns[i][0] == '\0')
      continue;
    if (!identifier(columns[i], longest_column))
      return -66;
    if (!list->empty())
      *list += ",";
    *list += columns[i];
  }
  return list->empty() ? -66 : 0;
}

std::string add_statement(Kind kind, int32_t dbms, const std::string &table,
                          const std::string &constraint, const std::string &columns,
                          const std::string &storage)
{
  const std::string what = kind == Kind::primary_key ? "PRIMARY KEY" : "UNIQUE";
  if (dbms == informix)
    return "ALTER TABLE " + table + " ADD CONSTRAINT " + what + " (" + columns + ") CONSTRAINT " +
           constraint;
  std::string statement =
      "ALTER TABLE " + table + " ADD CONSTRAINT " + constraint + " " + what + " (" + columns + ")";
  if (dbms == oracle && !storage.empty())
    statement += " USING INDEX " + storage;
  return statement;
}

std::string drop_statement(const std::string &table, const std::string &constraint)
{
  return "ALTER TABLE " + table + " DROP CONSTRAINT " + constraint;
}

bool storage_clause_ok(const std::string &clause)
{
  return clause.find(';') == std::string::npos && clause.find("--") == std::string::npos &&
         clause.find("/*") == std::string::npos;
}

} // namespace constraint_statements
