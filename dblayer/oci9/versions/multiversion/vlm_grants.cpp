#include "versions/multiversion/vlm_grants.h"

#include <string>

#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "versions/state_rows/state_rows.h"

int32_t db_grant_to_vlm(DB_INSTANCE *instance, const char *object, const char *privileges)
{
  if (!db_is_plain_object_name(object))
    return -66;
  const std::string sql =
      std::string("GRANT ") + privileges + " ON " + object + " TO " + DB_SYSTEM_OWNER;
  DB_ORA_ERROR error;
  if (db_state_rows_run(instance, sql.c_str(), DB_EXEC_COMMIT, &error) == 0)
    return 0;
  // Granting to oneself: the connected user is VLM.
  if (error.code == 1749)
    return 0;
  VLS_print_vlmerr(instance->log, 0,
                   "S_grant_all_privileges_to_vlm Execute Immedediate error (%d).\n", error.code);
  return error.code == 942 ? -37 : db_state_rows_failure(instance, error);
}

int32_t S_grant_all_privileges_to_vlm(DB_INSTANCE *instance, const char *object)
{
  return db_grant_to_vlm(instance, object, "SELECT,DELETE,UPDATE,INSERT");
}
