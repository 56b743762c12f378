// Operations of the system tables still to come: each answers -83 "not
// implemented yet".
#include "vlm_dbsystem_tables.h"

extern "C" {

VL_ERROR_CODE DB_instance_versions_table_create(DB_INSTANCE *, const DB_SYSTAB_CONFIG *)
{
  return -83;
}

VL_ERROR_CODE DB_instance_versions_table_exists(DB_INSTANCE *)
{
  return -83;
}

VL_ERROR_CODE DB_instance_states_table_create(DB_INSTANCE *, const DB_SYSTAB_CONFIG *)
{
  return -83;
}

VL_ERROR_CODE DB_instance_states_table_exists(DB_INSTANCE *)
{
  return -83;
}

VL_ERROR_CODE DB_instance_states_table_upgrade(DB_INSTANCE *)
{
  return -83;
}

VL_ERROR_CODE DB_instance_states_constraint_exists(DB_INSTANCE *)
{
  return -83;
}

VL_ERROR_CODE DB_instance_states_constraint_create(DB_INSTANCE *, const DB_SYSTAB_CONFIG *)
{
  return -83;
}

VL_ERROR_CODE DB_instance_modified_table_create(DB_INSTANCE *, const DB_SYSTAB_CONFIG *)
{
  return -83;
}

VL_ERROR_CODE DB_instance_modified_table_exists(DB_INSTANCE *)
{
  return -83;
}

VL_ERROR_CODE DB_instance_modified_table_upgrade(DB_INSTANCE *)
{
  return -83;
}

VL_ERROR_CODE DB_instance_get_max_version_id(DB_INSTANCE *, int32_t *)
{
  return -83;
}

VL_ERROR_CODE DB_instance_get_max_state_id(DB_INSTANCE *, int32_t *)
{
  return -83;
}

VL_ERROR_CODE DB_instance_get_max_metadata_id(DB_INSTANCE *, int32_t *)
{
  return -83;
}

VL_ERROR_CODE DB_instance_get_max_locator_id(DB_INSTANCE *, int32_t *)
{
  return -83;
}

VL_ERROR_CODE DB_instance_lineages_table_create(DB_INSTANCE *, const DB_SYSTAB_CONFIG *, int32_t,
                                                int32_t)
{
  return -83;
}

VL_ERROR_CODE DB_instance_lineages_table_exists(DB_INSTANCE *)
{
  return -83;
}

VL_ERROR_CODE DB_instance_lineages_convert_iot_table(DB_INSTANCE *)
{
  return -83;
}

} // extern "C"
