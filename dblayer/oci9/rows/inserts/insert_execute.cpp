// One caller row inserted through a prepared stream: buffered for an array
// insert, or written at once with its feature, documents and LOB values;
// then the autocommit rule, the automatic log and the row lock.
#include <string>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "layers/feature_writes.h"
#include "layers/sdo_feature_buffers.h"
#include "query/row_id_column.h"
#include "query/stream_auto_log.h"
#include "rows/inserts/insert_array.h"
#include "rows/inserts/insert_prepare.h"
#include "rows/lobs/lob_values.h"
#include "rows/state_updates/column_kinds.h"
#include "rows/values/auto_log_ids.h"
#include "rows/values/row_values.h"
#include "runtime/transaction.h"
#include "versions/row_locks.h"
#include "vlm_dbinserts.h"
#include "vlm_dblog.h"
#include "vlm_row.h"
#include "vlm_shape.h"
#include "xml/xml_documents.h"

namespace
{

bool locks_inserted_rows(const DB_STREAM *stream)
{
  return (stream->row_locks.mode & DB_ROW_LOCK_INSERTED_ROWS) != 0;
}

bool has_xml_column(const DB_STREAM *stream)
{
  const DB_ROW_VALUES &rv = stream->row_values;
  for (int16_t k = 0; k < rv.column_count; ++k) {
    if (rv.columns[k].vlm_type == VL_XML_TYPE)
      return true;
  }
  return false;
}

// The row-id column among the inserted columns, found once per stream:
// the row lock's registration, else the log file's, names it. -186 when
// none of the columns is it.
int32_t find_row_id_column(DB_STREAM *stream)
{
  DB_ROW_VALUES &rv = stream->row_values;
  if (rv.row_id_column >= 0)
    return 0;
  const VL_REGINFO *registration = locks_inserted_rows(stream)
                                       ? &stream->inserts.registration
                                       : &stream->auto_log.loginfo.registration;
  for (int16_t k = 0; k < rv.column_count; ++k) {
    if (db_is_row_id_column(stream, registration, &rv.columns[k])) {
      rv.row_id_column = k;
      return 0;
    }
  }
  return -186;
}

// A failed execution releases the statement; an edit cache statement then
// no longer counts as open.
int32_t execute_failure(DB_STREAM *stream)
{
  DB_SDA *statement = stream->write_statement;
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  VLS_print_vlmerr(stream->instance->log, 0, "DB_execute_insert_table OCI Execute Error (%d).\n",
                   error.code);
  db_stream_err(stream, error);
  db_sda_free(statement);
  if (HeldCursor *slot = stream->write_slot) {
    slot->active = 0;
    slot->hits = 0;
    --stream->instance->cursor_cache.cursors_used;
  }
  return -51;
}

// An edit cache statement counts one use; the cursor budget may close it
// again, unless LOB values still go through it.
void mark_slot_used(DB_STREAM *stream, bool lob_write)
{
  HeldCursor *slot = stream->write_slot;
  if (!slot)
    return;
  slot->active = 1;
  ++slot->hits;
  if (!lob_write)
    db_cache_check_max_cursors(stream->instance, &stream->write_slot);
}

// The LOB columns bound to the row's empty locators (the LONG RAW column to
// its bytes); the SDO shape converted into its binds. *lob_write tells that
// LOB values follow the INSERT.
int32_t bind_row_values(DB_STREAM *stream, bool *lob_write)
{
  DB_ROW_VALUES &rv = stream->row_values;
  DB_SDA *statement = stream->write_statement;
  const DB_BLOB_TRANSFER &blobs = stream->blobs;
  int32_t shift = 0;
  for (int16_t k = 0; k < rv.column_count; ++k) {
    const VL_COLUMN_DEF &column = rv.columns[k];
    const int32_t type = column.vlm_type;
    if (db_is_lob_column_type(type)) {
      const int32_t oracle_type = blobs.oracle_types ? blobs.oracle_types[k] : 0;
      const bool locator = oracle_type == DB_ORACLE_CLOB || oracle_type == DB_ORACLE_BLOB;
      const int32_t bind = locator ? k + 1 - shift : rv.long_raw_bind;
      if (!locator)
        shift = 1;
      const std::string name = ":a" + std::to_string(bind);
      if (int32_t status = S_bind_column(stream, statement, name.c_str(), &column, rv.slots[k],
                                         &rv.indicators[k], nullptr, oracle_type,
                                         locator ? blobs.lobs[k].locators : nullptr);
          status != 0) {
        return status;
      }
      if (locator) {
        statement->returned.rows_expected = 1;
        *lob_write = true;
      }
    } else if (type == VL_SHAPE_TYPE && rv.indicators[k] != -1 &&
               stream->layer_storage_kind == DB_LAYER_STORAGE_SDO) {
      stream->sdo.current_shape = static_cast<VL_SHAPE *>(rv.slots[k]);
      if (int32_t status = db_sqltype_buffer_feature(stream); status != 0)
        return status;
    }
  }
  return 0;
}

// The direct path: the row's feature, its binds, its documents, the
// INSERT. *lob_write tells that LOB values are to be written.
int32_t write_row(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                  int32_t buffered, int32_t *feature_id, bool *lob_write)
{
  DB_ROW_VALUES &rv = stream->row_values;
  if (int32_t status = S_copy_row_data(stream, indicators, values, 0); status != 0)
    return status;
  rv.feature_id = 0;
  const int32_t shape = rv.shape_column;
  if (shape >= 0 && indicators[shape] != VL_IND_NULL &&
      stream->layer_storage_kind != DB_LAYER_STORAGE_SDO) {
    if (int32_t status = db_execute_insert_feature(stream, &rv.feature_id); status != 0)
      return status;
  }
  *feature_id = rv.feature_id;
  // An edit cache statement serves other streams too: this stream's slots
  // are bound again before its row.
  int32_t prepared_again = 0;
  if (int32_t status = db_insert_statement_ready(stream, &prepared_again); status != 0)
    return status;
  if (stream->write_slot) {
    if (int32_t status = db_bind_insert_columns(stream); status != 0)
      return status;
    if (stream->inserts.state_ids) {
      if (int32_t status = db_bind_insert_state_ids(stream); status != 0)
        return status;
    }
  }
  if (int32_t status = bind_row_values(stream, lob_write); status != 0)
    return status;
  if (stream->companions.on) {
    if (int32_t status = S_sqltype_bind_anno_columns(stream, stream->write_statement); status != 0)
      return status;
    stream->write_statement->returned.rows_expected = 1;
    *lob_write = true;
  }
  if (has_xml_column(stream)) {
    if (int32_t status = db_execute_insert_xml(stream, indicators, values, buffered); status != 0)
      return status;
  }
  if (db_sda_execute_stmt(stream->write_statement, 1, DB_EXEC_DEFAULT) != 0)
    return execute_failure(stream);
  mark_slot_used(stream, *lob_write);
  if (*lob_write) {
    if (int32_t status = S_insert_attr_LOBS(stream, values); status != 0)
      return status;
  }
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_stream_execute_insert_table(DB_STREAM *stream,
                                                        const int16_t *indicators,
                                                        void *const *values, int32_t buffered,
                                                        VL_LOG log_id)
{
  if (!stream)
    return -66;
  DB_stream_clear_xerr(stream);
  if (!stream->inserts.buffers_made || !indicators || !values)
    return -66;
  if (log_id > 0 && !stream->auto_log.on) {
    if (int32_t status = DB_stream_set_auto_log(stream, log_id); status != 0)
      return status;
  }
  DB_ROW_LOCK_STATE &locks = stream->row_locks;
  if (locks_inserted_rows(stream) && locks.on && !locks.initialised) {
    if (int32_t status = DB_row_lock_init(stream, nullptr, 1, 1, 0, locks.mode); status != 0)
      return status;
  }
  // The row id is read from the caller's row; its column is found before
  // anything is written, and before a row is buffered, whose id reaches the
  // log and the lock once its batch has executed.
  const bool table_log =
      stream->auto_log.on && (stream->auto_log.loginfo.flags & DB_LOG_TABLE_TARGET);
  if (table_log || locks_inserted_rows(stream)) {
    if (int32_t status = find_row_id_column(stream); status != 0)
      return status;
  }

  // A stream laid out for one row at a time has no arrays to buffer into.
  const bool array_path = buffered == 1 && stream->insert_array.capacity > 0 &&
                          !stream->inserts.has_lob && stream->raster_column[0] == '\0' &&
                          !has_xml_column(stream);
  if (array_path) {
    // Buffering counts the row for the autocommit rule and logs and locks
    // the rows of each executed batch itself.
    int32_t feature_id = 0;
    if (int32_t status = db_buffer_insert_row(stream, indicators, values, &feature_id);
        status != 0) {
      return status;
    }
    mark_slot_used(stream, false);
    return 0;
  }

  int32_t feature_id = 0;
  bool lob_write = false;
  if (int32_t status = write_row(stream, indicators, values, buffered, &feature_id, &lob_write);
      status != 0) {
    return status;
  }
  if (db_auto_commit_buffers(stream->instance) == 1) {
    if (db_transaction_commit(stream->instance) != 0)
      return -51;
    stream->insert_array.rows_since_commit = 0;
    stream->insert_array.sdo_rows_since_commit = 0;
  }
  if (!stream->auto_log.on && !locks_inserted_rows(stream))
    return 0;
  const int32_t row_id =
      table_log || locks_inserted_rows(stream) ? db_row_id_of_row(stream, indicators, values) : 0;
  if (stream->auto_log.on) {
    if (int32_t status = db_stream_auto_log_ids(stream, &feature_id, 1, &row_id, 1); status != 0)
      return status;
  }
  if (locks.on && locks_inserted_rows(stream)) {
    int32_t conflicts = 0;
    if (int32_t status = DB_row_lock_add(stream, 1, &row_id, -1, nullptr, &conflicts);
        status != 0) {
      return status;
    }
  }
  return 0;
}
