// The multiversion view of a registered table, made and dropped by the
// table's owner.
#include <strings.h>

#include <cstdio>

#include "schema/registering.h"
#include "schema/registry.h"
#include "schema/tables.h"
#include "schema/tables/table_steps.h"
#include "vlm_dbinstance.h"
#include "vlm_dbversions.h"

namespace
{

using namespace tables;

constexpr VL_ERROR_CODE kNotOwner = -96;
constexpr VL_ERROR_CODE kNotMultiversion = -178;
constexpr VL_ERROR_CODE kViewExists = -238;

// The registration of a multiversioned table.
VL_ERROR_CODE versioned_registration(Server_Connection *conn, const char *table,
                              VL_REGINFO *registration)
{
  if (VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, registration))
    return status;
  if (!(registration->flags & kFlagMultiversion))
    return kNotMultiversion;
  return 0;
}

VL_ERROR_CODE check_owner(Server_Connection *conn, const VL_REGINFO &registration)
{
  char user[SV_NAME_SIZE] = "";
  if (VL_ERROR_CODE status = DB_instance_get_current_user(conn->dbms, user); status != 0)
    return failed(conn, status);
  return strcasecmp(user, registration.owner) == 0 ? 0 : kNotOwner;
}

} // namespace

extern "C" {

VL_ERROR_CODE table_create_imv_view(Server_Connection *conn, const char *table, const char *view)
{
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = versioned_registration(conn, table, &registration); status != 0)
    return status;
  if (registration.imv_view_name[0] != '\0')
    return kViewExists;
  if (VL_ERROR_CODE status = check_owner(conn, registration); status != 0)
    return status;
  std::snprintf(registration.imv_view_name, sizeof registration.imv_view_name, "%s",
                view ? view : "");
  if (VL_ERROR_CODE status = DB_registered_table_create_imv_view(conn->dbms, &registration))
    return failed(conn, status);
  if (VL_ERROR_CODE status = register_imv_view_creation(conn->registry, &registration))
    return failed(conn, status);
  return commit_unless_user_transaction(conn);
}

VL_ERROR_CODE table_delete_imv_view(Server_Connection *conn, const char *table)
{
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = versioned_registration(conn, table, &registration); status != 0)
    return status;
  if (registration.imv_view_name[0] == '\0')
    return kViewMissing;
  if (VL_ERROR_CODE status = check_owner(conn, registration); status != 0)
    return status;
  if (VL_ERROR_CODE status = DB_registered_table_delete_imv_view(conn->dbms, &registration))
    return failed(conn, status);
  registration.imv_view_name[0] = '\0';
  if (VL_ERROR_CODE status = register_imv_view_creation(conn->registry, &registration))
    return failed(conn, status);
  return commit_unless_user_transaction(conn);
}

} // extern "C"
