// Buffered ids of open log files written to their id tables, a batch per
// statement execution; each batch commits on its own.
#include <cstdlib>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "logfiles/open_files.h"

namespace
{

// A failed batch: its ids are dropped, the statement goes, and the
// descriptor counts as not prepared until it is opened again.
int32_t failed(DB_INSTANCE *instance, DB_LOGFILE_DESC *d, DB_SDA *statement, HeldCursor *slot)
{
  dberr(instance, db_sda_oci_error(statement));
  if (slot) {
    static_cast<DB_LOG_ID_BATCH *>(slot->buffer)->writer = nullptr;
    db_held_cursor_close(instance, slot);
  } else {
    db_sda_free(statement);
  }
  d->buffered = 0;
  d->statement_ready = 0;
  d->last_status = -51;
  return -51;
}

} // namespace

void db_log_free_delete_binds(DB_LOGFILE_DESC *d)
{
  DB_LOG_DELETE_BINDS &b = d->delete_binds;
  std::free(b.lengths);
  std::free(b.return_codes);
  std::free(b.indicators);
  std::free(b.row_ids);
  std::free(b.data_ids);
  b.lengths = b.return_codes = nullptr;
  b.indicators = nullptr;
  b.row_ids = b.data_ids = nullptr;
}

int32_t db_log_flush_adds(DB_INSTANCE *instance, DB_LOGFILE_DESC *d)
{
  if (!d)
    return -66;
  if (d->mode == DB_LOG_OPEN_READ)
    return -44;
  if (!d->statement_ready)
    return -45;
  if (d->holds_deletes)
    return 0;
  if (d->buffered > 0) {
    HeldCursor *slot = db_log_insert_slot(instance, d->insert_kind);
    DB_SDA *statement = &d->statement;
    int32_t iterations = d->buffered;
    if (slot) {
      auto *batch = static_cast<DB_LOG_ID_BATCH *>(slot->buffer);
      // Only the writer's ids wait in the block.
      if (!batch || batch->writer != d) {
        d->buffered = 0;
        d->last_status = 0;
        return 0;
      }
      if (int32_t status = db_log_prepare_held_insert(instance, d, true); status != 0) {
        batch->writer = nullptr;
        d->buffered = 0;
        d->statement_ready = 0;
        d->last_status = status;
        return status;
      }
      batch = static_cast<DB_LOG_ID_BATCH *>(slot->buffer);
      batch->count = static_cast<uint32_t>(d->buffered);
      batch->end = d->buffered;
      batch->start = 1;
      statement = &slot->statement;
      iterations = 1;
    }
    if (db_sda_execute_stmt(statement, iterations, DB_EXEC_DEFAULT) < 0)
      return failed(instance, d, statement, slot);
    d->buffered = 0;
    if (slot)
      static_cast<DB_LOG_ID_BATCH *>(slot->buffer)->writer = nullptr;
  }
  d->last_status = 0;
  return 0;
}

int32_t db_log_flush_deletes(DB_INSTANCE *instance, DB_LOGFILE_DESC *d)
{
  if (!d)
    return -66;
  if (d->mode == DB_LOG_OPEN_READ)
    return -44;
  if (!d->statement_ready)
    return -45;
  if (!d->holds_deletes)
    return 0;
  if (!d->delete_ready)
    return -45;
  if (d->buffered > 0) {
    if (db_sda_execute_stmt(&d->delete_statement, 1, DB_EXEC_DEFAULT) < 0) {
      // The failed batch is dropped: its ids must not be taken for adds.
      d->holds_deletes = 0;
      d->buffered = 0;
      db_log_free_delete_binds(d);
      dberr(instance, db_sda_oci_error(&d->delete_statement));
      db_sda_free(&d->delete_statement);
      d->delete_ready = 0;
      d->last_status = -51;
      return -51;
    }
    d->buffered = 0;
    db_log_free_delete_binds(d);
  }
  d->last_status = 0;
  d->holds_deletes = 0;
  return 0;
}

int32_t db_log_flush_descriptor(DB_INSTANCE *instance, DB_LOGFILE_DESC *d)
{
  int32_t status = db_log_flush_adds(instance, d);
  if (status == 0)
    status = db_log_flush_deletes(instance, d);
  return status;
}

int32_t db_log_flush_buffers(DB_INSTANCE *instance)
{
  if (!instance->logfiles.enabled)
    return -44;
  // Readers, descriptors kept closed and empty buffers have nothing to write.
  for (DB_LOGFILE_DESC *d = instance->logfiles.open_logfiles; d; d = d->next) {
    if (!d->open || d->closed || d->mode == DB_LOG_OPEN_READ || d->buffered == 0)
      continue;
    if (int32_t status = db_log_flush_descriptor(instance, d); status != 0)
      return status;
  }
  return 0;
}
