// Opening a log file on the connection: by the open mode, the log file is
// read, created or cleared, or appended to, through a descriptor whose
// insert is prepared here.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "logfiles/catalog.h"
#include "logfiles/id_tables.h"
#include "logfiles/open_files.h"
#include "vlm_dblog.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *kBegin = "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN /* Velmor plsql */ ";
constexpr const char *kEnd = " ; COMMIT; EXCEPTION WHEN OTHERS THEN ROLLBACK; RAISE; END; ";

// The stored record's table must be the one the caller names, when it
// names one.
bool same_target(DB_INSTANCE *instance, const VL_LOGINFO &caller, const VL_LOGINFO &stored)
{
  if (!caller.table_name[0])
    return true;
  char database[DB_OWNER_NAME_SIZE], owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, caller.table_name, instance->user_name, database, owner, table);
  return db_equal_table_names(instance, stored.table_name, owner, table) == 1;
}

// The log file's registration must be the stored one.
int32_t registration_test(DB_INSTANCE *instance, VL_LOGINFO *loginfo, int32_t stored_id)
{
  if (loginfo->registration_id == 0) {
    const DB_INSTANCE_INIT &init = instance->init;
    if (!init.registration_find_by_name)
      return -220;
    if (int32_t status = init.registration_find_by_name(init.server_context, loginfo->table_name,
                                                        &loginfo->registration);
        status != 0) {
      return status;
    }
    const VL_REGINFO &r = loginfo->registration;
    if (r.reg_id == 0)
      return -37;
    std::snprintf(loginfo->table_name, sizeof loginfo->table_name, "%.*s.%.*s",
                  DB_OWNER_NAME_SIZE - 1, r.owner, DB_TABLE_NAME_SIZE - 1, r.table_name);
    loginfo->registration_id = r.reg_id;
  }
  return loginfo->registration_id == stored_id ? 0 : -24;
}

// Another descriptor of the connection has the log file open.
bool open_elsewhere(DB_INSTANCE *instance, const char *owner, const char *name)
{
  for (DB_LOGFILE_DESC *d = instance->logfiles.open_logfiles; d; d = d->next) {
    if (d->open && !d->closed && db_log_descriptor_is(instance, d, owner, name))
      return true;
  }
  return false;
}

// The log file is looked up, then created, cleared or checked by the mode.
int32_t settle_logfile(DB_INSTANCE *instance, VL_LOGINFO *loginfo, int32_t mode, const char *owner)
{
  const bool may_write = db_log_check_owner(instance, owner) == 0;
  VL_LOGINFO stored{};
  const int32_t lookup = DB_log_get_by_name(instance, loginfo->logfile_name, &stored);
  const bool exists = lookup == 0;
  if (exists) {
    if (!same_target(instance, *loginfo, stored))
      return -252;
    *loginfo = stored;
  }
  switch (mode) {
  case DB_LOG_OPEN_READ:
    return lookup;
  case DB_LOG_OPEN_CLEAR:
    if (!may_write)
      return -44;
    if (!exists)
      return DB_log_create(instance, loginfo);
    if (int32_t status = registration_test(instance, loginfo, stored.registration_id);
        status != 0) {
      return status;
    }
    return db_log_clear_ids(instance, owner, loginfo);
  case DB_LOG_OPEN_APPEND:
    if (!exists)
      return lookup;
    if (!may_write)
      return -44;
    return registration_test(instance, loginfo, stored.registration_id);
  default:
    if (exists)
      return -252;
    if (!may_write)
      return -44;
    return DB_log_create(instance, loginfo);
  }
}

// Prepares the descriptor's own insert into the log file's id table.
int32_t prepare_own_insert(DB_INSTANCE *instance, DB_LOGFILE_DESC *d, const char *table)
{
  // A temporary id table is its caller's own, used as named.
  if (!(d->loginfo.flags & DB_LOG_TEMPORARY_TABLE) && !db_log_is_id_table_name(table)) {
    VLS_print_vlmerr(instance->log, 0, "Log-file id table %s skipped: not a table of log files.\n",
                     table);
    return -66;
  }
  char body[DB_QUALIFIED_NAME_SIZE + 96];
  if (db_log_has_data_id_column(d->loginfo)) {
    std::snprintf(body, sizeof body,
                  " INSERT INTO %s (logfile_data_id,vlm_row_id) VALUES (%d, :vlm_row_id) ", table,
                  d->loginfo.logfile_data_id);
  } else {
    std::snprintf(body, sizeof body, " INSERT INTO %s (vlm_row_id) VALUES (:vlm_row_id) ", table);
  }
  const std::string sql = std::string(kBegin) + body + kEnd;
  db_sda_free(&d->statement);
  db_sda_init(instance, &d->statement);
  d->statement.binds_requested = 1;
  if (db_sda_prepare_stmt(&d->statement, sql.c_str()) != 0 ||
      db_sda_bind_by_name(&d->statement, ":vlm_row_id", d->ids, sizeof(int32_t), SQLT_INT, nullptr,
                          nullptr) != 0) {
    dberr(instance, db_sda_oci_error(&d->statement));
    db_sda_free(&d->statement);
    return -51;
  }
  return 0;
}

} // namespace

