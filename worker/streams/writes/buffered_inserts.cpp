// Buffered inserts: each request carries one buffer of rows, after the
// worker told the client how the earlier ones went; the flush carries the
// last and writes what the arrays still hold.
#include "main/server_connection.h"
#include "streams/stream_pool.h"
#include "streams/stream_requests.h"
#include "streams/writes/raster_cell.h"
#include "streams/writes/row_writes.h"
#include "vlm_channel_values.h"
#include "vlm_dbinserts.h"
#include "vlm_dbtrans.h"
#include "vlm_row_buffer.h"

namespace
{

constexpr VL_ERROR_CODE kNetworkError = -10;
constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kInvalidForStream = -128;

VL_ERROR_CODE store_failure(Server_Stream *stream, VL_ERROR_CODE status)
{
  stream->error.vlm_error = status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
  return stream->error.vlm_error;
}

// The rows of an in-band buffer; a failed row leaves the rest of the
// buffer read and dropped.
VL_ERROR_CODE insert_buffer_rows(CHANLSYS *channel, Server_Stream *stream, SB_Buffer *buffer,
                                 bool *failed)
{
  Server_Connection *conn = stream->connection;
  int32_t accepted = 1;
  int32_t array_mode = 1;
  VL_ERROR_CODE status = 0;
  while (status == 0 && SB_get_row(buffer, &stream->row) == 0) {
    int32_t has_lob = 0, has_xml = 0;
    status = S_take_buffered_row(channel, stream, buffer, &has_lob, &has_xml);
    if (has_lob)
      array_mode = 0;
    if (status == 0 && stream->plugin.ssa_loaded) {
      status = S_insert_plugin_rows(channel, stream, has_xml, 0, &accepted, array_mode, 0);
      S_free_row_lobs(0, &stream->row);
    } else if (status == 0) {
      status = S_execute_buffered_insert_row(stream, has_lob, has_xml, &accepted, array_mode, 0);
    } else {
      S_free_row_lobs(has_xml, &stream->row);
    }
    if (status == 0 && !array_mode && (status = DB_trans_auto_commit_control(conn->dbms)) != 0)
      store_failure(stream, S_write_failure(stream, status));
  }
  if (status != 0) {
    *failed = true;
    S_drain_buffered_rows(channel, stream);
  }
  return status;
}

// The row that did not fit a buffer follows it on the channel.
VL_ERROR_CODE insert_out_of_band_row(CHANLSYS *channel, Server_Stream *stream, bool *failed)
{
  VL_ERROR_CODE status = DB_stream_flush_buffered_inserts(stream->dbms_stream);
  if (status != 0)
    store_failure(stream, S_write_failure(stream, status));
  int32_t has_lob = 0, has_xml = 0, accepted = 1;
  const VL_ERROR_CODE received = S_receive_row(channel, stream, &has_lob, &has_xml, nullptr);
  if (status == 0 && received != 0)
    status = store_failure(stream, received);
  if (status == 0 && stream->plugin.ssa_loaded) {
    status = S_insert_plugin_rows(channel, stream, has_xml, 0, &accepted, 1, 1);
    S_free_row_lobs(has_xml, &stream->row);
  } else if (status == 0) {
    status = S_execute_buffered_insert_row(stream, has_lob, has_xml, &accepted, 1, 1);
  } else {
    S_free_row_lobs(has_xml, &stream->row);
  }
  *failed = status != 0;
  return status;
}

} // namespace

