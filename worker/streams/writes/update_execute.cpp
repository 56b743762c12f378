// Executions of a stream's updates: the rows a where clause selects, or
// one row by its row id, sent on their own.
#include <strings.h>

#include <cstdlib>

#include "main/server_connection.h"
#include "streams/raster_load/raster_insert.h"
#include "streams/stream_parameters.h"
#include "streams/stream_requests.h"
#include "streams/writes/raster_cell.h"
#include "streams/writes/row_writes.h"
#include "versions/envelopes/edit_envelopes.h"
#include "versions/row_locks.h"
#include "vlm_channel_records.h"
#include "vlm_dbnames.h"
#include "vlm_dbstate_updates.h"
#include "vlm_dbtrans.h"
#include "vlm_dbupdates.h"
#include "vlm_dbversions.h"
#include "vlm_row_transfer.h"

namespace
{

constexpr VL_ERROR_CODE kNetworkError = -10;
constexpr VL_ERROR_CODE kInvalidForStream = -128;
constexpr VL_ERROR_CODE kNoRowsUpdated = -1005;
constexpr int32_t kParameterRelease = 89000;

bool under_state(const Server_Stream *stream)
{
  return (stream->write_flags & SV_WRITE_UNDER_STATE) != 0;
}

// With a plug-in filter, the row it gives back in place of the received
// one; false when nothing is to be written, *status being the answer.
bool row_to_write(CHANLSYS *channel, Server_Stream *stream, int16_t raster_index, int32_t has_xml,
                  VL_ERROR_CODE *status)
{
  if (!stream->plugin.ssa_loaded)
    return true;
  int32_t write = 0;
  *status = S_update_through_plugin(channel, stream, raster_index, has_xml, &write);
  return write != 0;
}

} // namespace

extern "C" VL_ERROR_CODE S_receive_parameter_info(CHANLSYS *channel, Server_Stream *stream)
{
  if (stream->connection->peer_release < kParameterRelease)
    return 0;
  if (!stream->executed) {
    int16_t count = 0;
    VL_INPUT_DESC *descriptions = nullptr;
    if (CH_read_input_desc(channel, &count, &descriptions) != 0) {
      std::free(descriptions);
      return kNetworkError;
    }
    VL_ERROR_CODE status = 0;
    if (count > 0)
      status = stream_set_parameters(stream, count, descriptions);
    else
      stream_release_parameters(stream);
    std::free(descriptions);
    if (status != 0)
      return status;
  }
  if (stream->row.num_params > 0)
    return VLS_read_parameter_data(channel, &stream->row);
  return 0;
}

