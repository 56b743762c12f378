// A stream's inserts: the preparation and one row sent on its own.
#include "main/server_connection.h"
#include "schema/connection_services.h"
#include "streams/raster_load/raster_insert.h"
#include "streams/state_selection.h"
#include "streams/stream_requests.h"
#include "streams/stream_setups.h"
#include "streams/writes/raster_cell.h"
#include "streams/writes/row_writes.h"
#include "tables/raster_columns.h"
#include "versions/envelopes/edit_envelopes.h"
#include "vlm_dbinserts.h"
#include "vlm_dbtrans.h"

namespace
{

constexpr VL_ERROR_CODE kNoRights = -25;
constexpr VL_ERROR_CODE kRestricted = -289;
constexpr VL_ERROR_CODE kOnAView = -251;
constexpr VL_ERROR_CODE kInvalidForStream = -128;
constexpr VL_ERROR_CODE kNetworkError = -10;
constexpr int32_t kDataEdits = 0x400;

// The rights and application rule of a registered table, then the state
// a versioned table is written in (its filter-state lock kept).
VL_ERROR_CODE check_target(Server_Stream *stream)
{
  const VL_REGINFO &registration = stream->registration;
  if (stream->registration_id == 0)
    return 0;
  if (registration.flags & VL_REG_VIEW)
    return kOnAView;
  if ((registration.privileges & SV_RIGHT_INSERT) == 0)
    return kNoRights;
  if (operation_restricted(stream->connection, &registration, kDataEdits) != 0)
    return kRestricted;
  if ((registration.flags & VL_REG_MULTIVERSION) == 0)
    return 0;
  VL_ERROR_CODE status = stream_lock_filter_state(stream);
  if (status != 0)
    return status;
  stream->write_flags |= SV_WRITE_STATE_LOCK;
  if ((status = user_state_write_access(stream, 1)) != 0)
    return status;
  if (stream->primary.active && stream->primary.state.id != 0)
    stream->write_flags |= SV_WRITE_UNDER_STATE;
  return 0;
}

// The raster of a row that failed, deleted again.
void drop_raster(Server_Connection *conn, int32_t column_id, int32_t raster_id)
{
  if (column_id < 1 || raster_id < 1)
    return;
  if (const VL_ERROR_CODE status = DB_raster_def_delete(conn->dbms, column_id, raster_id);
      status != 0)
    VLS_print_vlmerr(&conn->error_log, 0, "S_execute_insert_row transaction rollback (%d)\n",
                     status);
}

} // namespace

