// Direct writers of registration rows that the registry package replaced:
// each only complains.
#include "versions/retired_writer.h"

#include "vlm_dbregistry.h"

extern "C" {

VL_ERROR_CODE DB_registry_def_insert(DB_INSTANCE *instance)
{
  return db_retired_writer(instance, "DB_registry_def_insert");
}

VL_ERROR_CODE DB_registry_def_update(DB_INSTANCE *instance)
{
  return db_retired_writer(instance, "DB_registry_def_update");
}

VL_ERROR_CODE DB_registry_def_delete(DB_INSTANCE *instance)
{
  return db_retired_writer(instance, "DB_registry_def_delete");
}

VL_ERROR_CODE DB_registry_def_change_table_name(DB_INSTANCE *instance)
{
  return db_retired_writer(instance, "DB_registry_def_change_table_name");
}

} // extern "C"
