// The connected user's privileges on the tables of a list of registrations.
#include "core/instance.h"
#include "layers/access/table_access.h"
#include "vlm_dbnames.h"
#include "vlm_dbregistration_checks.h"

extern "C" VL_ERROR_CODE DB_registration_list_get_permissions(DB_INSTANCE *instance,
                                                              VL_REGINFO *list, int32_t count)
{
  for (int32_t i = 0; i < count; ++i) {
    VL_REGINFO &registration = list[i];
    if (registration.privileges != -1)
      continue;
    char table[DB_QUALIFIED_NAME_SIZE];
    DB_table_make_name(registration.owner, registration.table_name, table);
    registration.privileges = 0;
    // No privilege (-25) or a name that is no identifier leaves 0.
    if (db_get_access_info_table(instance, nullptr, table, &registration.privileges) == -51) {
      db_get_access_info_clear(instance);
      return -51;
    }
  }
  db_get_access_info_clear(instance);
  return 0;
}
