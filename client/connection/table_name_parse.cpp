// Splitting a qualified table name into database, owner and table by the
// DBMS's qualification rules, loaded once per connection.
#include "vlm_channel_values.h"
#include "vlm_client_routines.h"
#include "vlm_request.h"

#include <cstring>
#include <string_view>

namespace
{

constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_value = -66;

// Separator `index` of the rules; a missing one is a blank (no such level).
char separator(const VL_CONNECTION *connection, size_t index)
{
  const size_t length = strnlen(connection->qualify_chars, sizeof connection->qualify_chars);
  return index < length ? connection->qualify_chars[index] : ' ';
}

bool copy_part(std::string_view part, size_t limit, char *target)
{
  if (part.size() > limit)
    return false;
  part.copy(target, part.size());
  target[part.size()] = '\0';
  return true;
}

VL_ERROR_CODE split(const VL_CONNECTION *connection, std::string_view whole, char *database,
                    char *owner, char *table)
{
  const char database_separator = separator(connection, 0);
  const char owner_separator = separator(connection, 1);

  if (owner_separator == ' ' && (connection->qualify_flags & VLS_QUALIFY_LONG_NAMES) == 0 &&
      whole.size() > VLS_TABLE_NAME_MAX)
    return invalid_value;

  const size_t last_owner = whole.rfind(owner_separator);
  if (last_owner == std::string_view::npos)
    return copy_part(whole, VLS_TABLE_NAME_MAX, table) ? 0 : invalid_value;
  if (!copy_part(whole.substr(last_owner + 1), VLS_TABLE_NAME_MAX, table))
    return invalid_value;
  const std::string_view rest = whole.substr(0, last_owner);

  if (database_separator == ' ') {
    if (rest.find(owner_separator) != std::string_view::npos)
      return invalid_value;
    return copy_part(rest, VLS_OWNER_NAME_MAX, owner) ? 0 : invalid_value;
  }
  const size_t last_database = rest.rfind(database_separator);
  if (last_database == std::string_view::npos)
    return copy_part(rest, VLS_OWNER_NAME_MAX, owner) ? 0 : invalid_value;
  const std::string_view owner_part = rest.substr(last_database + 1);
  const std::string_view database_part = rest.substr(0, last_database);
  if (owner_part.find(owner_separator) != std::string_view::npos ||
      database_part.find(database_separator) != std::string_view::npos)
    return invalid_value;
  if (!copy_part(owner_part, VLS_OWNER_NAME_MAX, owner) ||
      !copy_part(database_part, VLS_DATABASE_NAME_MAX, database))
    return invalid_value;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_parse_table_name(VL_CONNECTION *connection, const char *name,
                                              char *database, char *owner, char *table)
{
  if (connection == nullptr || name == nullptr || database == nullptr || owner == nullptr ||
      table == nullptr)
    return invalid_pointer;
  database[0] = owner[0] = table[0] = '\0';
  const std::string_view whole(name);
  if (whole.size() > VLS_QUALIFIED_NAME_MAX)
    return invalid_value;
  if ((connection->qualify_flags & VLS_QUALIFY_RULES_KNOWN) == 0) {
    if (const VL_ERROR_CODE status = VLS_load_qualify_rules(connection); status != 0)
      return status;
  }
  const VL_ERROR_CODE status = split(connection, whole, database, owner, table);
  if (status != 0)
    database[0] = owner[0] = table[0] = '\0';
  return status;
}
