// Altering a log file's flags: a session log file made persistent moves its
// ids into the owner's shared table; a persistent one made a session log
// file takes the connection's session tag.
#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "logfiles/catalog.h"
#include "logfiles/id_tables.h"
#include "logfiles/lifecycle.h"
#include "logfiles/open_files.h"
#include "logfiles/pool.h"
#include "vlm_dblog.h"

namespace
{

constexpr int32_t kOwnTables =
    DB_LOG_STANDALONE_TABLE | DB_LOG_SESSION_TABLE | DB_LOG_TEMPORARY_TABLE;

bool of_logfile(const DB_LOGFILE_DESC *d, const VL_LOGINFO &current)
{
  return !d->closed && d->loginfo.logfile_id == current.logfile_id;
}

// Ids waiting in the log file's open writers reach its table first.
int32_t flush_writers(DB_INSTANCE *instance, const VL_LOGINFO &current)
{
  for (DB_LOGFILE_DESC *d = instance->logfiles.open_logfiles; d; d = d->next) {
    if (of_logfile(d, current) && d->open && d->mode != DB_LOG_OPEN_READ && d->statement_ready) {
      if (int32_t status = db_log_flush_descriptor(instance, d); status != 0)
        return status;
    }
  }
  return 0;
}

template <typename Copy> int32_t copy_creating(DB_INSTANCE *instance, Copy copy)
{
  int32_t status = copy();
  if (status == -37) {
    if (int32_t made = db_log_create_system_tables(instance); made != 0)
      return made;
    status = copy();
  }
  return status;
}

// Another log file of the connection keeps the pool table.
bool pool_table_kept_elsewhere(DB_INSTANCE *instance, const VL_LOGINFO &current)
{
  for (DB_LOGFILE_DESC *d = instance->logfiles.open_logfiles; d; d = d->next) {
    if (d->loginfo.logfile_id != current.logfile_id && d->loginfo.pool_id == current.pool_id)
      return true;
  }
  return false;
}

// A log file without catalogue row (its ids in a pool table or a temporary
// table) made persistent: a row of its own with a new id, the ids copied
// under it, the pool table emptied and given back.
int32_t persist_without_row(DB_INSTANCE *instance, const char *owner, const char *name,
                            const VL_LOGINFO &current, VL_LOGINFO *loginfo)
{
  VL_LOGINFO made = *loginfo;
  made.flags &= ~kOwnTables;
  made.pool_id = 0;
  made.session_tag = 0;
  std::snprintf(made.idtable_owner, sizeof made.idtable_owner, "%s", owner);
  std::snprintf(made.idtable_name, sizeof made.idtable_name, "VLM_logfile_data");
  made.idtable_database[0] = '\0';
  int32_t status = copy_creating(
      instance, [&] { return db_log_insert_logfile_row(instance, owner, name, &made); });
  if (status != 0)
    return status;
  made.logfile_data_id = made.logfile_id;
  status = db_log_copy_distinct_ids(instance, owner, owner, current, made);
  char catalogue[DB_QUALIFIED_NAME_SIZE];
  db_make_vlm_logfiles_table_name(owner, catalogue);
  if (status != 0) {
    db_log_delete_row_by_id(instance, catalogue, made.logfile_id);
    return status;
  }
  if (current.pool_id > 0) {
    char table[DB_QUALIFIED_NAME_SIZE];
    db_make_logfile_data_table_name(instance, &current, owner, table);
    int32_t sharers = 0;
    db_log_count_session_sharers(instance, &sharers);
    status = (current.flags & DB_LOG_SESSION_TABLE) && sharers >= 2
                 ? db_log_delete_data_id_rows(instance, table, current.logfile_data_id)
                 : db_logpool_truncate_table(instance, table);
    if (status == 0 && !pool_table_kept_elsewhere(instance, current)) {
      status = db_logpool_release_id(instance, current.pool_id);
      if (status == 0) {
        DB_LOGFILE_STATE &state = instance->logfiles;
        if (current.flags & DB_LOG_SESSION_TABLE) {
          state.session_table_in_use = 0;
          state.session_pool_table = 0;
        } else {
          --state.standalone_count;
        }
      }
    }
    if (status != 0)
      return status;
  }
  *loginfo = made;
  return 0;
}

// A log file with a table of its own made persistent: its ids copied into
// the shared table, its own table emptied or dropped.
int32_t persist_own_table(DB_INSTANCE *instance, const char *owner, const VL_LOGINFO &current,
                          VL_LOGINFO *loginfo)
{
  char shared[DB_QUALIFIED_NAME_SIZE], source[DB_QUALIFIED_NAME_SIZE];
  std::snprintf(shared, sizeof shared, "%s.VLM_logfile_data", owner);
  db_make_logfile_data_table_name(instance, &current, owner, source);
  if (int32_t status = copy_creating(instance,
                                     [&] {
                                       return db_log_copy_ids(instance, shared, source, current,
                                                              loginfo->logfile_data_id);
                                     });
      status != 0) {
    return status;
  }
  if (current.flags & DB_LOG_SESSION_TABLE) {
    int32_t sharers = 0;
    db_log_count_session_sharers(instance, &sharers);
    return sharers >= 2 ? db_log_delete_data_id_rows(instance, source, current.logfile_data_id)
                        : db_log_truncate_id_table(instance, source);
  }
  if (int32_t status = db_log_drop_id_table(instance, source); status != 0)
    return status;
  --instance->logfiles.standalone_count;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_log_alter(DB_INSTANCE *instance, VL_LOGINFO *loginfo)
{
  DB_LOGFILE_STATE &state = instance->logfiles;
  char owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  if (int32_t status = db_log_begin_change(instance, loginfo, owner, name); status != 0)
    return status;
  VL_LOGINFO current{};
  if (int32_t status = DB_log_get_by_name(instance, loginfo->logfile_name, &current); status != 0)
    return status;
  if (int32_t status = flush_writers(instance, current); status != 0)
    return status;

  const bool was_persistent = current.flags & DB_LOG_PERSISTENT;
  const bool persistent = loginfo->flags & DB_LOG_PERSISTENT;
  const bool without_row = current.pool_id > 0 || (current.flags & DB_LOG_TEMPORARY_TABLE);
  char catalogue[DB_QUALIFIED_NAME_SIZE];
  db_make_vlm_logfiles_table_name(owner, catalogue);
  loginfo->logfile_id = current.logfile_id;
  loginfo->logfile_data_id = current.logfile_data_id;
  bool row_written = false;
  if (!was_persistent && persistent && (current.flags & kOwnTables)) {
    const int32_t status = without_row
                               ? persist_without_row(instance, owner, name, current, loginfo)
                               : persist_own_table(instance, owner, current, loginfo);
    if (status != 0)
      return status;
    row_written = without_row;
    loginfo->flags &= ~kOwnTables;
    loginfo->pool_id = 0;
    std::snprintf(loginfo->idtable_owner, sizeof loginfo->idtable_owner, "%s", owner);
    std::snprintf(loginfo->idtable_name, sizeof loginfo->idtable_name, "VLM_logfile_data");
  } else if (was_persistent && !persistent && !without_row) {
    // It now lives as long as this connection.
    if (int32_t status =
            db_log_set_session_tag(instance, catalogue, state.session_tag, current.logfile_id);
        status != 0) {
      return status;
    }
    loginfo->session_tag = static_cast<uint32_t>(state.session_tag);
  }
  if (!row_written && !without_row) {
    const int32_t status =
        db_log_set_flags(instance, catalogue, loginfo->flags, current.logfile_id);
    if (status != 0 && status != -62)
      return status;
  }

  for (DB_LOGFILE_DESC *d = state.open_logfiles, *next = nullptr; d; d = next) {
    next = d->next;
    if (!of_logfile(d, current))
      continue;
    VL_LOGINFO &kept = d->loginfo;
    kept = current;
    kept.flags = loginfo->flags;
    kept.session_tag = loginfo->session_tag;
    if (!(loginfo->flags & kOwnTables) && (current.flags & kOwnTables)) {
      kept.logfile_id = loginfo->logfile_id;
      kept.logfile_data_id = loginfo->logfile_data_id;
      kept.pool_id = 0;
      std::memcpy(kept.idtable_owner, loginfo->idtable_owner, sizeof kept.idtable_owner);
      std::memcpy(kept.idtable_name, loginfo->idtable_name, sizeof kept.idtable_name);
      // Its table is gone: a writer writes to the shared table from now on,
      // and a closed descriptor has nothing left to keep.
      if (!d->open) {
        db_log_free_descriptor(instance, d);
        continue;
      }
      if (d->mode != DB_LOG_OPEN_READ && d->statement_ready) {
        if (d->insert_kind == DB_LOG_INSERT_OWN)
          db_sda_free(&d->statement);
        if (db_log_prepare_descriptor_insert(instance, d) != 0)
          d->statement_ready = 0;
      }
    }
  }
  return 0;
}