extern "C" {

void S_release_write_setup(Server_Stream *stream)
{
  if (stream->write_flags & SV_WRITE_STATE_LOCK)
    stream_unlock_filter_state(stream);
  stream->write_flags = 0;
  stream->write_failure = VL_ERROR{};
}

VL_ERROR_CODE init_insert_table(Server_Stream *stream, const char *table, int16_t count,
                                char **columns)
{
  S_release_write_setup(stream);
  stream->operation_kind = SV_STREAM_OPERATION_NONE;
  Server_Connection *conn = stream->connection;
  VL_ERROR_CODE status = check_target(stream);
  if (status == 0 && (status = DB_trans_defwr_start(conn->dbms)) != 0)
    stream->error = DB_instance_get_xerr(conn->dbms);
  if (status == 0) {
    const int32_t state_id =
        (stream->write_flags & SV_WRITE_UNDER_STATE) ? stream->primary.state.id : 0;
    status = DB_stream_init_insert_table(stream->dbms_stream, table, &stream->registration,
                                         state_id, count, columns, set_auto_lock);
    if (status != 0)
      status = S_write_failure(stream, status);
  }
  if (status == 0)
    status = S_setup_stream_columns(stream, table, count, columns, 0);
  if (status != 0) {
    S_release_write_setup(stream);
    return status;
  }
  stream->operation_kind = SV_STREAM_OPERATION_INSERT;
  return DB_stream_set_operation_mode(stream->dbms_stream, DB_STREAM_MODE_INSERT);
}

VL_ERROR_CODE S_execute_insert_row(CHANLSYS *channel, Server_Stream *stream, int32_t has_lob,
                                   int32_t has_xml, int32_t has_raster)
{
  Server_Connection *conn = stream->connection;
  Row_Pointers &row = stream->row;
  const int16_t raster_index = has_raster ? raster_cell::loaded_column(row) : -1;
  VL_ERROR_CODE status =
      DB_stream_init_array_insert(stream->dbms_stream, row.num_columns, row.columns, 0);
  if (status != 0) {
    S_free_row_lobs(has_xml, &row);
    status = S_write_failure(stream, status);
    return raster_index >= 0 ? S_refuse_raster_load(channel, stream, status) : status;
  }
  int32_t layer_id = 0, held = 0;
  if (S_auto_lock_applies(stream, &layer_id)) {
    GkSysEnvelope envelope{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    DB_envelope_get_insert(stream->dbms_stream, row.indicators, row.values, &envelope, &layer_id);
    if ((status = S_auto_lock_take(stream, layer_id, &envelope, &held)) != 0) {
      S_free_row_lobs(has_xml, &row);
      stream->error.vlm_error = status;
      return raster_index >= 0 ? S_refuse_raster_load(channel, stream, status) : status;
    }
  }
  int32_t raster_column = 0, raster_id = 0;
  VL_RASTERATTR loaded{};
  if (raster_index >= 0)
    status =
        S_read_and_insert_raster(channel, stream, &loaded, &raster_column, &raster_id, nullptr);
  if (status == 0 && has_xml)
    status = S_new_xml_ids(stream);
  if (status != 0) {
    S_free_row_lobs(has_xml, &row);
    DB_trans_updt_rollback(conn->dbms);
    drop_raster(conn, raster_column, raster_id);
    S_auto_lock_release(stream, layer_id, &held);
    return status;
  }
  {
    const raster_cell::Swap swap(row, raster_index, &loaded);
    status = DB_stream_execute_insert_table(stream->dbms_stream, row.indicators, row.values, 0,
                                            stream->logfile_id);
  }
  const bool refused = status != 0;
  if (has_lob || has_xml)
    S_free_row_lobs(has_xml, &row);
  if (status == 0 && (status = S_mark_table_modified(stream)) != 0)
    stream->error = DB_instance_get_xerr(conn->dbms);
  if (status == 0) {
    S_count_row_written(stream);
    if ((status = DB_trans_auto_commit_control(conn->dbms)) != 0)
      S_write_failure(stream, status);
  } else {
    status = S_write_failure(stream, status);
    if (refused)
      stream->write_failure = stream->error;
    DB_trans_updt_rollback(conn->dbms);
    drop_raster(conn, raster_column, raster_id);
  }
  S_auto_lock_release(stream, layer_id, &held);
  return status;
}

VL_ERROR_CODE execute_insert_table(CHANLSYS *channel, Server_Stream *stream)
{
  if (stream->operation_kind != SV_STREAM_OPERATION_INSERT)
    return kInvalidForStream;
  int32_t has_lob = 0, has_xml = 0, has_raster = 0;
  VL_ERROR_CODE status = S_receive_row(channel, stream, &has_lob, &has_xml, &has_raster);
  if (status != 0 && status != kNetworkError && raster_cell::loaded_column(stream->row) >= 0)
    return S_refuse_raster_load(channel, stream, status);
  if (status != 0)
    return status;
  // A row the database refused left the stream failed (the DBMS layer
  // released its statement): every later row answers that failure, with
  // its text, and is not written until the stream is set up again.
  if (const VL_ERROR_CODE kept = stream->write_failure.vlm_error; kept != 0) {
    stream->error = stream->write_failure;
    S_free_row_lobs(has_xml, &stream->row);
    const bool raster_follows = has_raster && raster_cell::loaded_column(stream->row) >= 0;
    return raster_follows ? S_refuse_raster_load(channel, stream, kept) : kept;
  }
  if (!stream->plugin.ssa_loaded)
    return S_execute_insert_row(channel, stream, has_lob, has_xml, has_raster);
  status = S_insert_plugin_rows(channel, stream, has_xml, has_raster, nullptr, 0, 0);
  if (has_lob || has_xml)
    S_free_row_lobs(has_xml, &stream->row);
  return status;
}

} // extern "C"
