// Direct writers of state and version rows that the version package
// replaced: each only complains.
#include "versions/retired_writer.h"

#include "vlm_dbversions.h"
#include "vlm_errlog.h"

int32_t db_retired_writer(DB_INSTANCE *instance, const char *function)
{
  VLS_print_vlmerr(instance->log, 0, "Obsolete function %s() called!", function);
  return -1;
}

extern "C" {

VL_ERROR_CODE DB_versions_def_change_state(DB_INSTANCE *instance)
{
  return db_retired_writer(instance, "DB_versions_def_change_state");
}

VL_ERROR_CODE DB_versions_def_delete(DB_INSTANCE *instance)
{
  return db_retired_writer(instance, "DB_versions_def_delete");
}

VL_ERROR_CODE DB_versions_def_rename(DB_INSTANCE *instance)
{
  return db_retired_writer(instance, "DB_versions_def_rename");
}

VL_ERROR_CODE DB_versions_def_update(DB_INSTANCE *instance)
{
  return db_retired_writer(instance, "DB_versions_def_update");
}

VL_ERROR_CODE DB_states_def_delete(DB_INSTANCE *instance)
{
  return db_retired_writer(instance, "DB_states_def_delete");
}

VL_ERROR_CODE DB_states_def_trim_lineage(DB_INSTANCE *instance)
{
  return db_retired_writer(instance, "DB_states_def_trim_lineage");
}

VL_ERROR_CODE DB_states_def_update(DB_INSTANCE *instance)
{
  return db_retired_writer(instance, "DB_states_def_update");
}

} // extern "C"
