// Creating a log file: its registration and target, where its ids go, its
// catalogue row (none for pool-table and temporary log files) and, for a
// log file with an id table of the connection, a descriptor kept closed.
// A deleted log file's emptied table is reused by the next creation.
#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "logfiles/catalog.h"
#include "logfiles/choice.h"
#include "logfiles/id_tables.h"
#include "logfiles/lifecycle.h"
#include "logfiles/open_files.h"
#include "logfiles/pool.h"
#include "vlm_dblayers.h"
#include "vlm_dblog.h"

namespace
{

// The record's registration, target table and (for a layer target) layer.
int32_t settle_target(DB_INSTANCE *instance, VL_LOGINFO *loginfo)
{
  VL_REGINFO &r = loginfo->registration;
  if (loginfo->registration_id == 0 || r.reg_id == 0) {
    const DB_INSTANCE_INIT &init = instance->init;
    if (!init.registration_find_by_name)
      return -220;
    if (int32_t status =
            init.registration_find_by_name(init.server_context, loginfo->table_name, &r);
        status != 0) {
      return status;
    }
    if (r.reg_id == 0)
      return -37;
    std::snprintf(loginfo->table_name, sizeof loginfo->table_name, "%.*s.%.*s",
                  DB_OWNER_NAME_SIZE - 1, r.owner, DB_TABLE_NAME_SIZE - 1, r.table_name);
  }
  loginfo->registration_id = r.reg_id;
  if ((loginfo->flags & DB_LOG_TABLE_TARGET) && !r.rowid_column[0])
    return -186;
  if ((loginfo->flags & DB_LOG_LAYER_TARGET) &&
      (DB_LOG_LAYER_ID(loginfo) == 0 || !loginfo->spatial_column[0])) {
    VL_LAYERINFO *layer = nullptr;
    if (int32_t status = DB_layer_get_info_by_table_name(instance, nullptr, r.table_name, nullptr,
                                                         r.owner, &layer);
        status != 0) {
      return status;
    }
    if (!layer || layer->layer_id == 0)
      return -37;
    DB_LOG_LAYER_ID(loginfo) = layer->layer_id;
    std::snprintf(loginfo->spatial_column, sizeof loginfo->spatial_column, "%s",
                  layer->spatial_column);
  }
  return 0;
}

// The id-table fields of the record.
void name_id_table(DB_INSTANCE *instance, VL_LOGINFO *loginfo, const char *owner,
                   bool reused_standalone)
{
  if (loginfo->pool_id > 0) {
    std::snprintf(loginfo->idtable_owner, sizeof loginfo->idtable_owner, "%s", DB_SYSTEM_OWNER);
    std::snprintf(loginfo->idtable_name, sizeof loginfo->idtable_name, "VLM_logpool_%d",
                  loginfo->pool_id);
    return;
  }
  std::snprintf(loginfo->idtable_owner, sizeof loginfo->idtable_owner, "%s", owner);
  if (loginfo->flags & DB_LOG_STANDALONE_TABLE) {
    if (!reused_standalone) {
      char table[DB_QUALIFIED_NAME_SIZE];
      db_make_logfile_standalone_table_name(instance, nullptr, table);
      std::snprintf(loginfo->idtable_name, sizeof loginfo->idtable_name, "%s", table);
    }
  } else if (loginfo->flags & DB_LOG_SESSION_TABLE) {
    char table[DB_QUALIFIED_NAME_SIZE];
    db_make_logfile_session_table_name(instance, owner, table);
    std::snprintf(loginfo->idtable_name, sizeof loginfo->idtable_name, "%s", table);
  } else {
    std::snprintf(loginfo->idtable_name, sizeof loginfo->idtable_name, "VLM_logfile_data");
  }
}

// The owner's catalogue objects, checked once per connection.
int32_t verify_catalogue(DB_INSTANCE *instance)
{
  DB_LOGFILE_STATE &state = instance->logfiles;
  if (state.system_tables_verified)
    return 0;
  if (db_log_system_tables_check(instance) == -37) {
    if (int32_t status = db_log_create_system_tables(instance); status != 0)
      return status;
  }
  state.system_tables_verified = 1;
  return 0;
}

// The catalogue row of a new log file; the catalogue is made when missing.
int32_t insert_row(DB_INSTANCE *instance, const char *owner, const char *name, VL_LOGINFO *loginfo)
{
  int32_t status = db_log_insert_logfile_row(instance, owner, name, loginfo);
  if (status == -37) {
    if (int32_t made = db_log_create_system_tables(instance); made != 0)
      return made;
    status = db_log_insert_logfile_row(instance, owner, name, loginfo);
  }
  return status;
}

// Another descriptor of the connection keeps the same pool table.
bool pool_table_shared(DB_INSTANCE *instance, const DB_LOGFILE_DESC *d)
{
  for (DB_LOGFILE_DESC *other = instance->logfiles.open_logfiles; other; other = other->next) {
    if (other != d && other->loginfo.pool_id == d->loginfo.pool_id)
      return true;
  }
  return false;
}

} // namespace