extern "C" {

VL_ERROR_CODE S_execute_buffered_insert_row(Server_Stream *stream, int32_t has_lob, int32_t has_xml,
                                            int32_t *accepted, int32_t array_mode, int32_t flush)
{
  Server_Connection *conn = stream->connection;
  Row_Pointers &row = stream->row;
  if (has_xml) {
    if (const VL_ERROR_CODE failed = S_new_xml_ids(stream); failed != 0) {
      S_free_row_lobs(flush, &row);
      *accepted = 0;
      DB_trans_updt_rollback(conn->dbms);
      return failed;
    }
  }
  VL_RASTERATTR cell{};
  int16_t raster_index = -1;
  VL_ERROR_CODE status = S_buffered_raster_cell(stream, nullptr, 0, &cell, &raster_index);
  if (status == 0) {
    const raster_cell::Swap swap(row, raster_index, &cell);
    status = DB_stream_execute_insert_table(stream->dbms_stream, row.indicators, row.values,
                                            array_mode, stream->logfile_id);
  }
  if (has_lob || has_xml)
    S_free_row_lobs(flush && has_xml, &row);
  if (status == 0) {
    if ((status = S_mark_table_modified(stream)) != 0) {
      stream->error = DB_instance_get_xerr(conn->dbms);
    } else if (flush && (status = DB_stream_flush_buffered_inserts(stream->dbms_stream)) != 0) {
      status = S_write_failure(stream, status);
    } else {
      S_count_row_written(stream);
      return 0;
    }
  }
  status = S_write_failure(stream, status);
  *accepted = 0;
  DB_trans_updt_rollback(conn->dbms);
  return status;
}

VL_ERROR_CODE S_buffered_insert(CHANLSYS *channel, Server_Stream *stream, int32_t flush,
                                int32_t *answered)
{
  *answered = 0;
  // The arrays are laid out before the client hears the outcome, so that
  // a failed set-up is what it reads and no buffer follows.
  if (stream->operation_kind != SV_STREAM_OPERATION_INSERT) {
    stream->error.vlm_error = kInvalidForStream;
  } else if (stream->error.vlm_error == 0) {
    const Row_Pointers &row = stream->row;
    const VL_ERROR_CODE status =
        DB_stream_init_array_insert(stream->dbms_stream, row.num_columns, row.columns, 1);
    if (status != 0)
      S_write_failure(stream, status);
  }
  VL_ERROR_CODE status = 0;
  SB_Buffer *buffer = S_receive_write_buffer(channel, stream, answered, &status);
  if (!buffer)
    return status;
  bool failed = false;
  if (SB_is_out_of_band(buffer))
    status = insert_out_of_band_row(channel, stream, &failed);
  else if (!SB_is_empty(buffer))
    status = insert_buffer_rows(channel, stream, buffer, &failed);
  if (!flush || status != 0 || failed)
    return status;
  if ((status = DB_stream_flush_buffered_inserts(stream->dbms_stream)) != 0) {
    status = store_failure(stream, S_write_failure(stream, status));
    DB_trans_updt_rollback(stream->connection->dbms);
  }
  return status;
}

VL_ERROR_CODE execute_buffered_insert_table(CHANLSYS *channel, Server_Stream *stream, int32_t flags)
{
  int32_t answered = 0;
  return S_buffered_insert(channel, stream, flags, &answered);
}

VL_ERROR_CODE set_write_mode(Server_Stream *stream, int32_t buffered)
{
  stream->buffered = buffered != 0 ? 1 : 0;
  return 0;
}

VL_ERROR_CODE flush_buffered_writes(CHANLSYS *channel, Server_Stream *stream)
{
  int32_t answered = 0;
  VL_ERROR_CODE status = stream->error.vlm_error;
  if (stream->operation_kind == SV_STREAM_OPERATION_INSERT)
    status = S_buffered_insert(channel, stream, 1, &answered);
  else if (stream->operation_kind == SV_STREAM_OPERATION_UPDATE_ROW)
    status = S_buffered_update_row(channel, stream, 1, &answered);
  else if (stream->ssa_mode == SV_SSA_MODE_WRITE)
    status = S_buffered_insert_ssa(channel, stream, &answered);
  else
    answered = -1; // nothing was written yet
  if (answered == 1)
    return status;
  if (answered == 0 && status != 0) {
    const VL_ERROR mine = stream->error;
    if (!stream->active_operation)
      DB_trans_updt_rollback(stream->connection->dbms);
    stream->error = mine;
  }
  if (status == 0)
    status = stream->error.vlm_error;
  if (CH_write_long(channel, status) != 0 || CH_flush(channel) != 0)
    return kNetworkError;
  return status;
}

} // extern "C"
