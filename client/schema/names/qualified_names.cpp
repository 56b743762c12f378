// Qualified table and column names built from their parts and split into
// them by the connection's rules.
#include "connection/request_frame.h"
#include "schema/names/qualified_names.h"
#include "vlm_client_routines.h"
#include "vlm_table_api.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace
{

constexpr VL_ERROR_CODE not_qualifiable = -1;
constexpr size_t longest_column = VL_QUALIFIED_PART_SIZE - 1;

bool rules_known(const VL_CONNECTION &connection)
{
  return (connection.qualify_flags & VL_QUALIFY_RULES_KNOWN) != 0;
}

VL_ERROR_CODE load_rules_when_unknown(VL_CONNECTION *connection)
{
  return rules_known(*connection) ? 0 : VLS_load_qualify_rules(connection);
}

// A part without the blanks, tabs and newlines at its ends; empty for NULL.
std::string_view trimmed(const char *part)
{
  if (part == nullptr)
    return {};
  std::string_view text(part, strnlen(part, VL_QUALIFIED_NAME_SIZE));
  constexpr std::string_view spaces = " \t\n";
  const size_t first = text.find_first_not_of(spaces);
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

char separator(const VL_CONNECTION &connection, size_t index)
{
  const size_t length = strnlen(connection.qualify_chars, sizeof connection.qualify_chars);
  return index < length ? connection.qualify_chars[index] : ' ';
}

// Copies the name into the caller's buffer, cut to its room.
void give(const std::string &name, char *out)
{
  const size_t length = name.size() < VL_QUALIFIED_NAME_SIZE ? name.size()
                                                            : VL_QUALIFIED_NAME_SIZE - 1;
  std::memcpy(out, name.data(), length);
  out[length] = '\0';
}

void put_part(std::string_view part, char *out)
{
  part.copy(out, part.size());
  out[part.size()] = '\0';
}

// Cuts the column part off a qualified column name: 0 with `rest` the
// text before its separator, 1 when there is no separator (the whole text
// is the column), -66 for a column part over 31 characters. A column
// written with a double dot ("col..sub") stays whole.
VL_ERROR_CODE split_column(const VL_CONNECTION &connection, std::string &rest,
                           std::string &column)
{
  const char column_separator = separator(connection, 2);
  std::string second_half;
  bool doubled = false;
  size_t last = rest.rfind(column_separator);
  if (last != std::string::npos && last > 0 && rest.size() - last - 1 <= longest_column &&
      rest[last - 1] == '.') {
    second_half = rest.substr(last + 1);
    doubled = true;
    rest.resize(last - 1);
    last = rest.rfind(column_separator);
  }
  const size_t start = last == std::string::npos ? 0 : last + 1;
  if (rest.size() - start > longest_column)
    return request_frame::invalid_value;
  column = rest.substr(start);
  if (doubled)
    column += ".." + second_half;
  if (last == std::string::npos)
    return 1;
  rest.resize(last);
  return 0;
}

} // namespace

namespace qualified_names
{

VL_ERROR_CODE build(const VL_CONNECTION &connection, const char *database_part,
                    const char *owner_part, const char *table_part, const char *column_part,
                    std::string &name)
{
  if (!rules_known(connection))
    return not_qualifiable;
  const std::string_view database = trimmed(database_part);
  const std::string_view owner = trimmed(owner_part);
  const std::string_view table = trimmed(table_part);
  const std::string_view column = trimmed(column_part);
  const int32_t rules = connection.qualify_flags;
  const bool is_column = !column.empty();
  name.clear();
  if (!database.empty() && !owner.empty() && !table.empty() &&
      (rules & (is_column ? VL_QUALIFY_COLUMN_DATABASE : VL_QUALIFY_TABLE_DATABASE)) != 0)
    name.append(database).push_back(separator(connection, 0));
  if (!owner.empty() && !table.empty() &&
      (rules & (is_column ? VL_QUALIFY_COLUMN_OWNER : VL_QUALIFY_TABLE_OWNER)) != 0)
    name.append(owner).push_back(separator(connection, 1));
  if (!is_column) {
    name.append(table);
    return 0;
  }
  if (!table.empty() && (rules & VL_QUALIFY_COLUMN_TABLE) != 0)
    name.append(table).push_back(separator(connection, 2));
  name.append(column);
  return 0;
}

std::string reduced_for_oldest_protocol(VL_CONNECTION *connection, const char *table)
{
  const std::string name(table);
  if (VLS_default_qualify_rules(connection) != 0)
    return name;
  const char database_separator = separator(*connection, 0);
  const char owner_separator = separator(*connection, 1);
  const size_t first = name.find(database_separator);
  if (first == std::string::npos)
    return name;
  const std::string after = name.substr(first + 1);
  if (database_separator != owner_separator || after.find(owner_separator) != std::string::npos)
    return after;
  return name;
}

} // namespace qualified_names

extern "C" VL_ERROR_CODE VL_table_make_qualified_name_API(VL_CONNECTION *handle,
                                                          const char *database, const char *owner,
                                                          const char *table, const char *column,
                                                          char *qualified_name)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  VL_ERROR_CODE status = qualified_name == nullptr ? request_frame::invalid_pointer : 0;
  std::string name;
  if (status == 0) {
    status = qualified_names::build(*handle, database, owner, table, column, name);
    if (status != 0 && (status = VLS_load_qualify_rules(handle)) == 0)
      status = qualified_names::build(*handle, database, owner, table, column, name);
  }
  if (status == 0)
    give(name, qualified_name);
  return VLS_connection_return(handle, status, 1);
}

extern "C" VL_ERROR_CODE VL_table_parse_qualified_name_API(VL_CONNECTION *handle,
                                                           const char *qualified_name,
                                                           char *database, char *owner,
                                                           char *table, char *column,
                                                           int32_t iscolumn)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  if (qualified_name == nullptr || qualified_name[0] == '\0')
    return VLS_connection_return(handle, 0, 1);
  VL_ERROR_CODE status = load_rules_when_unknown(handle);
  if (status != 0)
    return VLS_connection_return(handle, status, 1);
  std::string rest(qualified_name, strnlen(qualified_name, VLS_QUALIFIED_NAME_MAX + 1));
  if (iscolumn != 0) {
    std::string column_part;
    status = split_column(*handle, rest, column_part);
    if (status < 0) {
      if (column != nullptr)
        column[0] = '\0';
      return VLS_connection_return(handle, status, 1);
    }
    if (column != nullptr)
      put_part(column_part, column);
    if (status == 1)
      return VLS_connection_return(handle, 0, 1);
  }
  status = VLS_parse_table_name(handle, rest.c_str(), database, owner, table);
  if (status != 0 && column != nullptr)
    column[0] = '\0';
  return VLS_connection_return(handle, status, 1);
}
