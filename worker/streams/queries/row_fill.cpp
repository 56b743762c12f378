// A stream's row buffer filled from its query's rows, through its plug-in
// where one is bound, with the pieces of the rows' large objects.
#include "streams/queries/row_fill.h"

#include <cstring>

#include "main/server_connection.h"
#include "plugins/plugin_host.h"
#include "streams/queries/query_setup.h"
#include "versions/row_locks.h"
#include "vlm_client_routines.h"
#include "vlm_dbquery.h"
#include "vlm_dbtrans.h"
#include "vlm_row_buffer.h"
#include "vlm_row_buffer_room.h"
#include "vlm_wstring.h"

namespace
{

constexpr VL_ERROR_CODE kEnd = -4;
constexpr int32_t kFinalCallTries = 3;

bool is_large_object(int32_t type)
{
  return type == VL_BLOB_TYPE || type == VL_CLOB_TYPE || type == VL_NCLOB_TYPE;
}

VL_BLOB_INFO &blob_of(Server_Stream *stream, int16_t column)
{
  return *static_cast<VL_BLOB_INFO *>(stream->row.storage[column]);
}

void log_status(Server_Stream *stream, const char *format, VL_ERROR_CODE status)
{
  VLS_print_vlmerr(&stream->connection->error_log, 0, format, status);
}

// A 64-bit integer read by a client of floats becomes a float.
void convert_for_release(Server_Stream *stream)
{
  for (int16_t i = 0; stream->column_flags && i < stream->row.num_columns; ++i) {
    if ((stream->column_flags[i] & SV_COLUMN_INT64_AS_FLOAT) == 0 ||
        stream->row.indicators[i] != VL_IND_VALUE)
      continue;
    int64_t integer = 0;
    std::memcpy(&integer, stream->row.values[i], sizeof integer);
    const double number = static_cast<double>(integer);
    std::memcpy(stream->row.values[i], &number, sizeof number);
  }
}

VL_ERROR_CODE fetch_source_row(Server_Stream *stream, int32_t *row_id)
{
  int16_t shape_indicator = 0;
  const VL_ERROR_CODE status = DB_stream_fetch_row(
      stream->dbms_stream, 1, stream->row.values, stream->row.indicators, &shape_indicator, row_id);
  if (status != 0)
    return status;
  stream_count_row_read(stream);
  convert_for_release(stream);
  if (stream->filter_mask_count > 0)
    DB_stream_get_row_masks(stream->dbms_stream, stream->filter_mask_count, stream->filter_masks);
  return 0;
}

// The plug-in's last call after the source ended; a failure is repeated,
// a bounded number of times, then given to the client.
VL_ERROR_CODE final_plugin_call(Server_Stream *stream)
{
  VL_ERROR_CODE status = 0;
  for (int32_t attempt = 0; attempt < kFinalCallTries; ++attempt)
    if ((status = SSA_stream_execute(stream, 1)) == 0 || status == kEnd)
      return 0;
  return status;
}

// The next row of a query whose source rows go through a plug-in: its
// result rows of each source row, then those of its final call.
VL_ERROR_CODE next_plugin_row(Server_Stream *stream)
{
  for (;;) {
    switch (stream->ssa_row_phase) {
    case SV_SSA_ROWS_RESULTS:
    case SV_SSA_ROWS_FINAL: {
      const VL_ERROR_CODE status = SSA_stream_fetch(stream);
      if (status != kEnd)
        return status;
      stream->ssa_row_phase =
          stream->ssa_row_phase == SV_SSA_ROWS_FINAL ? SV_SSA_ROWS_DONE : SV_SSA_ROWS_SOURCE;
      break;
    }
    case SV_SSA_ROWS_DONE:
      return kEnd;
    default: {
      int32_t row_id = 0;
      VL_ERROR_CODE status = fetch_source_row(stream, &row_id);
      if (status == kEnd) {
        if ((status = final_plugin_call(stream)) != 0) {
          stream->ssa_row_phase = SV_SSA_ROWS_DONE;
          return status;
        }
        stream->ssa_row_phase = SV_SSA_ROWS_FINAL;
        break;
      }
      if (status != 0)
        return status;
      // A failed call on one source row goes on with the next.
      if (SSA_stream_execute(stream, 0) == 0)
        stream->ssa_row_phase = SV_SSA_ROWS_RESULTS;
      break;
    }
    }
  }
}

// The next row and whether it is sent.
VL_ERROR_CODE next_row(Server_Stream *stream, bool *sent)
{
  *sent = true;
  if (!stream->query_prepared) {
    const VL_ERROR_CODE status = SSA_stream_fetch(stream);
    if (status == 0)
      stream_count_row_read(stream);
    return status;
  }
  if (stream->plugin.ssa_loaded)
    return next_plugin_row(stream);
  int32_t row_id = -1;
  const VL_ERROR_CODE status = fetch_source_row(stream, &row_id);
  if (status == 0)
    *sent = !(stream->logfile_only && stream->logfile_id > 0 && row_id > 0) &&
            !(stream->lock_only && stream->operation_kind == SV_STREAM_OPERATION_QUERY);
  return status;
}

// The check of the next put: whether the client waits for the buffer. The
// put heeds it only once the buffer is past its fill threshold or at its
// row limit, so the channel is asked only then, not for every row.
int32_t waiting_client(CHANLSYS *channel, const SB_Buffer *buffer, int32_t first)
{
  if (first)
    return 1;
  int32_t threshold = 0, row_limit = 0;
  SB_info(buffer, &threshold, nullptr, &row_limit, nullptr);
  const bool filled =
      SB_get_bytes_used(buffer) > threshold || SB_get_object_count(buffer) >= row_limit;
  return filled ? CH_data_waiting(channel) : 0;
}

// The plug-in's coordinate reference before the row, for each shape column.
VL_ERROR_CODE put_plugin_coordrefs(Server_Stream *stream, CHANLSYS *channel, int32_t first,
                                    SB_Buffer *buffer)
{
  SV_PLUGIN &plugin = stream->plugin;
  for (int16_t i = 0; i < stream->row.num_columns; ++i) {
    if (stream->row.columns[i].vlm_type != VL_SHAPE_TYPE)
      continue;
    if ((plugin.ssa_shape_flags & SB_COORDREF_FOLLOWS) != 0)
      if (const VL_ERROR_CODE status = VLS_prepare_coordsys_for_transmission(plugin.ssa_coordref);
          status != 0)
        log_status(stream, "Error preparing coordsys for transmission (%d)\n", status);
    if (const VL_ERROR_CODE status =
            SB_put_coordref(&stream->row, plugin.ssa_shape_flags, plugin.ssa_coordref,
                            waiting_client(channel, buffer, first), buffer);
        status != 0)
      return status;
  }
  return 0;
}

// Reads the next piece of `column` from the DBMS stream straight into the
// buffer and puts it there, when a whole piece has room and none is held
// (*put); otherwise the caller reads and puts it itself. National
// characters are turned in a buffer of their own (the place in the row
// buffer may be unaligned).
VL_ERROR_CODE put_piece_in_place(Server_Stream *stream, int16_t column, SB_Buffer *buffer,
                                 bool *put, bool *last)
{
  *put = false;
  void *room = nullptr;
  if (blob_of(stream, column).blob_length >= 0 ||
      stream->row.columns[column].vlm_type == VL_NCLOB_TYPE ||
      SB_blob_room(buffer, column, SV_BLOB_PIECE_SIZE, &room) != 0)
    return 0;
  int32_t length = 0;
  if (const VL_ERROR_CODE status = DB_stream_get_blob_segment(stream->dbms_stream, column,
                                                              SV_BLOB_PIECE_SIZE, &length, room);
      status != 0)
    return stream_dbms_failure(stream, status);
  *last = length < SV_BLOB_PIECE_SIZE || stream->plugin.ssa_loaded;
  *put = true;
  return SB_put_blob(length, room, column, *last ? SB_LAST_PIECE : 2, buffer);
}

// Puts the pieces of the row's large objects; -3001 leaves the piece that
// did not fit held for SendBlob.
VL_ERROR_CODE load_blob_pieces(Server_Stream *stream, SB_Buffer *buffer)
{
  const Row_Pointers &row = stream->row;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    if (!is_large_object(row.columns[i].vlm_type) || row.indicators[i] != VL_IND_VALUE)
      continue;
    VL_BLOB_INFO &blob = blob_of(stream, i);
    for (;;) {
      bool put = false, put_last = false;
      if (const VL_ERROR_CODE status = put_piece_in_place(stream, i, buffer, &put, &put_last);
          status != 0)
        return status;
      if (put) {
        if (put_last)
          break;
        continue;
      }
      if (const VL_ERROR_CODE status = stream_read_blob_piece(stream, i); status != 0)
        return status;
      const bool last = blob.blob_length < SV_BLOB_PIECE_SIZE || stream->plugin.ssa_loaded;
      const bool wide = row.columns[i].vlm_type == VL_NCLOB_TYPE;
      auto *units = reinterpret_cast<uint16_t *>(blob.blob_buffer);
      if (wide)
        VLS_wstr_to_storage(units, blob.blob_length / 2);
      const VL_ERROR_CODE status =
          SB_put_blob(blob.blob_length, blob.blob_buffer, i, last ? SB_LAST_PIECE : 2, buffer);
      if (status != 0) {
        if (wide)
          VLS_wstr_from_storage(units, blob.blob_length / 2);
        return status;
      }
      blob.blob_length = -1;
      if (last)
        break;
    }
  }
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE stream_write_fetched_locks(Server_Stream *stream)
{
  constexpr int32_t kFetchLocking = 0x1 | 0x8;
  if ((stream->registration_flags & VL_REG_ROW_LOCKS) == 0)
    return 0;
  VL_ERROR_CODE status = DB_row_lock_flush(stream->dbms_stream);
  int32_t mode = 0;
  DB_stream_get_rowlocking(stream->dbms_stream, &mode);
  if (status == 0 && (mode & kFetchLocking) != 0)
    status = DB_trans_def_commit(stream->connection->dbms);
  return status != 0 ? stream_dbms_failure(stream, status) : 0;
}

VL_ERROR_CODE stream_read_blob_piece(Server_Stream *stream, int16_t column)
{
  VL_BLOB_INFO &blob = blob_of(stream, column);
  if (blob.blob_length >= 0)
    return 0;
  int32_t length = 0;
  const VL_ERROR_CODE status = DB_stream_get_blob_segment(
      stream->dbms_stream, column, SV_BLOB_PIECE_SIZE, &length, blob.blob_buffer);
  if (status != 0)
    return stream_dbms_failure(stream, status);
  blob.blob_length = length;
  return 0;
}

VL_ERROR_CODE load_buffer(CHANLSYS *channel, Server_Stream *stream, int32_t first)
{
  SB_Buffer *buffer = stream->row_buffer->rows;
  bool carried = !first && !stream->blob_pending && !SB_is_out_of_band(buffer);
  SB_reset(buffer);
  stream->blob_pending = 0;
  VL_ERROR_CODE status = 0;
  while (status == 0) {
    bool sent = true;
    if (!carried)
      status = next_row(stream, &sent);
    carried = false;
    if (status != 0) {
      SB_set_last_buffer(buffer);
      break;
    }
    if (!sent)
      continue;
    if (stream->plugin.ssa_loaded &&
        (status = put_plugin_coordrefs(stream, channel, first, buffer)) != 0)
      break;
    status = SB_put_row(&stream->row, waiting_client(channel, buffer, first), buffer);
    if (status == SB_BLOBS_FOLLOW) {
      status = load_blob_pieces(stream, buffer);
      stream->blob_pending = status == SB_FULL;
    }
  }
  if (status == SB_FULL || status == SB_OUT_OF_BAND) {
    status = 0;
  } else if (status != kEnd) {
    SB_set_error(buffer, status);
    SB_set_last_buffer(buffer);
    if (!stream->plugin.ssa_loaded)
      stream_dbms_failure(stream, status);
    log_status(stream, "load_buffer error %d \n", status);
  }
  if (const VL_ERROR_CODE locked = stream_write_fetched_locks(stream); locked != 0) {
    SB_set_error(buffer, locked);
    log_status(stream, "load_buffer error %d \n", locked);
    return locked;
  }
  return status;
}

} // extern "C"
