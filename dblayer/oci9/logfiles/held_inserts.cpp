// The two FORALL inserts a connection keeps prepared: into an owner's shared
// id table and into the connection's session table. Each keeps one array
// block; only one descriptor's ids wait in it at a time.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "logfiles/catalog.h"
#include "logfiles/id_tables.h"
#include "logfiles/open_files.h"

namespace
{

constexpr const char *kSharedInsert =
    "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN /* Velmor plsql */ FORALL indx IN:start .. "
    ":end INSERT INTO %s.vlm_logfile_data (logfile_data_id,vlm_row_id) VALUES (:data_id(indx), "
    ":row_id(indx)); COMMIT; EXCEPTION WHEN OTHERS THEN ROLLBACK; RAISE; END; ";
constexpr const char *kSessionInsert =
    "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN /* Velmor plsql */ FORALL indx IN:start .. "
    ":end INSERT INTO %s (logfile_data_id,vlm_row_id) VALUES (:data_id(indx), :row_id(indx)); "
    "COMMIT; EXCEPTION WHEN OTHERS THEN ROLLBACK; RAISE; END; ";
constexpr int32_t kInsertKind = 4;

int32_t bind_batch(DB_SDA *sda, DB_LOG_ID_BATCH *b)
{
  int32_t status = 0;
  for (auto [name, values] :
       {std::pair{":data_id", b->data_ids}, std::pair{":row_id", b->row_ids}}) {
    if (status == 0) {
      status = db_sda_bind_array_by_name(sda, name, values, sizeof(int32_t), SQLT_INT,
                                         b->indicators, b->lengths, DB_LOG_BATCH_SIZE, &b->count,
                                         sizeof(int32_t), b->return_codes);
    }
  }
  if (status == 0)
    status =
        db_sda_bind_by_name(sda, ":start", &b->start, sizeof b->start, SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(sda, ":end", &b->end, sizeof b->end, SQLT_INT, nullptr, nullptr);
  return status;
}

void reset_batch(DB_LOG_ID_BATCH *b)
{
  b->count = DB_LOG_BATCH_SIZE;
  for (uint16_t &length : b->lengths)
    length = sizeof(int32_t);
  b->start = 1;
  b->end = DB_LOG_BATCH_SIZE;
}

// Readies a held insert whose statement is `sql`, for the owner's shared
// table (owner) or a session table (table). Ids of a descriptor that wait in
// the block are written before the cache may free it; a statement prepared
// for another owner or table is prepared anew (the block stays).
int32_t prepare_held(DB_INSTANCE *instance, int32_t kind, const char *owner, const char *table,
                     const std::string &sql, bool flushing)
{
  HeldCursor *slot = db_log_insert_slot(instance, kind);
  auto *batch = static_cast<DB_LOG_ID_BATCH *>(slot->buffer);
  if (slot->active && !flushing) {
    if (instance->held_cursor_switch == 1 && batch && batch->writer &&
        batch->writer->buffered > 0) {
      if (int32_t status = db_log_flush_adds(instance, batch->writer); status != 0)
        return status;
    }
    db_cache_disable_held_cursor(instance, &slot);
    batch = static_cast<DB_LOG_ID_BATCH *>(slot->buffer);
  }
  if (slot->active && table && std::strcmp(batch->table, table) != 0)
    db_held_cursor_close(instance, slot);
  int32_t prepared = 0;
  int32_t status = 0;
  if (owner) {
    status = db_log_held_open(instance, slot, owner, sql, 4, 0, sizeof(DB_LOG_ID_BATCH), &prepared);
  } else {
    status =
        db_held_cursor_open(instance, slot, sql.c_str(), 4, 0, sizeof(DB_LOG_ID_BATCH), &prepared);
  }
  if (status != 0)
    return status;
  batch = static_cast<DB_LOG_ID_BATCH *>(slot->buffer);
  if (prepared) {
    reset_batch(batch);
    if (table)
      std::snprintf(batch->table, sizeof batch->table, "%s", table);
    if (bind_batch(&slot->statement, batch) != 0)
      return db_held_cursor_fail(instance, slot);
  }
  db_log_trace_kind(instance, kInsertKind);
  return 0;
}

int32_t prepare_shared(DB_INSTANCE *instance, const char *owner, bool flushing)
{
  if (!owner || !db_is_plain_identifier(owner, DB_OWNER_NAME_SIZE))
    return -66;
  return prepare_held(instance, DB_LOG_INSERT_SHARED, owner, nullptr,
                      db_log_statement(kSharedInsert, owner), flushing);
}

int32_t prepare_session(DB_INSTANCE *instance, const char *table, bool flushing)
{
  if (!db_log_is_id_table_name(table))
    return -66;
  return prepare_held(instance, DB_LOG_INSERT_SESSION, nullptr, table,
                      db_log_statement(kSessionInsert, table), flushing);
}

} // namespace

HeldCursor *db_log_insert_slot(DB_INSTANCE *instance, int32_t kind)
{
  switch (kind) {
  case DB_LOG_INSERT_SHARED:
    return &instance->cursor_cache.held[DB_HELD_LOG_SHARED_INSERT];
  case DB_LOG_INSERT_SESSION:
    return &instance->cursor_cache.held[DB_HELD_LOG_SESSION_INSERT];
  default:
    return nullptr;
  }
}

int32_t db_log_prepare_shared_insert(DB_INSTANCE *instance, const char *owner)
{
  return prepare_shared(instance, owner, false);
}

int32_t db_log_prepare_session_insert(DB_INSTANCE *instance, const char *table)
{
  return prepare_session(instance, table, false);
}

int32_t db_log_prepare_held_insert(DB_INSTANCE *instance, const DB_LOGFILE_DESC *d, bool flushing)
{
  char database[DB_OWNER_NAME_SIZE], owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  if (db_log_split_name(instance, d->loginfo.logfile_name, nullptr, database, owner, name) != 0)
    return -66;
  if (d->insert_kind == DB_LOG_INSERT_SHARED)
    return prepare_shared(instance, owner, flushing);
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(instance, &d->loginfo, owner, table);
  return prepare_session(instance, table, flushing);
}

int32_t db_log_add_arrays(DB_INSTANCE *instance, DB_LOGFILE_DESC *d, int32_t **row_ids,
                          int32_t **data_ids)
{
  HeldCursor *slot = db_log_insert_slot(instance, d->insert_kind);
  if (!slot) {
    *row_ids = d->ids;
    *data_ids = nullptr;
    return 0;
  }
  // The held statement may have been closed since the open (cursor budget,
  // VLMDISLOGCUR): the flush prepares it again.
  if (!slot->buffer) {
    slot->buffer = std::calloc(1, sizeof(DB_LOG_ID_BATCH));
    if (!slot->buffer)
      return -12;
  }
  auto *batch = static_cast<DB_LOG_ID_BATCH *>(slot->buffer);
  if (batch->writer && batch->writer != d && batch->writer->buffered > 0) {
    if (int32_t status = db_log_flush_adds(instance, batch->writer); status != 0)
      return status;
  }
  batch->writer = d;
  *row_ids = batch->row_ids;
  *data_ids = batch->data_ids;
  return 0;
}
