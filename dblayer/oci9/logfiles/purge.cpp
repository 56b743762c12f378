// Session log files purged: a connection's own when it ends, and those of
// connections that died, when another connection of the same user starts.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "logfiles/catalog.h"
#include "logfiles/id_tables.h"
#include "logfiles/lifecycle.h"
#include "logfiles/pool.h"
#include "vlm_dblog.h"
#include "vlm_errlog.h"

namespace
{

using Records = DbLogRecords;

void purge_failed(DB_INSTANCE *instance, const char *table)
{
  VLS_print_vlmerr(instance->log, 0, "Error purging logfiles: %s\n", table);
}

// The id table of a record of the current user.
std::string id_table(DB_INSTANCE *instance, const VL_LOGINFO &loginfo)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(instance, &loginfo, instance->user_name, table);
  return table;
}

std::string shared_table(DB_INSTANCE *instance)
{
  VL_LOGINFO shared{};
  return id_table(instance, shared);
}

// Drops a table of the connection's own; a name this code does not make is
// passed over (logged by the drop).
int32_t drop(DB_INSTANCE *instance, const std::string &table)
{
  const int32_t status = db_log_drop_id_table(instance, table.c_str());
  return status == -66 ? 0 : status;
}

int32_t purge_own(DB_INSTANCE *instance)
{
  DB_LOGFILE_STATE &state = instance->logfiles;
  char where[96];
  std::snprintf(where, sizeof where, "session_tag = %u AND MOD(flags,2) = 0",
                static_cast<uint32_t>(state.session_tag));
  Records records;
  int32_t status = db_log_select_logfiles(instance, instance->user_name, where, nullptr, 1,
                                          &records.loginfos, &records.count);
  if (status == -37)
    return 0;
  if (status != 0)
    return status;
  bool session_handled = false;
  for (int32_t i = 0; i < records.count; ++i) {
    const VL_LOGINFO &l = records.loginfos[i];
    const bool session = l.flags & DB_LOG_SESSION_TABLE;
    if ((l.flags & DB_LOG_STANDALONE_TABLE) || (session && !session_handled)) {
      // A pool table is given back by DB_log_end.
      if (l.pool_id < 1) {
        if (int32_t dropped = drop(instance, id_table(instance, l)); dropped != 0)
          return dropped;
      }
    } else if (!session && (l.flags & DB_LOG_DELETE_IMMEDIATE)) {
      const std::string table = shared_table(instance);
      if (db_log_delete_data_id_rows(instance, table.c_str(), l.logfile_data_id) != 0)
        purge_failed(instance, table.c_str());
    }
    if (session)
      session_handled = true;
  }
  if (!session_handled && state.session_table_in_use && state.session_pool_table < 1) {
    char table[DB_QUALIFIED_NAME_SIZE];
    db_make_logfile_session_table_name(instance, instance->user_name, table);
    if (int32_t dropped = drop(instance, table); dropped != 0)
      return dropped;
  }
  if (records.count > 0) {
    char catalogue[DB_QUALIFIED_NAME_SIZE];
    db_make_vlm_logfiles_table_name(instance->user_name, catalogue);
    return db_log_delete_session_rows(instance, catalogue, state.session_tag);
  }
  return 0;
}

// The creator of a session tag is known to be gone: the worker's look-up
// found no such connection. A look-up that failed, or no look-up, leaves
// the creator's log files alone.
bool known_dead(DB_INSTANCE *instance, uint32_t session_tag)
{
  const DB_INSTANCE_INIT &init = instance->init;
  if (!init.pinfo_find_by_id)
    return false;
  void *record = nullptr;
  return init.pinfo_find_by_id(init.server_context, static_cast<int32_t>(session_tag), &record) ==
         -1;
}

int32_t purge_dead(DB_INSTANCE *instance)
{
  Records records;
  int32_t status = db_log_select_logfiles(instance, instance->user_name, " MOD(flags,2) = 0 ",
                                          nullptr, 1, &records.loginfos, &records.count);
  if (status == -37)
    return 0;
  if (status != 0)
    return status;
  char catalogue[DB_QUALIFIED_NAME_SIZE];
  db_make_vlm_logfiles_table_name(instance->user_name, catalogue);
  // Each dead connection has a session table of its own.
  std::set<std::string> session_tables;
  for (int32_t i = 0; i < records.count; ++i) {
    const VL_LOGINFO &l = records.loginfos[i];
    if (!known_dead(instance, l.session_tag))
      continue;
    const int32_t removed = db_log_delete_row_by_id(instance, catalogue, l.logfile_id);
    if (removed != 0 && removed != -43)
      return removed;
    const bool session = l.flags & DB_LOG_SESSION_TABLE;
    const std::string table = id_table(instance, l);
    if ((l.flags & DB_LOG_STANDALONE_TABLE) || (session && session_tables.insert(table).second)) {
      const int32_t emptied = l.pool_id > 0 ? db_logpool_truncate_table(instance, table.c_str())
                                            : drop(instance, table);
      if (emptied != 0)
        return emptied;
    } else if (!session && (l.flags & DB_LOG_DELETE_IMMEDIATE)) {
      const std::string shared = shared_table(instance);
      const int32_t deleted =
          db_log_delete_data_id_rows(instance, shared.c_str(), l.logfile_data_id);
      if (deleted == -43)
        purge_failed(instance, shared.c_str());
      else if (deleted != 0)
        return deleted;
    } else if (removed == -43) {
      purge_failed(instance, table.c_str());
    }
  }
  return 0;
}

} // namespace

int32_t db_log_purge_session_logfiles(DB_INSTANCE *instance, int32_t own_connection)
{
  return own_connection ? purge_own(instance) : purge_dead(instance);
}
