// Requests on a table's columns: add, drop and change one, list the
// registered columns, and add and fill a UUID column.
#include "connection/list_drain.h"
#include "connection/record_list_block.h"
#include "connection/request_frame.h"
#include "schema/tables/table_checks.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_columninfo_api.h"
#include "vlm_command.h"
#include "vlm_request.h"
#include "vlm_table_api.h"

#include <cstring>

using request_frame::all_sent;
using request_frame::invalid_pointer;
using request_frame::invalid_value;
using request_frame::nothing;
using request_frame::run;
using request_frame::sent;

namespace
{

constexpr int32_t uuid_size = 40;

// A table name of 1 to 225 characters; else -66.
VL_ERROR_CODE listed_table_name(const char *table)
{
  const size_t length = strnlen(table, VL_TABLE_NAME_RULE_MAX + 1);
  return length == 0 || length > VL_TABLE_NAME_RULE_MAX ? invalid_value : 0;
}

VL_ERROR_CODE needs_release_90(const VL_CONNECTION &connection)
{
  return connection.release.release > table_checks::last_release_before_90
             ? 0
             : table_checks::not_supported_by_release;
}

// A record read from the peer: live, and its texts ending inside their
// fields.
void make_usable(VL_COLUMNINFO *column)
{
  VLS_initialize_columninfo(column);
  column->database[sizeof column->database - 1] = '\0';
  column->owner[sizeof column->owner - 1] = '\0';
  column->table_name[sizeof column->table_name - 1] = '\0';
  column->column_name[sizeof column->column_name - 1] = '\0';
  column->description[sizeof column->description - 1] = '\0';
}

VL_ERROR_CODE drop_column_record(CHANLSYS *channel, VL_COLUMNINFO *record)
{
  return CH_read_registered_column(channel, record);
}

// The registered columns into one block of pointers and records; the list
// is read and dropped when the block cannot be had.
VL_ERROR_CODE read_column_list(CHANLSYS *channel, VL_COLUMNINFO ***column_list,
                               int16_t *column_count)
{
  int16_t announced = 0;
  if (CH_read_short(channel, &announced) != 0 || announced < 0)
    return request_frame::network_error;
  if (announced == 0)
    return 0;
  VL_COLUMNINFO **list = record_list::allocate<VL_COLUMNINFO>(announced, VLS_initialize_columninfo);
  if (list == nullptr) {
    const VL_ERROR_CODE drained =
        list_drain::plain<VL_COLUMNINFO>(channel, announced, drop_column_record);
    return drained != 0 ? drained : request_frame::client_memory;
  }
  int16_t received = announced;
  if (CH_read_registered_column_list(channel, record_list::records(list, announced), &received) !=
          0 ||
      received != announced) {
    record_list::release(list, announced);
    return request_frame::network_error;
  }
  for (int16_t i = 0; i < received; ++i)
    make_usable(list[i]);
  *column_list = list;
  *column_count = received;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_table_add_column_API(VL_CONNECTION *handle, const char *table,
                                                 const VL_COLUMN_DEF *column_def)
{
  return run(
      handle, TableAddColumn,
      [&] {
        if (table == nullptr || column_def == nullptr)
          return invalid_pointer;
        if (const VL_ERROR_CODE status = table_checks::table_name(table); status != 0)
          return status;
        if (const VL_ERROR_CODE status = table_checks::definition_name(*column_def); status != 0)
          return status;
        return table_checks::column_type(column_def->vlm_type, handle->release.release, 0);
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table) == 0 &&
                        CH_write_column_def(channel, 1, column_def) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_table_drop_column_API(VL_CONNECTION *handle, const char *table,
                                                  const char *column)
{
  return run(
      handle, TableDropColumn,
      [&] {
        if (table == nullptr || column == nullptr)
          return invalid_pointer;
        if (const VL_ERROR_CODE status = table_checks::table_name(table); status != 0)
          return status;
        return table_checks::column_name(column, true);
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table) == 0 &&
                        CH_write_string(channel, column) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_table_alter_column_API(VL_CONNECTION *handle, const char *table,
                                                   const VL_COLUMNINFO *column)
{
  return run(
      handle, TableAlterColumn,
      [&] {
        if (table == nullptr || column == nullptr)
          return invalid_pointer;
        if (const VL_ERROR_CODE status = listed_table_name(table); status != 0)
          return status;
        if (const VL_ERROR_CODE status = VLS_column_info_ok(column); status != 0)
          return status;
        return needs_release_90(*handle);
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table) == 0 &&
                        CH_write_registered_column(channel, column) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_table_get_column_list_API(VL_CONNECTION *handle, const char *table,
                                                      VL_COLUMNINFO ***column_list,
                                                      int16_t *column_count)
{
  return run(
      handle, TableGetColumnList,
      [&] {
        if (table == nullptr || column_list == nullptr || column_count == nullptr)
          return invalid_pointer;
        if (const VL_ERROR_CODE status = listed_table_name(table); status != 0)
          return status;
        *column_list = nullptr;
        *column_count = 0;
        return needs_release_90(*handle);
      },
      [&](CHANLSYS *channel) { return sent(CH_write_string(channel, table)); },
      [&](CHANLSYS *channel) { return read_column_list(channel, column_list, column_count); });
}

extern "C" void VL_table_free_column_list_API(int16_t count, VL_COLUMNINFO **col_list)
{
  record_list::release(col_list, count);
}

extern "C" VL_ERROR_CODE VL_table_add_uuid_column_API(VL_CONNECTION *handle, const char *table,
                                                      const char *column)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  VL_ERROR_CODE status = column == nullptr ? invalid_pointer : 0;
  VL_COLUMN_DEF definition{};
  if (status == 0) {
    const size_t length = strnlen(column, sizeof definition.column_name);
    status = length == 0 || length >= sizeof definition.column_name ? table_checks::invalid_column
                                                                     : 0;
    std::memcpy(definition.column_name, column, length);
  }
  if (status == 0) {
    definition.vlm_type = VL_UUID_TYPE;
    definition.size = uuid_size;
    definition.row_id_type = 3;
    status = VL_table_add_column(handle, table, &definition);
  }
  return VLS_connection_return(handle, status, 1);
}

extern "C" VL_ERROR_CODE VL_table_populate_uuid_column_API(VL_CONNECTION *handle,
                                                           const char *table, const char *column)
{
  return run(
      handle, TablePopulateUUIDColumn,
      [&] {
        if (table == nullptr || column == nullptr)
          return invalid_pointer;
        if (const VL_ERROR_CODE status = table_checks::table_name(table); status != 0)
          return status;
        if (const VL_ERROR_CODE status = table_checks::column_name(column, false); status != 0)
          return status;
        return needs_release_90(*handle);
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table) == 0 &&
                        CH_write_string(channel, column) == 0);
      },
      nothing);
}
