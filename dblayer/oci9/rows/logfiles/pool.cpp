// The session sharers of a connection and the pool procedures.
#include "rows/logfiles/pool.h"

#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "runtime/shared/package_call.h"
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
