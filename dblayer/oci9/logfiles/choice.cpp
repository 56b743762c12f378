// The choice of a session log file's id table.
#include "logfiles/choice.h"

#include "core/instance.h"
#include "logfiles/pool.h"
#include "vlm_dblog.h"

namespace
{

// A table of the pool: 0 with *table 0 when none was lent.
int32_t from_pool(DB_INSTANCE *instance, int32_t *table)
{
  *table = 0;
  return db_logpool_get_id(instance, table);
}

} // namespace

int32_t db_log_choose_id_table(DB_INSTANCE *instance, VL_LOGINFO *loginfo, int32_t *shared)
{
  DB_LOGFILE_STATE &state = instance->logfiles;
  *shared = 0;
  if (state.standalone_count < state.max_standalone_tables) {
    int32_t pooled = 0;
    const int32_t asked = from_pool(instance, &pooled);
    if (pooled > 0) {
      ++state.standalone_count;
      loginfo->pool_id = pooled;
      loginfo->flags |= DB_LOG_STANDALONE_TABLE;
      return asked;
    }
    const int32_t status = db_log_create_standalone_table(instance);
    if (status == 0) {
      ++state.standalone_count;
      loginfo->flags |= DB_LOG_STANDALONE_TABLE;
      return 0;
    }
    state.max_standalone_tables = state.standalone_count;
    if (state.session_table_in_use)
      loginfo->flags |= DB_LOG_SESSION_TABLE;
    else
      *shared = 1;
    return status;
  }
  if (state.session_tables_allowed) {
    if (state.session_table_in_use) {
      loginfo->flags |= DB_LOG_SESSION_TABLE;
      loginfo->pool_id = state.session_pool_table;
      return 0;
    }
    int32_t pooled = 0;
    const int32_t asked = from_pool(instance, &pooled);
    if (pooled > 0) {
      loginfo->flags |= DB_LOG_SESSION_TABLE;
      loginfo->pool_id = pooled;
      state.session_table_in_use = 1;
      state.session_pool_table = pooled;
      return asked;
    }
    const int32_t status = db_log_create_session_table(instance);
    if (status == 0) {
      loginfo->flags |= DB_LOG_SESSION_TABLE;
      state.session_table_in_use = 1;
      return 0;
    }
    state.session_tables_allowed = 0;
    *shared = 1;
    return status;
  }
  *shared = 1;
  return 0;
}
