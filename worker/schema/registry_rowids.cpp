// Row-id ranges a connection takes from registered tables and gives back.
#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "vlm_dbversions.h"
#include "vlm_smserver.h"

extern "C" {

VL_ERROR_CODE registration_get_rowid_range(Registration_Cache *cache, int32_t registration_id,
                                           uint32_t wanted, uint32_t *first, uint32_t *count)
{
  if (registration_id < 1)
    return -219;
  *first = 0;
  *count = 0;
  VL_ERROR_CODE status = SM_registration_get_rowid_range(cache->conn->sm_server, registration_id,
                                                         wanted, 0, 0, first, count);
  if (status != 0)
    return status;
  Registration_Cache_Entry *entry = registry_entry_find(cache, registration_id);
  if (!entry) {
    status = registry_entry_add(cache, registration_id);
    if (status != 0)
      return status;
    entry = cache->entries;
  }
  entry->rowids_initialised = 1;
  if (*count == 0)
    return 0;
  return registry_range_add(cache, registration_id, *first, *count);
}

VL_ERROR_CODE registration_return_rowid_range(Registration_Cache *cache, int32_t registration_id,
                                              uint32_t count, uint32_t first)
{
  if (registration_id < 1)
    return -219;
  if (count != 0) {
    VL_ERROR_CODE status = registry_range_remove(cache, registration_id, first, count);
    if (status != 0)
      return status;
  }
  VL_ERROR_CODE status =
      SM_registration_return_rowid_range(cache->conn->sm_server, registration_id, first, count);
  if (status != 0 && count != 0)
    registry_range_add(cache, registration_id, first, count);
  return status;
}

VL_ERROR_CODE registration_initialize_rowids(Registration_Cache *cache, int32_t registration_id)
{
  const Registration_Cache_Entry *entry = registry_entry_find(cache, registration_id);
  if (entry && entry->rowids_initialised)
    return 0;
  uint32_t first = 0;
  uint32_t count = 0;
  return registration_get_rowid_range(cache, registration_id, 0, &first, &count);
}

VL_ERROR_CODE registration_rowid_restart_value(void *context, VL_REGINFO *registration,
                                               uint32_t *value)
{
  auto *restart = static_cast<Registry_Restart_Context *>(context);
  if (restart->added_column) {
    uint32_t highest = restart->highest_rowid;
    if (highest == 0) {
      VL_ERROR_CODE status =
          DB_registered_table_get_max_rowid(restart->conn->dbms, registration, &highest);
      if (status != 0) {
        schema_copy_dbms_error(restart->conn);
        return status;
      }
    }
    *value = highest + 1;
  }
  if (*value < registration->minimum_id)
    *value = registration->minimum_id;
  return 0;
}

} // extern "C"
