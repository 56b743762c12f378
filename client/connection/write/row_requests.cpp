// Row operations that do their whole work in one request: deleting one
// row, the rows a where clause selects or listed rows; restoring listed
// rows of a versioned table or copying them into the stream's state; the
// dimension metadata of a table.
#include "connection/write/write_checks.h"

#include "vlm_channel_values.h"
#include "vlm_request.h"
#include "vlm_write_api.h"

namespace
{

using namespace writechecks;

constexpr VL_ERROR_CODE layer_not_found = -20;

// The request's code and the stream id, then `write_rest`; the worker's
// status. A delete that succeeded leaves nothing pending.
template <typename Rest>
VL_ERROR_CODE run(VL_STREAM &stream, CH_COMMAND_CODE code, bool deletes, Rest write_rest)
{
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, code); status != 0)
    return status;
  if (CH_write_long(channel, stream.server_stream_id) != 0 || !write_rest(channel))
    return network_error;
  const VL_ERROR_CODE status = read_status(channel);
  if (status == 0 && deletes)
    stream.operation = VL_STREAM_OP_DELETED;
  return status;
}

bool write_ids(CHANLSYS *channel, const int32_t *ids, int32_t count)
{
  return CH_write_long(channel, count) == 0 && CH_write_fid_array(channel, ids, count) == 0;
}

VL_ERROR_CODE delete_row(VL_STREAM &stream, const char *table, int32_t feature_id)
{
  if (const VL_ERROR_CODE status = check_row_table(table); status != 0)
    return status;
  if (feature_id <= 0)
    return invalid_value;
  if (const VL_ERROR_CODE status = check_state(stream); status != 0)
    return status;
  return run(stream, DeleteRow, true, [&](CHANLSYS *channel) {
    return CH_write_string(channel, table) == 0 && CH_write_long(channel, feature_id) == 0;
  });
}

VL_ERROR_CODE delete_where(VL_STREAM &stream, const char *table, const char *where)
{
  if (const VL_ERROR_CODE status = check_row_table(table); status != 0)
    return status;
  if (const VL_ERROR_CODE status = check_state(stream); status != 0)
    return status;
  return run(stream, StreamDeleteWhere, true, [&](CHANLSYS *channel) {
    return CH_write_string(channel, table) == 0 && CH_write_dynamic_string(channel, where) == 0;
  });
}

VL_ERROR_CODE delete_by_ids(VL_STREAM &stream, const char *table, const int32_t *ids, int32_t count)
{
  if (const VL_ERROR_CODE status = check_row_table(table); status != 0)
    return status;
  if (ids == nullptr)
    return null_pointer;
  if (count <= 0)
    return invalid_value;
  if (const VL_ERROR_CODE status = check_state(stream); status != 0)
    return status;
  return run(stream, StreamDeleteByIds, true, [&](CHANLSYS *channel) {
    return CH_write_string(channel, table) == 0 && write_ids(channel, ids, count);
  });
}

// Restores (from the state or its lineage) and state copies of listed rows.
VL_ERROR_CODE listed_rows(VL_STREAM &stream, CH_COMMAND_CODE code, const char *table,
                          const int32_t *ids, int32_t count)
{
  if (table == nullptr || ids == nullptr)
    return null_pointer;
  if (const VL_ERROR_CODE status = check_row_table(table); status != 0)
    return status;
  if (count <= 0)
    return invalid_value;
  for (int32_t i = 0; i < count; ++i)
    if (ids[i] <= 0)
      return invalid_value;
  if (const VL_ERROR_CODE status = check_state(stream); status != 0)
    return status;
  if (code == StreamRestoreRowsFromLineageByRowid &&
      stream.connection->release.release < release_90)
    return unsupported;
  return run(stream, code, false, [&](CHANLSYS *channel) {
    return CH_write_string(channel, table) == 0 && write_ids(channel, ids, count);
  });
}

VL_ERROR_CODE update_sdodim(VL_STREAM &stream, const char *table)
{
  if (table == nullptr)
    return null_pointer;
  if (table[0] == '\0')
    return layer_not_found;
  CHANLSYS *channel = stream.connection->channel;
  if (VLS_srvr_command(channel, UpdateSdoDimTable) != 0)
    return network_error;
  if (CH_write_long(channel, stream.server_stream_id) != 0 ||
      CH_write_dynamic_string(channel, table) != 0)
    return network_error;
  return read_status(channel);
}

} // namespace

extern "C" VL_ERROR_CODE VL_stream_delete_row_API(VL_STREAM *stream, const char *table,
                                                  int32_t feature_id)
{
  return on_stream(stream, [&](VL_STREAM &s) { return delete_row(s, table, feature_id); });
}

extern "C" VL_ERROR_CODE VL_stream_delete_from_table_API(VL_STREAM *stream, const char *table,
                                                         const char *where_clause)
{
  return on_stream(stream, [&](VL_STREAM &s) { return delete_where(s, table, where_clause); });
}

extern "C" VL_ERROR_CODE VL_stream_delete_by_id_list_API(VL_STREAM *stream, const char *table,
                                                         const int32_t *id_list, int32_t id_count)
{
  return on_stream(stream,
                   [&](VL_STREAM &s) { return delete_by_ids(s, table, id_list, id_count); });
}

extern "C" VL_ERROR_CODE VL_stream_restore_rows_API(VL_STREAM *stream, const char *table,
                                                    const int32_t *row_id_list,
                                                    int32_t row_id_count)
{
  return on_stream(stream, [&](VL_STREAM &s) {
    return listed_rows(s, StreamRestoreRows, table, row_id_list, row_id_count);
  });
}

extern "C" VL_ERROR_CODE
VL_stream_restore_rows_from_lineage_by_rowid_API(VL_STREAM *stream, const char *table,
                                                 const int32_t *row_id_list, int32_t row_id_count)
{
  return on_stream(stream, [&](VL_STREAM &s) {
    return listed_rows(s, StreamRestoreRowsFromLineageByRowid, table, row_id_list, row_id_count);
  });
}

extern "C" VL_ERROR_CODE VL_stream_copy_state_rows_API(VL_STREAM *stream, const char *table,
                                                       const int32_t *row_id_list,
                                                       int32_t row_id_count)
{
  return on_stream(stream, [&](VL_STREAM &s) {
    return listed_rows(s, StreamCopyStateRows, table, row_id_list, row_id_count);
  });
}

extern "C" VL_ERROR_CODE VL_stream_update_sdodim_table_API(VL_STREAM *stream,
                                                           const char *table_name)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_connection_error(stream->connection);
  return VLS_stream_return(stream, update_sdodim(*stream, table_name), 1);
}
