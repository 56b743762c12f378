// Setting a stream up for writing rows: inserts, updates by where clause,
// the replacement of one row, updates by row id (one at a time or from
// an ordered id list), and the table delete a later execute runs.
#include "connection/write/write_checks.h"

#include "vlm_channel.h"
#include "vlm_channel_values.h"
#include "vlm_request.h"
#include "vlm_write_api.h"
#include "vlm_write_ops.h"

#include <cstdlib>
#include <cstring>

namespace
{

using namespace writechecks;

constexpr size_t insert_table_max = 193;
constexpr size_t column_name_max = 259;

// Names of an insert or an update by where clause: any non-empty text.
VL_ERROR_CODE check_open_names(int16_t count, char *const *columns)
{
  for (int16_t i = 0; i < count; ++i) {
    if (columns[i] == nullptr)
      return null_pointer;
    if (columns[i][0] == '\0')
      return invalid_value;
  }
  return 0;
}

// Names of the updates of single rows: 1 to 259 characters.
VL_ERROR_CODE check_bounded_names(int16_t count, char *const *columns)
{
  for (int16_t i = 0; i < count; ++i) {
    if (columns[i] == nullptr)
      return null_pointer;
    const size_t length = strnlen(columns[i], column_name_max + 1);
    if (length == 0 || length > column_name_max)
      return invalid_value;
  }
  return 0;
}

VL_ERROR_CODE check_insert(const char *table, int16_t count, char *const *columns)
{
  if (table == nullptr || columns == nullptr)
    return null_pointer;
  if (table[0] == '\0' || count <= 0 || strnlen(table, insert_table_max + 1) > insert_table_max)
    return invalid_value;
  return check_open_names(count, columns);
}

VL_ERROR_CODE write_names(CHANLSYS *channel, int16_t count, char *const *columns)
{
  if (CH_write_short(channel, count) != 0)
    return network_error;
  for (int16_t i = 0; i < count; ++i)
    if (CH_write_dynamic_string(channel, columns[i]) != 0)
      return network_error;
  return 0;
}

// The request of an insert or an update by where clause up to its
// column names, after their checks.
VL_ERROR_CODE send_open_set_up(VL_STREAM &stream, CH_COMMAND_CODE code, const char *table,
                               int16_t count, char **columns)
{
  if (const VL_ERROR_CODE status = check_insert(table, count, columns); status != 0)
    return status;
  if (const VL_ERROR_CODE status = check_state(stream); status != 0)
    return status;
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, code); status != 0)
    return status;
  if (CH_write_long(channel, stream.server_stream_id) != 0 ||
      CH_write_dynamic_string(channel, table) != 0)
    return network_error;
  return write_names(channel, count, columns);
}

VL_ERROR_CODE insert_table(VL_STREAM &stream, const char *table, int16_t count, char **columns)
{
  if (const VL_ERROR_CODE status = send_open_set_up(stream, InsertTable, table, count, columns);
      status != 0)
    return status;
  CHANLSYS *channel = stream.connection->channel;
  VL_ERROR_CODE status = read_status(channel);
  if (status == network_error)
    return status;
  if (status == 0) {
    stream.registration_id = 0;
    if (CH_check_vlm30_protocol(channel) == 0 &&
        CH_read_long(channel, &stream.registration_id) != 0)
      return network_error;
    status = VLS_stream_init_insert_update(&stream, VL_STREAM_OP_INSERT);
  }
  stream.rowid_count = 0;
  stream.next_rowid = 0;
  return status;
}

VL_ERROR_CODE update_table(VL_STREAM &stream, const char *table, int16_t count, char **columns,
                           const char *where)
{
  if (const VL_ERROR_CODE status = send_open_set_up(stream, UpdateTable, table, count, columns);
      status != 0)
    return status;
  CHANLSYS *channel = stream.connection->channel;
  if (CH_write_dynamic_string(channel, where != nullptr ? where : "") != 0)
    return network_error;
  const VL_ERROR_CODE status = read_status(channel);
  if (status != 0)
    return status;
  return VLS_stream_init_insert_update(&stream, VL_STREAM_OP_UPDATE_WHERE);
}

VL_ERROR_CODE set_row(VL_STREAM &stream, const char *table, int32_t feature_id, int16_t count,
                      char **columns)
{
  if (columns == nullptr)
    return null_pointer;
  if (const VL_ERROR_CODE status = check_row_table(table); status != 0)
    return status;
  if (count <= 0 || feature_id <= 0)
    return invalid_value;
  if (const VL_ERROR_CODE status = check_bounded_names(count, columns); status != 0)
    return status;
  if (const VL_ERROR_CODE status = check_state(stream); status != 0)
    return status;
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, SetRow); status != 0)
    return status;
  if (CH_write_long(channel, stream.server_stream_id) != 0 ||
      CH_write_string(channel, table) != 0 || CH_write_long(channel, feature_id) != 0)
    return network_error;
  if (const VL_ERROR_CODE status = write_names(channel, count, columns); status != 0)
    return status;
  const VL_ERROR_CODE status = read_status(channel);
  if (status != 0)
    return status;
  return VLS_stream_init_insert_update(&stream, VL_STREAM_OP_SET_ROW);
}

