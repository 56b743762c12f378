// Closing a descriptor: its buffered ids are written, its statements
// released; a standalone or session log file's only descriptor stays on the
// list, closed, so the connection can open it again.
#include "core/instance.h"
#include "logfiles/open_files.h"
#include "vlm_dblog.h"

namespace
{

// Hands a held insert back to the cursor cache; ids another descriptor
// keeps waiting in its block are written first, as the cache may free it.
void hand_back(DB_INSTANCE *instance, HeldCursor *slot, DB_LOGFILE_DESC *closing)
{
  auto *batch = static_cast<DB_LOG_ID_BATCH *>(slot->buffer);
  if (instance->held_cursor_switch == 1 && batch && batch->writer && batch->writer != closing &&
      batch->writer->buffered > 0) {
    db_log_flush_adds(instance, batch->writer);
  }
  db_cache_disable_held_cursor(instance, &slot);
  db_cache_check_max_cursors(instance, &slot);
}

} // namespace

extern "C" VL_ERROR_CODE DB_log_close(DB_INSTANCE *instance, VL_LOG descriptor)
{
  DB_instance_clear_xerr(instance);
  if (!instance->logfiles.enabled)
    return -44;
  DB_LOGFILE_DESC *d = db_log_find_descriptor(instance, descriptor);
  if (!d)
    return -45;
  int32_t status = 0;
  // A writer whose statement failed has nothing left to write.
  if (d->mode != DB_LOG_OPEN_READ && d->statement_ready)
    status = db_log_flush_descriptor(instance, d);
  if (d->statement_ready) {
    if (HeldCursor *slot = db_log_insert_slot(instance, d->insert_kind);
        slot && d->mode != DB_LOG_OPEN_READ) {
      if (slot->active)
        hand_back(instance, slot, d);
    } else {
      db_sda_free(&d->statement);
    }
    d->statement_ready = 0;
  }
  if (d->delete_ready) {
    db_sda_free(&d->delete_statement);
    d->delete_ready = 0;
  }
  db_log_free_delete_binds(d);
  for (int32_t i = 0; i < d->buffered && i < DB_LOG_BATCH_SIZE; ++i)
    d->ids[i] = -1;
  d->buffered = 0;
  d->spare = 0;
  d->open = 0;
  d->holds_deletes = 0;

  bool shared_id = false;
  for (DB_LOGFILE_DESC *other = instance->logfiles.open_logfiles; other; other = other->next) {
    if (other != d && other->loginfo.logfile_id == d->loginfo.logfile_id)
      shared_id = true;
  }
  if (!shared_id && (d->loginfo.flags & (DB_LOG_STANDALONE_TABLE | DB_LOG_SESSION_TABLE)))
    return status;
  db_log_free_descriptor(instance, d);
  return status;
}
