// The states in which a multiversioned table was edited, selected through
// the public state list by the table's registration id.
#include "vlm_database_api.h"
#include "vlm_dbms_names.h"
#include "vlm_registration_api.h"
#include "vlm_request.h"
#include "vlm_table_access_api.h"
#include "vlm_table_api.h"

#include <cstdio>

namespace
{

constexpr VL_ERROR_CODE table_not_found = -37;
constexpr VL_ERROR_CODE not_multiversion = -178;
constexpr VL_ERROR_CODE not_registered = -220;
constexpr int32_t sql_server = 5;

// The registration id of a multiversioned table.
VL_ERROR_CODE multiversion_id(VL_CONNECTION *handle, const char *table, int32_t *reg_id)
{
  VL_REGINFO *registration = nullptr;
  if (const VL_ERROR_CODE status = VL_reginfo_create(&registration); status != 0)
    return status;
  VL_ERROR_CODE status = VL_registration_get_info(handle, table, registration);
  if (status == not_registered) {
    int32_t permissions = 0;
    status = VL_table_get_permissions(handle, table, &permissions) == table_not_found
                 ? table_not_found
                 : not_registered;
  } else if (status == 0 && VL_reginfo_is_multiversion(registration) == 0) {
    status = not_multiversion;
  }
  if (status == 0)
    status = VL_reginfo_get_id(registration, reg_id);
  VL_reginfo_free(registration);
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE VL_table_get_mvedit_states_API(VL_CONNECTION *handle, const char *table,
                                                        VL_STATEINFO ***state_list, int32_t *count)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  // Each public call below takes the connection's lock itself.
  VLS_concurrency_unlock(handle);
  int32_t dbms = 0;
  if (const VL_ERROR_CODE status = VLS_get_dbms_id(handle, &dbms); status != 0)
    return status;
  int32_t reg_id = 0;
  if (const VL_ERROR_CODE status = multiversion_id(handle, table, &reg_id); status != 0)
    return status;
  char where[256];
  if (dbms == sql_server) {
    char admin[VL_CONNECTION_DATABASE_SIZE] = "";
    if (const VL_ERROR_CODE status = VL_connection_get_admin_database(handle, admin); status != 0)
      return status;
    std::snprintf(where, sizeof where,
                  "state_id IN (SELECT state_id FROM   %.31s.vlm.VLM_mvtables_modified WHERE  "
                  "registration_id = %d)",
                  admin, static_cast<int>(reg_id));
  } else {
    std::snprintf(where, sizeof where,
                  "state_id IN (SELECT state_id FROM   vlm.mvtables_modified WHERE  "
                  "registration_id = %d)",
                  static_cast<int>(reg_id));
  }
  return VL_state_get_info_list(handle, where, state_list, count);
}