namespace
{

// The row ids of a row update: the column through which rows are found
// and the row's id.
VL_ERROR_CODE row_of_update(Server_Stream *stream, char *column, int32_t *row_id)
{
  const VL_ERROR_CODE status = DB_registered_table_get_row_query_column(
      stream->connection->dbms, &stream->registration, column);
  if (status != 0)
    return status;
  const Row_Pointers &row = stream->row;
  *row_id = (stream->write_flags & SV_WRITE_SET_ROW)
                ? stream->set_row_id
                : *static_cast<const int32_t *>(row.values[row.num_columns - 1]);
  return 0;
}

// Refuses rows another user holds locked, for a row-locked table written
// outside a state. A condition with parameters is tested on the whole
// table: its markers cannot be bound in the lock test.
VL_ERROR_CODE check_row_locks(Server_Stream *stream, bool by_where, int32_t row_id)
{
  const int32_t flags = stream->registration.flags;
  if ((flags & VL_REG_ROW_LOCKS) == 0 || (flags & VL_REG_MULTIVERSION) != 0)
    return 0;
  int32_t locked_row = 0;
  VL_ERROR_CODE status = 0;
  if (by_where) {
    const char *where = stream->row.num_params > 0 ? nullptr : stream->update_where;
    status = DB_row_lock_conflict_by_query(stream->dbms_stream, -1, nullptr, nullptr, nullptr,
                                           where, &locked_row);
  } else {
    status = DB_row_lock_conflict_by_ids(stream->dbms_stream, 1, &row_id, &locked_row);
  }
  if (status != 0) {
    status = S_write_failure(stream, status);
    DB_trans_updt_rollback(stream->connection->dbms);
  }
  return status;
}

// The automatic lock over what the update touches.
VL_ERROR_CODE lock_touched_envelope(Server_Stream *stream, const char *column, int32_t row_id,
                                    int32_t *layer_id, int32_t *held)
{
  if (under_state(stream) || !S_auto_lock_applies(stream, layer_id))
    return 0;
  Row_Pointers &row = stream->row;
  GkSysEnvelope envelope{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  VL_ERROR_CODE status = 0;
  if (stream->operation_kind == SV_STREAM_OPERATION_UPDATE_WHERE) {
    status = DB_envelope_get_update(stream->dbms_stream, row.indicators, row.values, &envelope,
                                    layer_id);
  } else {
    VL_ENVELOPE stored{};
    status = DB_envelope_get_rows_update(stream->dbms_stream, row.indicators, &row_id, column,
                                         row.values, &stored, layer_id);
    if (status == 0)
      status =
          DB_envelope_readjust(stream->dbms_stream, row.indicators, row.values, &stored, &envelope);
  }
  if (status != 0) {
    status = S_write_failure(stream, status);
    DB_trans_updt_rollback(stream->connection->dbms);
    return status;
  }
  return S_auto_lock_take(stream, *layer_id, &envelope, held);
}

} // namespace

extern "C" {

VL_ERROR_CODE S_prepare_row_locks(Server_Stream *stream, int32_t buffered, int32_t capacity)
{
  if (stream->registration.reg_id == 0)
    return 0;
  VL_ERROR_CODE status = DB_row_lock_init(stream->dbms_stream, &stream->registration, buffered,
                                          DB_STREAM_MODE_UPDATE, capacity, 0);
  if (status != 0) {
    status = S_write_failure(stream, status);
    DB_trans_updt_rollback(stream->connection->dbms);
  }
  return status;
}

VL_ERROR_CODE S_write_updated_row(Server_Stream *stream, int32_t *layer_id, int32_t *held)
{
  Row_Pointers &row = stream->row;
  DB_STREAM *dbms = stream->dbms_stream;
  const bool by_where = stream->operation_kind == SV_STREAM_OPERATION_UPDATE_WHERE;
  char column[DB_COLUMN_NAME_SIZE] = "";
  int32_t row_id = 0;
  VL_ERROR_CODE status = 0;
  if (!by_where && !under_state(stream) && (status = row_of_update(stream, column, &row_id)) != 0)
    return status;
  if ((status = check_row_locks(stream, by_where, row_id)) != 0)
    return status;
  if ((status = lock_touched_envelope(stream, column, row_id, layer_id, held)) != 0)
    return status;
  if (under_state(stream))
    return DB_stream_execute_update_state(dbms, &stream->registration, stream->state_select,
                                          row.indicators, row.values, stream->logfile_id);
  if (by_where || (stream->write_flags & SV_WRITE_SET_ROW))
    return DB_stream_execute_update_table(dbms, row.indicators, row.values, stream->logfile_id);
  const int32_t has_row_id_column = stream->registration.rowid_column[0] != '\0' &&
                                    strcasecmp(column, stream->registration.rowid_column) == 0;
  return DB_stream_execute_update_row(dbms, row.indicators, row.values, has_row_id_column, column,
                                      stream->logfile_id);
}

VL_ERROR_CODE S_finish_updated_row(Server_Stream *stream, VL_ERROR_CODE status, int32_t layer_id,
                                   int32_t *held)
{
  Server_Connection *conn = stream->connection;
  if (status == 0 && (status = S_mark_table_modified(stream)) != 0)
    stream->error = DB_instance_get_xerr(conn->dbms);
  if (status == 0) {
    S_count_row_written(stream);
    if ((status = DB_trans_auto_commit_control(conn->dbms)) != 0)
      S_write_failure(stream, status);
  } else {
    status = S_write_failure(stream, status);
    const bool keeps =
        status == kNoRowsUpdated && stream->operation_kind == SV_STREAM_OPERATION_UPDATE_WHERE;
    if (!keeps)
      DB_trans_updt_rollback(conn->dbms);
  }
  S_auto_lock_release(stream, layer_id, held);
  return status;
}

} // extern "C"

namespace
{

// Writes the received row after a set-up that gave `status`: its loaded
// raster (column `raster_index`, -1 for none) read from the channel and
// inserted first, or refused after a failed set-up; a cleared raster
// found. The raster's change is kept when the row is written and undone
// when it is not.
VL_ERROR_CODE write_received_row(CHANLSYS *channel, Server_Stream *stream, VL_ERROR_CODE status,
                                 int16_t raster_index, int32_t has_raster, int32_t has_xml,
                                 SV_RASTER_UPDATE &raster)
{
  Row_Pointers &row = stream->row;
  int32_t layer_id = 0, held = 0;
  VL_RASTERATTR loaded{};
  if (raster_index >= 0) {
    int32_t column_id = 0, raster_id = 0;
    status = status != 0 ? S_refuse_raster_load(channel, stream, status)
                         : S_read_and_insert_raster(channel, stream, &loaded, &column_id,
                                                    &raster_id, &raster);
  } else if (status == 0 && has_raster) {
    status = S_find_cleared_raster(stream, &raster);
  }
  if (status == 0) {
    const raster_cell::Swap swap(row, raster_index, &loaded);
    status = S_write_updated_row(stream, &layer_id, &held);
  }
  S_free_row_lobs(has_xml, &row);
  status = S_finish_updated_row(stream, status, layer_id, &held);
  if (status == 0)
    S_raster_update_commit(stream, &raster);
  else
    S_raster_update_rollback(stream, &raster);
  S_raster_update_free(&raster);
  stream->executed = 1;
  return status;
}

} // namespace

extern "C" {

// A set row executes as a where-clause update of its one row. A raster
// value is loaded after the row (new bands for the selected row's raster)
// and a null one clears the row's raster; either is kept when the row is
// written and undone when it is not.
VL_ERROR_CODE execute_update_table(CHANLSYS *channel, Server_Stream *stream)
{
  if (stream->operation_kind != SV_STREAM_OPERATION_UPDATE_WHERE &&
      (stream->write_flags & SV_WRITE_SET_ROW) == 0)
    return kInvalidForStream;
  Row_Pointers &row = stream->row;
  VL_ERROR_CODE status = S_receive_parameter_info(channel, stream);
  int32_t has_lob = 0, has_xml = 0, has_raster = 0;
  if (status == 0)
    status = S_receive_row(channel, stream, &has_lob, &has_xml, &has_raster);
  const int16_t raster_index = has_raster ? raster_cell::loaded_column(row) : -1;
  if (status != 0 && status != kNetworkError && raster_index >= 0)
    return S_refuse_raster_load(channel, stream, status);
  if (status != 0)
    return status;
  if (!stream->executed)
    status = S_prepare_row_locks(stream, 1, 0);
  if (status == 0 && !row_to_write(channel, stream, raster_index, has_xml, &status)) {
    // Answered 0, the client sends no parameter descriptions any more.
    if (status == 0)
      stream->executed = 1;
    return status;
  }
  SV_RASTER_UPDATE raster{};
  return write_received_row(channel, stream, status, raster_index, has_raster, has_xml, raster);
}

VL_ERROR_CODE execute_update_row(CHANLSYS *channel, Server_Stream *stream)
{
  if (stream->operation_kind != SV_STREAM_OPERATION_UPDATE_ROW ||
      (stream->write_flags & SV_WRITE_SET_ROW) != 0)
    return kInvalidForStream;
  Row_Pointers &row = stream->row;
  int32_t has_lob = 0, has_xml = 0, has_raster = 0;
  VL_ERROR_CODE status = S_receive_row(channel, stream, &has_lob, &has_xml, &has_raster);
  const int16_t raster_index = has_raster ? raster_cell::loaded_column(row) : -1;
  if (status != 0 && status != kNetworkError && raster_index >= 0)
    return S_refuse_raster_load(channel, stream, status);
  if (status != 0 || !row_to_write(channel, stream, raster_index, has_xml, &status))
    return status;
  VL_ERROR_CODE written = S_prepare_row_locks(stream, 0, 0);
  SV_RASTER_UPDATE raster{};
  if (has_raster && written == 0) {
    raster.by_row_id = 1;
    written = DB_registered_table_get_row_query_column(stream->connection->dbms,
                                                       &stream->registration, raster.row_column);
  }
  return write_received_row(channel, stream, written, raster_index, has_raster, has_xml, raster);
}

} // extern "C"
