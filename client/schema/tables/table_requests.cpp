// Requests on whole tables: create, delete, truncate, rename, describe,
// list and the user's permissions, with the frees of what they return.
#include "connection/request_frame.h"
#include "schema/names/qualified_names.h"
#include "schema/tables/table_checks.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_client_routines.h"
#include "vlm_command.h"
#include "vlm_table_api.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

using request_frame::all_sent;
using request_frame::invalid_pointer;
using request_frame::invalid_value;
using request_frame::nothing;
using request_frame::run;
using request_frame::sent;

namespace
{

constexpr const char *default_keyword = "DEFAULTS";
constexpr int32_t any_permission = VL_TABLE_SELECT_PRIVILEGE | VL_TABLE_UPDATE_PRIVILEGE |
                                   VL_TABLE_INSERT_PRIVILEGE | VL_TABLE_DELETE_PRIVILEGE;
// The longest table name of the permission request.
constexpr size_t longest_permission_name = 193;

// 1 to `longest` characters; else -66.
VL_ERROR_CODE name_length(const char *name, size_t longest)
{
  const size_t length = strnlen(name, longest + 1);
  return length == 0 || length > longest ? invalid_value : 0;
}

// The keyword sent: "DEFAULTS" for none; -66 beyond 31 characters.
VL_ERROR_CODE keyword_of(const char *config_keyword, std::string &keyword)
{
  if (config_keyword == nullptr || config_keyword[0] == '\0') {
    keyword = default_keyword;
    return 0;
  }
  if (strnlen(config_keyword, VL_TABLE_KEYWORD_MAX + 1) > VL_TABLE_KEYWORD_MAX)
    return invalid_value;
  keyword = config_keyword;
  return 0;
}

VL_ERROR_CODE create_checks(const VL_CONNECTION &connection, const char *table,
                            int16_t num_columns, const VL_COLUMN_DEF *column_defs,
                            const char *config_keyword, std::string &keyword)
{
  if (table == nullptr || column_defs == nullptr)
    return invalid_pointer;
  if (name_length(table, VL_TABLE_DEFINITION_NAME_MAX) != 0 ||
      keyword_of(config_keyword, keyword) != 0 || num_columns < 1 ||
      num_columns > VL_TABLE_COLUMNS_MAX)
    return invalid_value;
  int32_t geometry_columns = 0;
  for (int16_t i = 0; i < num_columns; ++i) {
    const VL_COLUMN_DEF &column = column_defs[i];
    if (const VL_ERROR_CODE status = table_checks::definition_name(column); status != 0)
      return status;
    if (const VL_ERROR_CODE status = table_checks::column_type(
            column.vlm_type, connection.release.release, geometry_columns);
        status != 0)
      return status;
    if (table_checks::is_geometry_type(column.vlm_type))
      ++geometry_columns;
    if (column.size < 0)
      return table_checks::invalid_column;
  }
  return 0;
}

// Request 25: the table dropped (`drop` 1) or emptied (0).
VL_ERROR_CODE delete_rows(VL_CONNECTION *handle, const char *table, int32_t drop)
{
  return run(
      handle, TableDelete,
      [&] {
        if (table == nullptr)
          return invalid_pointer;
        return name_length(table, VL_TABLE_DEFINITION_NAME_MAX);
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table) == 0 &&
                        CH_write_long(channel, drop) == 0);
      },
      nothing);
}

