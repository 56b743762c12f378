// Executions of a stream's insert arrays, the commit and the flush.
#include <cstdio>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/buffered_rows.h"
#include "core/stream/stream.h"
#include "layers/feature_writes.h"
#include "rows/inserts/array_binds.h"
#include "rows/inserts/insert_array.h"
#include "rows/inserts/insert_prepare.h"
#include "rows/values/auto_log_ids.h"
#include "versions/row_locks.h"
#include "vlm_dbtrans.h"
#include "vlm_row.h"

namespace
{

// An edit cache statement serves several streams in turn: the stream's own
// arrays are bound again before each execution.
int32_t rebind_columns(DB_STREAM *stream)
{
  for (int32_t k = 0; k < stream->row_values.column_count; ++k) {
    if (db_is_sdo_shape_column(stream, k))
      continue;
    bool attribute_failed = false;
    if (db_bind_insert_array_column(stream, k, &attribute_failed) != 0) {
      const DB_ORA_ERROR error = db_sda_oci_error(stream->write_statement);
      if (attribute_failed)
        VLS_print_vlmerr(stream->instance->log, 1,
                         "db_execute_attributes OCI Bind attribute Error (%d).\n", error.code);
      else
        VLS_print_vlmerr(stream->instance->log, 1, "db_execute_attributes OCI Bind Error (%d).\n",
                         error.code);
      db_stream_err(stream, error);
      return -51;
    }
  }
  return 0;
}

// The ids of the rows an execution wrote reach the automatic log and the
// row locks.
int32_t record_ids(DB_STREAM *stream, int32_t rows)
{
  DB_INSERT_ARRAY &array = stream->insert_array;
  if (int32_t status = db_stream_auto_log_ids(stream, array.feature_ids, rows, array.row_ids, rows);
      status != 0) {
    return status;
  }
  if (stream->row_locks.on && (stream->row_locks.mode & DB_ROW_LOCK_INSERTED_ROWS)) {
    int32_t conflicts = 0;
    if (int32_t status = DB_row_lock_add(stream, rows, array.row_ids, -1, nullptr, &conflicts);
        status != 0) {
      return status;
    }
    array.row_locks_pending += rows;
  }
  return 0;
}

} // namespace

int32_t db_execute_attributes(DB_STREAM *stream)
{
  DB_INSERT_ARRAY &array = stream->insert_array;
  DB_ROW_VALUES &rv = stream->row_values;
  DB_INSTANCE *instance = stream->instance;
  for (int32_t k = 0; k < rv.column_count; ++k) {
    if (!db_is_sdo_shape_column(stream, k))
      rv.slots[k] = array.areas[k];
  }
  int32_t prepared_again = 0;
  if (int32_t status = db_insert_statement_ready(stream, &prepared_again); status != 0)
    return status;
  if (stream->write_slot && (!stream->layer || prepared_again)) {
    if (int32_t status = rebind_columns(stream); status != 0)
      return status;
  }
  // Streams sharing the statement may insert under other states.
  if (stream->write_slot && stream->inserts.state_ids) {
    if (int32_t status = db_bind_insert_state_ids(stream); status != 0)
      return status;
  }
  const int32_t rows = array.rows_buffered;
  if (db_sda_execute_stmt(stream->write_statement, rows, DB_EXEC_DEFAULT) != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(stream->write_statement);
    if (rv.shape_column < 0)
      DB_trans_updt_rollback(instance);
    DB_trans_user_rollback(instance);
    db_sda_free(stream->write_statement);
    array.rows_buffered = 0;
    array.sdo_rows_buffered = 0;
    db_stream_err(stream, error);
    return -51;
  }
  array.rows_buffered = 0;
  array.executed = 1;
  if (stream->sdo.on)
    array.sdo_rows_buffered = 0;
  if (stream->write_slot)
    db_cache_check_max_cursors(instance, &stream->write_slot);
  return record_ids(stream, rows);
}

int32_t db_execute_all_buffers(DB_STREAM *stream)
{
  DB_INSERT_ARRAY &array = stream->insert_array;
  int32_t status = 0;
  if (stream->layer && !stream->sdo.on && stream->row_values.shape_column >= 0 &&
      array.rows_buffered > 0) {
    status = db_execute_features(stream);
  }
  if (status == 0 && array.rows_buffered > 0)
    status = db_execute_attributes(stream);
  if (status == 0 && array.row_locks_pending > 0) {
    status = DB_row_lock_flush(stream);
    if (status == 0)
      array.row_locks_pending = 0;
  }
  array.executed = 0;
  return status;
}

int32_t db_commit_insert_array(DB_STREAM *stream)
{
  if (db_transaction_commit(stream->instance) != 0)
    return -51;
  stream->insert_array.sdo_rows_since_commit = 0;
  stream->insert_array.rows_since_commit = 0;
  return 0;
}

extern "C" VL_ERROR_CODE DB_stream_flush_buffered_inserts(DB_STREAM *stream)
{
  if (int32_t status = db_execute_all_buffers(stream); status != 0)
    return status;
  return DB_trans_auto_commit_control(stream->instance);
}
