// The session sharers of a connection and the pool procedures.
#include "logfiles/pool.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/package_call.h"
#include "vlm_dblog.h"

int32_t db_log_count_session_sharers(DB_INSTANCE *instance, int32_t *count)
{
  *count = 0;
  for (DB_LOGFILE_DESC *d = instance->logfiles.open_logfiles; d && *count < 2; d = d->next) {
    if (!d->closed && (d->loginfo.flags & DB_LOG_SESSION_TABLE))
      ++*count;
  }
  return 0;
}

int32_t db_logpool_truncate_table(DB_INSTANCE *instance, const char *table)
{
  // A bound buffer may be written back: the name goes in as a copy.
  char name[DB_QUALIFIED_NAME_SIZE];
  std::snprintf(name, sizeof name, "%s", table ? table : "");
  const DB_PACKAGE_BIND inputs[] = {{":in_table_name", name,
                                     static_cast<int32_t>(std::strlen(name)), SQLT_CHR, nullptr,
                                     nullptr}};
  return db_package_call(instance,
                         "BEGIN /* Velmor plsql */ vlm.logfile_util.logpool_tab_trunc "
                         "(:in_table_name); :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN "
                         "OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;",
                         inputs, 1,
                         "Error executing stored procedure vlm.logfile_util.logpool_tab_trunc");
}

namespace
{

constexpr int32_t kMissPause = 10;    // seconds without asking after a miss
constexpr int32_t kOrphanPause = 300; // seconds between orphan checks

} // namespace

int32_t db_logpool_get_id(DB_INSTANCE *instance, int32_t *table_id)
{
  DB_LOGFILE_STATE &state = instance->logfiles;
  *table_id = 0;
  if (state.pool_size == 0)
    return 0;
  const auto now = static_cast<int32_t>(std::time(nullptr));
  if (now - state.last_pool_miss < kMissPause)
    return 0;
  int32_t check = now - state.last_orphan_check > kOrphanPause ? 1 : 2;
  int32_t vlm_id = instance->connection_id;
  int32_t received = 0;
  const DB_PACKAGE_BIND inputs[] = {
      {":in_vlm_id", &vlm_id, sizeof vlm_id, SQLT_INT, nullptr, nullptr},
      {":in_check_orphans", &check, sizeof check, SQLT_INT, nullptr, nullptr},
      {":out_table_id", &received, sizeof received, SQLT_INT, nullptr, nullptr}};
  const int32_t status = db_package_call(
      instance,
      "BEGIN /* Velmor plsql */ vlm.logfile_util.logfile_pool_get_id "
      "(:in_vlm_id,:in_check_orphans,:out_table_id ); :sql_code := vlm.vlm_util.VL_SUCCESS; "
      "EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;",
      inputs, 3, "Error executing stored procedure vlm.logfile_util.logfile_pool_get_id");
  if (status != 0)
    return status;
  if (received < 1) {
    state.last_pool_miss = now;
    if (check == 1)
      state.last_orphan_check = now;
    return 0;
  }
  *table_id = received;
  return 0;
}

int32_t db_logpool_release_id(DB_INSTANCE *instance, int32_t table_id)
{
  const DB_PACKAGE_BIND inputs[] = {
      {":in_table_id", &table_id, sizeof table_id, SQLT_INT, nullptr, nullptr}};
  return db_package_call(instance,
                         "BEGIN /* Velmor plsql */ vlm.logfile_util.logfile_pool_rel_id "
                         "(:in_table_id ); :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN "
                         "OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;",
                         inputs, 1,
                         "Error executing stored procedure vlm.logfile_util.logfile_pool_rel_id");
}
