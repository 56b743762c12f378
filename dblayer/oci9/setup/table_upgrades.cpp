// Upgrade entry points of catalogue tables kept for the set-up tools.
#include "core/instance.h"
#include "vlm_dbsetup.h"

VL_ERROR_CODE DB_instance_metadata_table_upgrade(DB_INSTANCE *instance)
{
  db_execute_ddlsql(instance, "ALTER TABLE metadata MODIFY (object_name varchar(160))", 0,
                    DB_EXEC_RESET);
  return 0;
}

// The layouts of these tables need nothing in this release.
VL_ERROR_CODE DB_instance_layers_table_upgrade(DB_INSTANCE *)
{
  return 0;
}
VL_ERROR_CODE DB_instance_raster_tables_upgrade(DB_INSTANCE *)
{
  return 0;
}
VL_ERROR_CODE DB_instance_rascol_constraint_upgrade(DB_INSTANCE *)
{
  return 0;
}
VL_ERROR_CODE DB_instance_modified_table_grant(DB_INSTANCE *)
{
  return 0;
}
