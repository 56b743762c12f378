// The adds and deletes tables of a multiversioned table emptied.
#include "core/instance.h"
#include "core/names/object_names.h"
#include "vlm_dbregistration_checks.h"
#include "vlm_dbtable_ddl.h"

extern "C" VL_ERROR_CODE DB_registered_table_truncate(DB_INSTANCE *instance,
                                                      const VL_REGINFO *registration)
{
  char adds[DB_QUALIFIED_NAME_SIZE], deletes[DB_QUALIFIED_NAME_SIZE];
  db_make_adds_table_name(registration->reg_id, nullptr, adds);
  db_make_deletes_table_name(registration->reg_id, nullptr, deletes);
  const int32_t adds_status = DB_table_truncate(instance, adds);
  const VL_ERROR first_error = instance->error;
  const int32_t deletes_status = DB_table_truncate(instance, deletes);
  if (adds_status != 0) {
    instance->error = first_error;
    return adds_status;
  }
  return deletes_status;
}
