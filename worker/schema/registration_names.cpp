#include "schema/registration_names.h"

#include <cstring>
#include <strings.h>

#include "schema/definitions/definition_writes.h"
#include "vlm_dbms.h"
#include "vlm_dbnames.h"
#include "vlm_smserver.h"

namespace
{

constexpr VL_ERROR_CODE kOwnerOnly = -96;

// The record's database (the current one when the name has none), owner
// and table from the name, as written.
VL_ERROR_CODE parse_name(Server_Connection *conn, const char *name, VL_REGINFO *registration)
{
  const VL_ERROR_CODE status = DB_table_parse_name(conn->dbms, name, registration->database,
                                                   registration->owner, registration->table_name);
  if (status != 0 || registration->database[0] != '\0')
    return status;
  return DB_database_get_current(conn->dbms, registration->database);
}

} // namespace

VL_ERROR_CODE registration_parse_own_name(Server_Connection *conn, const char *name,
                                          VL_REGINFO *registration)
{
  VL_ERROR_CODE status = parse_name(conn, name, registration);
  if (status != 0)
    return status;
  char user[SV_NAME_SIZE] = "";
  if ((status = DB_instance_get_current_user(conn->dbms, user)) != 0)
    return status;
  const bool same = DB_dbms_is_case_sensitive() ? std::strcmp(user, registration->owner) == 0
                                                : strcasecmp(user, registration->owner) == 0;
  if (!same)
    return kOwnerOnly;
  definitions::fold_name(conn, registration->owner, sizeof registration->owner);
  definitions::fold_name(conn, registration->table_name, sizeof registration->table_name);
  return 0;
}

VL_ERROR_CODE registration_find_by_name(Server_Connection *conn, const char *name,
                                        VL_REGINFO *registration)
{
  VL_ERROR_CODE status = parse_name(conn, name, registration);
  if (status != 0)
    return status;
  definitions::fold_name(conn, registration->owner, sizeof registration->owner);
  definitions::fold_name(conn, registration->table_name, sizeof registration->table_name);
  return SM_registration_find(conn->sm_server, registration->database, registration->owner,
                              registration->table_name, registration);
}
