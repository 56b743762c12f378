// Direct writers of registration rows that the registry package replaced:
// each only complains.
#include "core/instance.h"
#include "vlm_dbregistry.h"
#include "vlm_errlog.h"

namespace
{

int32_t retired(DB_INSTANCE *instance, const char *function)
{
  VLS_print_vlmerr(instance->log, 0, "Obsolete function %s() called!", function);
  return -1;
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_registry_def_insert(DB_INSTANCE *instance)
{
  return retired(instance, "DB_registry_def_insert");
}

VL_ERROR_CODE DB_registry_def_update(DB_INSTANCE *instance)
{
  return retired(instance, "DB_registry_def_update");
}

VL_ERROR_CODE DB_registry_def_delete(DB_INSTANCE *instance)
{
  return retired(instance, "DB_registry_def_delete");
}

VL_ERROR_CODE DB_registry_def_change_table_name(DB_INSTANCE *instance)
{
  return retired(instance, "DB_registry_def_change_table_name");
}

} // extern "C"
