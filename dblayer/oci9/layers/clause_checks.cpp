#include "layers/clause_checks.h"
#include "core/where_clause.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>

#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "runtime/registrations/registration_callback.h"

namespace
{

constexpr int32_t kInvalidSyntax = -42;
// A longer part names nothing the DBMS holds.
constexpr int32_t kNamePartSize = DB_IDENTIFIER_MAX + 1;

// One part of a dotted name, plain or quoted.
bool is_name_part(const std::string &part)
{
  if (part.size() >= 2 && part.front() == '"' && part.back() == '"')
    return part.size() > 2 && part.size() < kNamePartSize + 2 &&
           part.find('"', 1) == part.size() - 1;
  return db_is_plain_identifier(part.c_str(), kNamePartSize);
}

// Splits at the dots outside quotes; false when a quote stays open.
bool split_parts(const std::string &name, std::string parts[], int32_t max_parts, int32_t *count)
{
  *count = 0;
  std::string part;
  bool quoted = false;
  for (char c : name) {
    if (c == '"')
      quoted = !quoted;
    if (c == '.' && !quoted) {
      if (*count == max_parts - 1)
        return false;
      parts[(*count)++] = part;
      part.clear();
    } else {
      part += c;
    }
  }
  parts[(*count)++] = part;
  return !quoted;
}

bool is_dotted_name(const std::string &name, int32_t max_parts, bool star_last)
{
  std::string parts[4];
  int32_t count = 0;
  if (!split_parts(name, parts, max_parts, &count))
    return false;
  for (int32_t i = 0; i < count; ++i) {
    const bool star = star_last && i == count - 1 && parts[i] == "*";
    if (!star && !is_name_part(parts[i]))
      return false;
  }
  return true;
}

} // namespace

const char *db_user_clause_body(const char *clause)
{
  if (!clause)
    return "";
  while (*clause == ' ' || *clause == '\t')
    ++clause;
  if (strncasecmp(clause, "where", 5) == 0 && (clause[5] == ' ' || clause[5] == '\t'))
    clause += 6;
  return clause[std::strspn(clause, " \t\n\r")] == '\0' ? "" : clause;
}

bool db_is_query_table_name(const char *name)
{
  return name && is_dotted_name(name, 3, false);
}

bool db_is_query_column_name(const char *name)
{
  if (!name)
    return false;
  std::string text(name);
  // "*" and whole-number constants ("1" of a query that only counts rows).
  if (text == "*" || (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos))
    return true;
  const size_t open = text.find('(');
  if (open != std::string::npos) {
    if (text.back() != ')' || !db_is_plain_identifier(text.substr(0, open).c_str(), kNamePartSize))
      return false;
    text = text.substr(open + 1, text.size() - open - 2);
    if (text == "*")
      return true;
  }
  return is_dotted_name(text, 4, true);
}

int32_t db_check_user_clause(const char *clause)
{
  return clause && !db_is_one_clause(clause) ? kInvalidSyntax : 0;
}

int32_t db_registration_of_table(DB_INSTANCE *instance, const char *table,
                                 const char *default_owner, VL_REGINFO *registration)
{
  char owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, table, default_owner, nullptr, owner, name);
  return db_registration_get_by_name(instance, (std::string(owner) + "." + name).c_str(),
                                     registration);
}