int32_t db_log_id_table_of(DB_INSTANCE *instance, const VL_LOGINFO *loginfo, char *table)
{
  char database[DB_OWNER_NAME_SIZE], owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  if (db_log_split_name(instance, loginfo->logfile_name, nullptr, database, owner, name) != 0)
    return -66;
  db_make_logfile_data_table_name(instance, loginfo, owner, table);
  return 0;
}

int32_t db_log_empty_id_table(DB_INSTANCE *instance, const DB_LOGFILE_DESC *d,
                              bool mind_transaction)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  if (int32_t status = db_log_id_table_of(instance, &d->loginfo, table); status != 0)
    return status;
  const VL_LOGINFO &l = d->loginfo;
  const bool session = l.flags & DB_LOG_SESSION_TABLE;
  if (session) {
    int32_t sharers = 0;
    db_log_count_session_sharers(instance, &sharers);
    if (sharers > 0)
      return db_log_delete_data_id_rows(instance, table, l.logfile_data_id);
  }
  if (l.pool_id > 0)
    return db_logpool_truncate_table(instance, table);
  // A session table is emptied in a transaction of its own, by a delete:
  // a truncate there would wait for ever for the read lock that the
  // caller's open transaction may hold on the table. A truncate in the
  // caller's transaction would end it.
  if (session || (mind_transaction && instance->user_transaction))
    return db_log_delete_all_ids(instance, table);
  return db_log_truncate_in_transaction(instance, table);
}

int32_t db_log_return_pool_table(DB_INSTANCE *instance, DB_LOGFILE_DESC *d)
{
  DB_LOGFILE_STATE &state = instance->logfiles;
  if (d->loginfo.pool_id < 1 || pool_table_shared(instance, d))
    return 0;
  if (int32_t status = db_logpool_release_id(instance, d->loginfo.pool_id); status != 0)
    return status;
  if (d->loginfo.flags & DB_LOG_SESSION_TABLE) {
    state.session_table_in_use = 0;
    state.session_pool_table = 0;
  } else {
    --state.standalone_count;
  }
  return 0;
}

int32_t db_log_reuse_closed(DB_INSTANCE *instance, VL_LOGINFO *loginfo, const char *owner,
                            const char *name, int32_t *same_name, int32_t *reused)
{
  *same_name = 0;
  *reused = 0;
  DB_LOGFILE_DESC *named = nullptr, *last_standalone = nullptr, *first = nullptr;
  for (DB_LOGFILE_DESC *d = instance->logfiles.open_logfiles; d; d = d->next) {
    if (!d->closed)
      continue;
    if (!first)
      first = d;
    if (!named && db_log_descriptor_is(instance, d, owner, name))
      named = d;
    if (!(d->loginfo.flags & DB_LOG_SESSION_TABLE))
      last_standalone = d;
  }
  DB_LOGFILE_DESC *chosen = named ? named : last_standalone ? last_standalone : first;
  if (!chosen)
    return 0;
  chosen->closed = 0;
  chosen->open = 0;
  *reused = 1;
  VL_LOGINFO &kept = chosen->loginfo;
  loginfo->logfile_id = kept.logfile_id;
  loginfo->session_tag = kept.session_tag;
  std::memcpy(loginfo->idtable_owner, kept.idtable_owner, sizeof loginfo->idtable_owner);
  std::memcpy(loginfo->idtable_name, kept.idtable_name, sizeof loginfo->idtable_name);
  loginfo->pool_id = kept.pool_id;
  db_log_merge_flags(&kept.flags, &loginfo->flags);
  if (chosen == named) {
    *same_name = 1;
  } else {
    std::snprintf(kept.logfile_name, sizeof kept.logfile_name, "%s.%s", owner, name);
  }
  kept.registration_id = loginfo->registration_id;
  kept.registration = loginfo->registration;
  DB_LOG_LAYER_ID(&kept) = DB_LOG_LAYER_ID(loginfo);
  std::memcpy(kept.table_name, loginfo->table_name, sizeof kept.table_name);
  std::memcpy(kept.spatial_column, loginfo->spatial_column, sizeof kept.spatial_column);
  return 0;
}

