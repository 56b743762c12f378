// The number of distinct ids of a log file, ids still buffered on this
// connection included. Counts of the shared and session tables reuse held
// statements.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "logfiles/catalog.h"
#include "logfiles/held.h"
#include "logfiles/id_tables.h"
#include "logfiles/open_files.h"
#include "logfiles/set_operations.h"
#include "vlm_dblog.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *kSharedCount =
    "SELECT count(DISTINCT vlm_row_id) FROM  %s.vlm_logfile_data WHERE logfile_data_id = :id";
constexpr const char *kSessionCount =
    "SELECT count(DISTINCT vlm_row_id) FROM  %s WHERE logfile_data_id = :id";
constexpr const char *kCount = "SELECT count(DISTINCT vlm_row_id) FROM  %s";
constexpr int32_t kSelect = 1;

// The block of a held count: the owner (shared table) or the table
// (session table) it was prepared for, the count, the data id.
struct CountBlock {
  LogHeldHead head;
  char table[DB_QUALIFIED_NAME_SIZE];
  int32_t count;
  int32_t data_id;
};

int32_t bind_count(DB_SDA *sda, CountBlock *b)
{
  int32_t status =
      db_sda_bind_by_name(sda, ":id", &b->data_id, sizeof b->data_id, SQLT_INT, nullptr, nullptr);
  if (status == 0) {
    status = db_sda_define_by_pos(sda, 1, &b->count, sizeof b->count, SQLT_INT, nullptr, nullptr,
                                  nullptr);
  }
  return status;
}

// Runs a held count whose slot is open and bound.
int32_t run_count(DB_INSTANCE *instance, HeldCursor *slot, int32_t data_id, int32_t *count)
{
  db_log_trace_kind(instance, kSelect);
  auto *b = static_cast<CountBlock *>(slot->buffer);
  b->data_id = data_id;
  const int32_t status = db_sda_execute_and_fetch(&slot->statement, 1);
  if (status != 0 && status != 1403)
    return db_held_cursor_fail(instance, slot);
  *count = status == 0 ? b->count : 0;
  db_held_cursor_done(instance, slot, true);
  return 0;
}

// The count of a table that is neither the shared nor a session table.
int32_t count_once(DB_INSTANCE *instance, const VL_LOGINFO &loginfo, const char *table,
                   int32_t *count)
{
  const bool keyed = db_log_has_data_id_column(loginfo);
  std::string sql = db_log_statement(kCount, table);
  if (keyed)
    sql += " WHERE logfile_data_id = :id";
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  sda.binds_requested = keyed ? 1 : 0;
  if (int32_t status = db_sda_prepare_stmt(&sda, sql.c_str()); status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    return status;
  }
  int32_t value = 0, data_id = loginfo.logfile_data_id;
  int32_t status =
      db_sda_define_by_pos(&sda, 1, &value, sizeof value, SQLT_INT, nullptr, nullptr, nullptr);
  if (status == 0 && keyed) {
    status = db_sda_bind_by_name(&sda, ":id", &data_id, sizeof data_id, SQLT_INT, nullptr, nullptr);
  }
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  if (status != 0 && status != 1403) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    db_sda_free(&sda);
    dberr(instance, error);
    return -51;
  }
  db_sda_free(&sda);
  *count = status == 0 ? value : 0;
  return 0;
}

} // namespace

int32_t db_log_count_shared_ids(DB_INSTANCE *instance, const char *owner, int32_t data_id,
                                int32_t *count)
{
  DB_instance_clear_xerr(instance);
  *count = 0;
  HeldCursor *slot = &instance->cursor_cache.held[DB_HELD_LOG_SHARED_COUNT];
  int32_t prepared = 0;
  if (int32_t status =
          db_log_held_open(instance, slot, owner, db_log_statement(kSharedCount, owner), 1, 1,
                           sizeof(CountBlock), &prepared);
      status != 0) {
    return status;
  }
  if (prepared && bind_count(&slot->statement, static_cast<CountBlock *>(slot->buffer)) != 0)
    return db_held_cursor_fail(instance, slot);
  return run_count(instance, slot, data_id, count);
}

int32_t db_log_count_session_ids(DB_INSTANCE *instance, const char *, const char *session_table,
                                 int32_t data_id, int32_t *count)
{
  DB_instance_clear_xerr(instance);
  *count = 0;
  if (!db_log_is_id_table_name(session_table))
    return -66;
  HeldCursor *slot = &instance->cursor_cache.held[DB_HELD_LOG_SESSION_COUNT];
  // A count prepared for another session table is prepared anew.
  if (slot->active && slot->buffer &&
      std::strcmp(static_cast<CountBlock *>(slot->buffer)->table, session_table) != 0) {
    db_held_cursor_close(instance, slot);
  }
  int32_t prepared = 0;
  if (int32_t status = db_held_cursor_open(instance, slot,
                                           db_log_statement(kSessionCount, session_table).c_str(),
                                           1, 1, sizeof(CountBlock), &prepared);
      status != 0) {
    return status;
  }
  auto *b = static_cast<CountBlock *>(slot->buffer);
  if (prepared) {
    std::snprintf(b->table, sizeof b->table, "%s", session_table);
    if (bind_count(&slot->statement, b) != 0)
      return db_held_cursor_fail(instance, slot);
  }
  return run_count(instance, slot, data_id, count);
}

extern "C" VL_ERROR_CODE DB_log_count(DB_INSTANCE *instance, const VL_LOGINFO *loginfo,
                                      int32_t *count)
{
  DB_instance_clear_xerr(instance);
  if (!instance->logfiles.enabled)
    return -44;
  if (!loginfo || !count)
    return -66;
  *count = 0;
  char database[DB_OWNER_NAME_SIZE], owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  if (db_log_split_name(instance, loginfo->logfile_name, nullptr, database, owner, name) != 0)
    return -66;
  // Ids this connection still buffers for the log file are written first.
  for (DB_LOGFILE_DESC *d = instance->logfiles.open_logfiles; d; d = d->next) {
    if (d->loginfo.logfile_id != loginfo->logfile_id || !d->open || d->closed ||
        d->mode == DB_LOG_OPEN_READ) {
      continue;
    }
    if (int32_t status = db_log_flush_descriptor(instance, d); status != 0)
      return status;
  }
  // The table is chosen by the record, whatever the connection's settings
  // are now.
  const int32_t own_tables =
      DB_LOG_STANDALONE_TABLE | DB_LOG_SESSION_TABLE | DB_LOG_TEMPORARY_TABLE;
  if (!(loginfo->flags & own_tables))
    return db_log_count_shared_ids(instance, owner, loginfo->logfile_data_id, count);
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(instance, loginfo, owner, table);
  if ((loginfo->flags & DB_LOG_SESSION_TABLE) && !(loginfo->flags & DB_LOG_TEMPORARY_TABLE))
    return db_log_count_session_ids(instance, owner, table, loginfo->logfile_data_id, count);
  if (!(loginfo->flags & DB_LOG_TEMPORARY_TABLE) && !db_log_is_id_table_name(table)) {
    VLS_print_vlmerr(instance->log, 0, "Log-file id table %s skipped: not a table of log files.\n",
                     table);
    return -66;
  }
  return count_once(instance, *loginfo, table, count);
}