// Reads the names of a table list into a new array. The array grows with
// the names that arrive, so a count the worker announces costs nothing
// until its names come; a failed read frees what it read.
VL_ERROR_CODE read_names(CHANLSYS *channel, int32_t *num_tables, char ***tables)
{
  int32_t count = 0;
  if (CH_read_long(channel, &count) != 0)
    return request_frame::network_error;
  if (count <= 0)
    return 0;
  std::vector<char *> names;
  const auto drop = [&names] {
    for (char *name : names)
      std::free(name);
  };
  for (int32_t i = 0; i < count; ++i) {
    char *name = nullptr;
    VL_ERROR_CODE status = CH_read_dynamic_string(channel, &name);
    if (status == 0 && (name == nullptr ||
                        strnlen(name, VLS_QUALIFIED_NAME_MAX + 1) > VLS_QUALIFIED_NAME_MAX))
      status = request_frame::network_error;
    if (status == 0) {
      try {
        names.push_back(name);
      } catch (const std::bad_alloc &) {
        status = request_frame::no_memory_internal;
      }
    }
    if (status != 0) {
      std::free(name);
      drop();
      return request_frame::list_read_failure(status);
    }
  }
  auto **array = static_cast<char **>(std::malloc(names.size() * sizeof(char *)));
  if (array == nullptr) {
    drop();
    return request_frame::client_memory;
  }
  std::copy(names.begin(), names.end(), array);
  *num_tables = count;
  *tables = array;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_table_create_API(VL_CONNECTION *handle, const char *table,
                                             int16_t num_columns,
                                             const VL_COLUMN_DEF *column_defs,
                                             const char *config_keyword)
{
  std::string keyword;
  return run(
      handle, TableCreate,
      [&] {
        return create_checks(*handle, table, num_columns, column_defs, config_keyword, keyword);
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table) == 0 &&
                        CH_write_short(channel, num_columns) == 0 &&
                        CH_write_column_def(channel, num_columns, column_defs) == 0 &&
                        CH_write_string(channel, keyword.c_str()) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_table_delete_API(VL_CONNECTION *handle, const char *table)
{
  return delete_rows(handle, table, 1);
}

extern "C" VL_ERROR_CODE VL_table_truncate_API(VL_CONNECTION *handle, const char *table)
{
  return delete_rows(handle, table, 0);
}

extern "C" VL_ERROR_CODE VL_table_rename_API(VL_CONNECTION *handle, const char *old_name,
                                             const char *new_name)
{
  return run(
      handle, TableRename,
      [&] {
        if (old_name == nullptr || new_name == nullptr)
          return invalid_pointer;
        if (const VL_ERROR_CODE status = table_checks::table_name(old_name); status != 0)
          return status;
        return table_checks::table_name(new_name);
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, old_name) == 0 &&
                        CH_write_string(channel, new_name) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_table_describe_API(VL_CONNECTION *handle, const char *table,
                                               int16_t *num_columns, VL_COLUMN_DEF **column_defs)
{
  std::string name;
  return run(
      handle, TableDescribe,
      [&] {
        if (table == nullptr || num_columns == nullptr || column_defs == nullptr)
          return invalid_pointer;
        if (const VL_ERROR_CODE status = name_length(table, VLS_QUALIFIED_NAME_MAX); status != 0)
          return status;
        name = table_checks::oldest_protocol(*handle)
                   ? qualified_names::reduced_for_oldest_protocol(handle, table)
                   : std::string(table);
        return VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) { return sent(CH_write_string(channel, name.c_str())); },
      [&](CHANLSYS *channel) {
        int16_t count = 0;
        VL_COLUMN_DEF *definitions = nullptr;
        if (const VL_ERROR_CODE status = CH_read_column_def(channel, &count, &definitions);
            status != 0) {
          std::free(definitions);
          return request_frame::list_read_failure(status);
        }
        *num_columns = count;
        *column_defs = definitions;
        return VL_ERROR_CODE{0};
      });
}

extern "C" void VL_table_free_descriptions_API(VL_COLUMN_DEF *column_defs)
{
  std::free(column_defs);
}

extern "C" VL_ERROR_CODE VL_table_list_API(VL_CONNECTION *handle, int32_t permissions,
                                           int32_t *num_tables, char ***tables)
{
  return run(
      handle, TableList,
      [&] {
        if (num_tables == nullptr || tables == nullptr)
          return invalid_pointer;
        return (permissions & any_permission) == 0 ? invalid_value : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) { return sent(CH_write_long(channel, permissions)); },
      [&](CHANLSYS *channel) {
        const VL_ERROR_CODE status = read_names(channel, num_tables, tables);
        if (status != 0) {
          *num_tables = 0;
          *tables = nullptr;
        }
        return status;
      });
}

extern "C" void VL_table_free_list_API(int32_t num_tables, char **tables)
{
  if (num_tables <= 0 || tables == nullptr)
    return;
  for (int32_t i = 0; i < num_tables; ++i) {
    std::free(tables[i]);
    tables[i] = nullptr;
  }
  std::free(tables);
}

extern "C" VL_ERROR_CODE VL_table_get_permissions_API(VL_CONNECTION *handle, const char *table,
                                                      int32_t *permissions)
{
  return run(
      handle, TableGetPermissions,
      [&] {
        if (table == nullptr || permissions == nullptr)
          return invalid_pointer;
        return name_length(table, longest_permission_name);
      },
      [&](CHANLSYS *channel) { return sent(CH_write_string(channel, table)); },
      [&](CHANLSYS *channel) { return sent(CH_read_long(channel, permissions)); });
}

extern "C" void VL_blob_free_API(VL_BLOB_INFO *blob)
{
  if (blob == nullptr)
    return;
  std::free(blob->blob_buffer);
  blob->blob_buffer = nullptr;
  blob->blob_length = 0;
}

extern "C" void VL_clob_free_API(VL_CLOB_INFO *clob)
{
  if (clob == nullptr)
    return;
  std::free(clob->clob_buffer);
  clob->clob_buffer = nullptr;
  clob->clob_length = 0;
}

extern "C" void VL_nclob_free_API(VL_NCLOB_INFO *nclob)
{
  if (nclob == nullptr)
    return;
  std::free(nclob->nclob_buffer);
  nclob->nclob_buffer = nullptr;
  nclob->nclob_length = 0;
}