int32_t db_log_discard_closed(DB_INSTANCE *instance, const char *owner, const char *name)
{
  DB_LOGFILE_DESC *d = instance->logfiles.open_logfiles;
  while (d && !(d->closed && db_log_descriptor_is(instance, d, owner, name)))
    d = d->next;
  if (!d)
    return 0;
  const VL_LOGINFO &l = d->loginfo;
  int32_t status = 0;
  if ((l.flags & DB_LOG_STANDALONE_TABLE) && l.pool_id < 1) {
    char table[DB_QUALIFIED_NAME_SIZE];
    status = db_log_id_table_of(instance, &l, table);
    if (status == 0)
      status = db_log_drop_id_table(instance, table);
    if (status == 0)
      --instance->logfiles.standalone_count;
  } else {
    status = db_log_empty_id_table(instance, d, false);
  }
  if (status == 0)
    status = db_log_delete_row_by_name(instance, owner, name);
  if (status == 0)
    status = db_log_return_pool_table(instance, d);
  if (status == 0)
    db_log_free_descriptor(instance, d);
  return status;
}

int32_t db_log_begin_change(DB_INSTANCE *instance, const VL_LOGINFO *loginfo, char *owner,
                            char *name)
{
  DB_instance_clear_xerr(instance);
  if (!instance->logfiles.enabled)
    return -44;
  if (!loginfo)
    return -66;
  char database[DB_OWNER_NAME_SIZE];
  if (db_log_split_name(instance, loginfo->logfile_name, nullptr, database, owner, name) != 0)
    return -66;
  return db_log_check_owner(instance, owner);
}

extern "C" VL_ERROR_CODE DB_log_create(DB_INSTANCE *instance, VL_LOGINFO *loginfo)
{
  DB_LOGFILE_STATE &state = instance->logfiles;
  char owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  if (int32_t status = db_log_begin_change(instance, loginfo, owner, name); status != 0)
    return status;
  const bool persistent = loginfo->flags & DB_LOG_PERSISTENT;
  loginfo->pool_id = 0;
  loginfo->idtable_database[0] = loginfo->idtable_owner[0] = loginfo->idtable_name[0] = '\0';
  loginfo->session_tag = persistent ? 0 : static_cast<uint32_t>(state.session_tag);
  if (int32_t status = settle_target(instance, loginfo); status != 0)
    return status;

  bool shared = persistent || std::strcmp(owner, instance->user_name) != 0;
  int32_t same_name = 0, reused = 0;
  if (!shared) {
    if (int32_t status = db_log_reuse_closed(instance, loginfo, owner, name, &same_name, &reused);
        status != 0) {
      return status;
    }
    if (!reused) {
      int32_t use_shared = 0;
      if (int32_t status = db_log_choose_id_table(instance, loginfo, &use_shared); status != 0)
        return status;
      shared = use_shared;
    }
  }
  name_id_table(instance, loginfo, owner,
                reused && (loginfo->flags & DB_LOG_STANDALONE_TABLE) && loginfo->pool_id < 1);
  if (shared) {
    if (int32_t status = verify_catalogue(instance); status != 0)
      return status;
  }

  const bool without_row = (loginfo->flags & DB_LOG_TEMPORARY_TABLE) || loginfo->pool_id > 0;
  if (reused) {
    loginfo->logfile_data_id = loginfo->logfile_id;
    if (!without_row && !same_name) {
      char qualified[VL_LOG_NAME_SIZE];
      std::snprintf(qualified, sizeof qualified, "%s.%s", owner, name);
      if (int32_t status = db_log_rename_logfile_row(instance, qualified, loginfo->logfile_id);
          status != 0) {
        return status;
      }
    }
  } else if (!without_row) {
    if (shared) {
      if (int32_t status = db_log_discard_closed(instance, owner, name); status != 0)
        return status;
    }
    if (int32_t status = insert_row(instance, owner, name, loginfo); status != 0)
      return status;
    loginfo->logfile_data_id = loginfo->logfile_id;
  } else {
    loginfo->logfile_id = loginfo->logfile_data_id = --state.temporary_id_counter;
  }
  std::snprintf(loginfo->logfile_name, sizeof loginfo->logfile_name, "%s.%s", owner, name);
  if (!shared && !reused) {
    if (int32_t status = db_log_add_descriptor(instance, loginfo, DB_LOG_OPEN_CLEAR, 0, nullptr);
        status != 0) {
      return status;
    }
  }
  return 0;
}
