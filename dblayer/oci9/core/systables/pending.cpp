// Operations of the system tables still to come: each answers -83 "not
// implemented yet".
#include "vlm_dbsystem_tables.h"

extern "C" {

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