int32_t db_log_prepare_descriptor_insert(DB_INSTANCE *instance, DB_LOGFILE_DESC *d)
{
  char database[DB_OWNER_NAME_SIZE], owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  if (db_log_split_name(instance, d->loginfo.logfile_name, nullptr, database, owner, name) != 0)
    return -66;
  const DB_LOGFILE_STATE &state = instance->logfiles;
  const bool shared_only = state.max_standalone_tables == 0 && state.session_tables_allowed == 0;
  const int32_t flags = d->loginfo.flags;
  const bool own_table = flags & (DB_LOG_STANDALONE_TABLE | DB_LOG_SESSION_TABLE);
  // Without tables of their own every log file of the connection writes
  // through the shared-table insert; one that has such a table keeps it.
  if (shared_only && !own_table) {
    d->insert_kind = DB_LOG_INSERT_SHARED;
    return db_log_prepare_held_insert(instance, d, false);
  }
  if (flags & DB_LOG_SESSION_TABLE) {
    d->insert_kind = DB_LOG_INSERT_SESSION;
    return db_log_prepare_held_insert(instance, d, false);
  }
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(instance, &d->loginfo, owner, table);
  d->insert_kind = DB_LOG_INSERT_OWN;
  return prepare_own_insert(instance, d, table);
}

extern "C" VL_ERROR_CODE DB_log_open(DB_INSTANCE *instance, VL_LOGINFO *loginfo, int32_t mode,
                                     VL_LOG *descriptor)
{
  const DB_LOGFILE_STATE &state = instance->logfiles;
  DB_instance_clear_xerr(instance);
  if (!state.enabled)
    return -44;
  if (!descriptor)
    return -65;
  *descriptor = 0;
  if (!loginfo)
    return -65;
  if (static_cast<uint32_t>(mode) > DB_LOG_OPEN_NEW)
    return -66;
  char database[DB_OWNER_NAME_SIZE], owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  if (db_log_split_name(instance, loginfo->logfile_name, nullptr, database, owner, name) != 0)
    return -66;
  // A writer is refused before the log file is touched: clearing it under
  // another open descriptor would lose that descriptor's ids.
  if (mode != DB_LOG_OPEN_READ && open_elsewhere(instance, owner, name))
    return -46;
  if (int32_t status = settle_logfile(instance, loginfo, mode, owner); status != 0)
    return status;

  DB_LOGFILE_DESC *reopened = nullptr;
  for (DB_LOGFILE_DESC *d = state.open_logfiles; d; d = d->next) {
    if (d->closed || !db_log_descriptor_is(instance, d, owner, name))
      continue;
    if (!d->open) {
      if (!reopened) {
        d->mode = mode;
        d->open = 1;
        d->total = 0;
        d->last_status = 0;
        db_log_merge_flags(&d->loginfo.flags, &loginfo->flags);
        reopened = d;
      }
    } else if (mode != DB_LOG_OPEN_READ) {
      return -46;
    } else if (d->mode != DB_LOG_OPEN_READ) {
      // The reader sees what the writer has buffered.
      if (int32_t status = db_log_flush_descriptor(instance, d); status != 0)
        return status;
    }
  }
  DB_LOGFILE_DESC *d = reopened;
  if (!d) {
    int32_t id = 0;
    if (int32_t status = db_log_add_descriptor(instance, loginfo, mode, 1, &id); status != 0)
      return status;
    d = state.open_logfiles;
  }
  if (mode != DB_LOG_OPEN_READ) {
    if (int32_t status = db_log_prepare_descriptor_insert(instance, d); status != 0) {
      // Nothing is handed out: a new descriptor goes, a kept one stays closed.
      if (reopened)
        d->open = 0;
      else
        db_log_free_descriptor(instance, d);
      return status;
    }
    d->statement_ready = 1;
  }
  *descriptor = d->id;
  return 0;
}