// Every execute sends the row id the program's variable holds then: the
// worker's last column, bound to it with an indicator the stream owns.
VL_ERROR_CODE bind_row_id(VL_STREAM &stream, int32_t *feature_id)
{
  const int16_t last = static_cast<int16_t>(stream.row.num_columns - 1);
  if (last < 0)
    return invalid_value;
  auto *indicator = static_cast<int16_t *>(std::malloc(sizeof(int16_t)));
  if (indicator == nullptr)
    return out_of_memory;
  *indicator = VL_IND_VALUE;
  stream.bind_info[last] = {VL_COLUMN_BIND_BOUND, feature_id, indicator};
  return 0;
}

// An update by row id, with the ordered id list (`ids`) or without.
VL_ERROR_CODE update_rows(VL_STREAM &stream, const char *table, int32_t *feature_id,
                          const int32_t *ids, int32_t id_count, bool ordered, int16_t count,
                          char **columns)
{
  if (columns == nullptr || table == nullptr || feature_id == nullptr ||
      (ordered && ids == nullptr))
    return null_pointer;
  if (ordered && id_count <= 0)
    return invalid_value;
  if (const VL_ERROR_CODE status = check_row_table(table); status != 0)
    return status;
  if (count <= 0)
    return invalid_value;
  if (const VL_ERROR_CODE status = check_bounded_names(count, columns); status != 0)
    return status;
  if (const VL_ERROR_CODE status = check_state(stream); status != 0)
    return status;
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, ordered ? UpdateOrdered : UpdateRow);
      status != 0)
    return status;
  if (CH_write_long(channel, stream.server_stream_id) != 0 || CH_write_string(channel, table) != 0)
    return network_error;
  if (ordered &&
      (CH_write_long(channel, id_count) != 0 || CH_write_fid_array(channel, ids, id_count) != 0))
    return network_error;
  if (const VL_ERROR_CODE status = write_names(channel, count, columns); status != 0)
    return status;
  const VL_ERROR_CODE status = read_status(channel);
  if (status != 0)
    return status;
  if (const VL_ERROR_CODE set_up =
          VLS_stream_init_insert_update(&stream, VL_STREAM_OP_UPDATE_BY_ID);
      set_up != 0)
    return set_up;
  return bind_row_id(stream, feature_id);
}

VL_ERROR_CODE delete_table(VL_STREAM &stream, const char *table, const char *where)
{
  if (const VL_ERROR_CODE status = check_row_table(table); status != 0)
    return status;
  if (stream.connection->release.release < release_90)
    return unsupported;
  if (const VL_ERROR_CODE status = check_state(stream); status != 0)
    return status;
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, StreamDeleteTable); status != 0)
    return status;
  if (CH_write_long(channel, stream.server_stream_id) != 0 ||
      CH_write_string(channel, table) != 0 || CH_write_dynamic_string(channel, where) != 0)
    return network_error;
  const VL_ERROR_CODE status = read_status(channel);
  if (status == network_error)
    return status;
  // Prepared whatever the worker said: the execute reports its refusal.
  stream.operation = VL_STREAM_OP_DELETE_TABLE;
  stream.state = VL_STREAM_STATE_SET_UP;
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE VL_stream_insert_table_API(VL_STREAM *stream, const char *table,
                                                    int16_t num_attributes, char **columns)
{
  return on_stream(stream,
                   [&](VL_STREAM &s) { return insert_table(s, table, num_attributes, columns); });
}

extern "C" VL_ERROR_CODE VL_stream_update_table_API(VL_STREAM *stream, const char *table,
                                                    int16_t num_attributes, char **columns,
                                                    const char *where)
{
  return on_stream(
      stream, [&](VL_STREAM &s) { return update_table(s, table, num_attributes, columns, where); });
}

extern "C" VL_ERROR_CODE VL_stream_set_row_API(VL_STREAM *stream, const char *table,
                                               int32_t feature_id, int16_t num_attributes,
                                               char **columns)
{
  return on_stream(
      stream, [&](VL_STREAM &s) { return set_row(s, table, feature_id, num_attributes, columns); });
}

extern "C" VL_ERROR_CODE VL_stream_update_row_API(VL_STREAM *stream, const char *table,
                                                  int32_t *feature_id, int16_t num_attributes,
                                                  char **columns)
{
  return on_stream(stream, [&](VL_STREAM &s) {
    return update_rows(s, table, feature_id, nullptr, 0, false, num_attributes, columns);
  });
}

extern "C" VL_ERROR_CODE VL_stream_update_ordered_API(VL_STREAM *stream, const char *table,
                                                      int32_t *feature_id, const int32_t *id_list,
                                                      int32_t id_count, int16_t num_attributes,
                                                      char **columns)
{
  return on_stream(stream, [&](VL_STREAM &s) {
    return update_rows(s, table, feature_id, id_list, id_count, true, num_attributes, columns);
  });
}

extern "C" VL_ERROR_CODE VL_stream_delete_table_API(VL_STREAM *stream, const char *table,
                                                    const char *where_clause)
{
  return on_stream(stream, [&](VL_STREAM &s) { return delete_table(s, table, where_clause); });
}
