// Log files over a connection's life: enabled when the worker has set the
// connection up (after the purge of session log files whose connection
// died), ended when it closes (its own session log files purged, its pool
// tables given back).
#include <unistd.h>

#include <ctime>
#include <mutex>
#include <set>

#include "core/instance.h"
#include "logfiles/id_tables.h"
#include "logfiles/lifecycle.h"
#include "logfiles/open_files.h"
#include "logfiles/pool.h"
#include "vlm_dblog.h"
#include "vlm_dblog_connection.h"
#include "vlm_errlog.h"

namespace
{

// Tags of this process's workerless connections that are enabled: two of
// them opened in the same second would otherwise share one tag, and each
// would purge the other's session log files.
std::mutex workerless_tags_mutex;
std::set<int32_t> workerless_tags;

int32_t session_tag_of(const DB_INSTANCE *instance)
{
  if (instance->connection_id > 0)
    return instance->connection_id;
  const int32_t process = static_cast<int32_t>(getpid() % 10000) * 10000;
  int32_t seconds = static_cast<int32_t>(std::time(nullptr) % 10000);
  std::lock_guard<std::mutex> lock(workerless_tags_mutex);
  for (int32_t tried = 0; tried < 10000 && workerless_tags.count(process + seconds); ++tried)
    seconds = (seconds + 1) % 10000;
  workerless_tags.insert(process + seconds);
  return process + seconds;
}

void release_session_tag(const DB_INSTANCE *instance)
{
  if (instance->connection_id > 0)
    return;
  std::lock_guard<std::mutex> lock(workerless_tags_mutex);
  workerless_tags.erase(instance->logfiles.session_tag);
}

// Gives a descriptor's pool table back at the connection's end: a
// standalone one, and the session table's once.
void return_pool_table(DB_INSTANCE *instance, const DB_LOGFILE_DESC *d, bool *session_returned)
{
  const VL_LOGINFO &l = d->loginfo;
  if (l.pool_id < 1)
    return;
  const bool session = l.flags & DB_LOG_SESSION_TABLE;
  if (session && *session_returned)
    return;
  if (int32_t status = db_logpool_release_id(instance, l.pool_id); status != 0) {
    VLS_print_vlmerr(instance->log, 0, "Error release logfile pool table %d (%d).\n", l.pool_id,
                     status);
  } else if (session) {
    *session_returned = true;
  }
}

} // namespace

extern "C" VL_ERROR_CODE DB_log_init(DB_INSTANCE *instance)
{
  DB_instance_clear_xerr(instance);
  DB_LOGFILE_STATE &state = instance->logfiles;
  if (state.enabled)
    release_session_tag(instance);
  state.session_tag = session_tag_of(instance);
  // A connection just started owns no log file yet: rows under its tag are
  // a dead predecessor's (a reused connection id), whose creator the look-up
  // below would find alive.
  db_log_purge_session_logfiles(instance, 1);
  db_log_purge_session_logfiles(instance, 0);
  state.enabled = 1;
  state.temporary_id_counter = 0x7fffffff;
  return 0;
}

extern "C" VL_ERROR_CODE DB_log_end(DB_INSTANCE *instance)
{
  DB_LOGFILE_STATE &state = instance->logfiles;
  const bool own_tables = state.max_standalone_tables != 0 || state.session_tables_allowed != 0;
  DB_instance_clear_xerr(instance);
  if (!state.enabled)
    return 0;
  db_log_purge_session_logfiles(instance, 1);
  if (!own_tables)
    db_log_purge_orphan_ids(instance, instance->user_name);
  bool session_returned = false;
  while (DB_LOGFILE_DESC *d = state.open_logfiles) {
    // A standalone table whose log file was deleted (or reused under no
    // catalogue row) is not found by the purge; one it dropped is gone.
    const VL_LOGINFO &l = d->loginfo;
    if ((l.flags & DB_LOG_STANDALONE_TABLE) && !(l.flags & DB_LOG_PERSISTENT) && l.pool_id < 1) {
      char table[DB_QUALIFIED_NAME_SIZE];
      if (db_log_id_table_of(instance, &l, table) == 0)
        db_log_drop_id_table(instance, table, 0);
    }
    return_pool_table(instance, d, &session_returned);
    db_log_free_descriptor(instance, d);
  }
  release_session_tag(instance);
  state.enabled = 0;
  return 0;
}
