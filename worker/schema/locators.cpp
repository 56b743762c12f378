// Geocoding locators: made, altered and removed inside the update
// transaction (rolled back on any failure), read and listed; the tables
// attached to them are table_locators.cpp.
#include "schema/locators.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/where_clause.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "vlm_dbinstance.h"
#include "vlm_dblocators.h"
#include "vlm_dbtrans.h"
#include "vlm_record_checks.h"
#include "vlm_smserver.h"

namespace
{

constexpr VL_ERROR_CODE kFailed = -1;
constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kInsufficientPermissions = -25;
constexpr VL_ERROR_CODE kBadArgument = -66;
constexpr int32_t kLocatorFlag = 0x100;
constexpr int32_t kNameWidth = 32;
constexpr int32_t kValueWidth = 255;

VL_ERROR_CODE failed(Server_Connection *conn, VL_ERROR_CODE status)
{
  schema_copy_dbms_error(conn);
  if (conn->error.vlm_error == 0)
    conn->error.vlm_error = status;
  return status;
}

VL_ERROR_CODE open_update(Server_Connection *conn)
{
  if (conn->in_user_transaction)
    return 0;
  const VL_ERROR_CODE status = DB_trans_updt_start(conn->dbms);
  return status == 0 ? 0 : failed(conn, status);
}

void roll_back(Server_Connection *conn)
{
  if (!conn->in_user_transaction)
    DB_trans_updt_rollback(conn->dbms);
}

VL_ERROR_CODE commit(Server_Connection *conn)
{
  if (conn->in_user_transaction)
    return 0;
  const VL_ERROR_CODE status = DB_trans_updt_commit(conn->dbms);
  if (status != 0) {
    failed(conn, status);
    roll_back(conn);
  }
  return status;
}

// The properties with fresh record ids from the per-process cache, in
// arrays of their own for the DBMS layer.
struct Properties {
  int32_t *ids = nullptr;
  char **names = nullptr;
  char **values = nullptr;
  ~Properties()
  {
    std::free(ids);
    std::free(names);
    std::free(values);
  }
  VL_ERROR_CODE take(Server_Connection *conn, const VL_LOCATORINFO &locator)
  {
    const int32_t count = locator.num_properties;
    if (count < 0 || (count > 0 && (!locator.property_names || !locator.property_values)))
      return kBadArgument;
    if (count == 0)
      return 0;
    ids = static_cast<int32_t *>(std::calloc(static_cast<size_t>(count), sizeof *ids));
    if (!ids)
      return kNoMemory;
    for (char ***array : {&names, &values}) {
      const VL_ERROR_CODE status =
          VLS_allocate_string_array(array, count, array == &names ? kNameWidth : kValueWidth);
      if (status != 0)
        return status == kFailed ? kNoMemory : status;
    }
    for (int32_t i = 0; i < count; ++i) {
      const int32_t id = static_cast<int32_t>(SM_shared_info(conn->sm_server, SM_INFO_NEXT_METADATA_ID));
      if (id < 1)
        return kFailed;
      ids[i] = id;
      std::snprintf(names[i], kNameWidth, "%s",
                    locator.property_names[i] ? locator.property_names[i] : "");
      std::snprintf(values[i], kValueWidth, "%s",
                    locator.property_values[i] ? locator.property_values[i] : "");
    }
    return 0;
  }
};

using Writer = VL_ERROR_CODE (*)(DB_INSTANCE *, const VL_LOCATORINFO *, const int32_t *,
                                 const char *const *, const char *const *);

VL_ERROR_CODE write(Server_Connection *conn, const VL_LOCATORINFO &locator, Writer writer)
{
  Properties properties;
  if (VL_ERROR_CODE status = properties.take(conn, locator); status != 0) {
    roll_back(conn);
    return status;
  }
  const VL_ERROR_CODE status = writer(conn->dbms, &locator, properties.ids, properties.names,
                                      properties.values);
  if (status != 0) {
    failed(conn, status);
    roll_back(conn);
    return status;
  }
  return commit(conn);
}

// 0 when the current user owns the locator or is the administrator.
VL_ERROR_CODE check_locator_owner(Server_Connection *conn, int32_t id)
{
  VL_LOCATORINFO stored{};
  VL_ERROR_CODE status = DB_locator_get_info_by_id(conn->dbms, id, &stored);
  std::free(stored.property_names);
  std::free(stored.property_values);
  if (status != 0)
    return failed(conn, status);
  char user[SV_NAME_SIZE] = "";
  if ((status = DB_instance_get_current_user(conn->dbms, user)) != 0)
    return failed(conn, status);
  if (strcasecmp(user, stored.owner) == 0 || DB_instance_user_is_vlm_admin(conn->dbms, user))
    return 0;
  return kInsufficientPermissions;
}

// The locator flag of a table whose last locator went is cleared.
VL_ERROR_CODE clear_locator_flag(Server_Connection *conn, int32_t registration_id)
{
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = registration_get_by_id(conn->registry, registration_id, &registration))
    return status;
  if (!(registration.flags & kLocatorFlag))
    return 0;
  registration.flags &= ~kLocatorFlag;
  return Hub_Registry_Update_Def(conn, &registration);
}

} // namespace

extern "C" {

VL_ERROR_CODE locator_create(Server_Connection *conn, VL_LOCATORINFO *locator)
{
  if (VL_ERROR_CODE status = open_update(conn); status != 0)
    return status;
  char user[SV_NAME_SIZE] = "";
  if (VL_ERROR_CODE status = DB_instance_get_current_user(conn->dbms, user)) {
    roll_back(conn);
    return failed(conn, status);
  }
  std::snprintf(locator->owner, sizeof locator->owner, "%s", user);
  locator->locator_id =
      static_cast<int32_t>(SM_shared_info(conn->sm_server, SM_INFO_NEXT_LOCATOR_ID));
  if (locator->locator_id < 1) {
    roll_back(conn);
    return kFailed;
  }
  return write(conn, *locator, DB_sp_vlmlocators_def_insert);
}

VL_ERROR_CODE locator_alter(Server_Connection *conn, VL_LOCATORINFO *locator)
{
  if (locator->locator_id < 1)
    return kFailed;
  if (VL_ERROR_CODE status = check_locator_owner(conn, locator->locator_id); status != 0)
    return status;
  if (VL_ERROR_CODE status = open_update(conn); status != 0)
    return status;
  return write(conn, *locator, DB_sp_vlmlocators_def_update);
}

VL_ERROR_CODE locator_remove(Server_Connection *conn, int32_t id)
{
  if (VL_ERROR_CODE status = check_locator_owner(conn, id); status != 0)
    return status;
  if (VL_ERROR_CODE status = open_update(conn); status != 0)
    return status;
  int32_t *registrations = nullptr;
  int32_t count = 0;
  VL_ERROR_CODE status = DB_sp_vlmlocators_def_delete(conn->dbms, id, &registrations, &count);
  if (status != 0) {
    failed(conn, status);
    roll_back(conn);
    std::free(registrations);
    return status;
  }
  for (int32_t i = 0; i < count && status == 0; ++i)
    status = clear_locator_flag(conn, registrations[i]);
  std::free(registrations);
  if (status != 0) {
    failed(conn, status);
    roll_back(conn);
    return status;
  }
  return commit(conn);
}

VL_ERROR_CODE locator_get_info(Server_Connection *conn, const char *name, VL_LOCATORINFO *locator)
{
  const VL_ERROR_CODE status = DB_locator_get_info(conn->dbms, name, locator);
  return status == 0 ? 0 : failed(conn, status);
}

VL_ERROR_CODE locator_get_info_by_id(Server_Connection *conn, int32_t id, VL_LOCATORINFO *locator)
{
  const VL_ERROR_CODE status = DB_locator_get_info_by_id(conn->dbms, id, locator);
  return status == 0 ? 0 : failed(conn, status);
}

VL_ERROR_CODE locator_get_info_list(Server_Connection *conn, const char *where,
                                    VL_LOCATORINFO **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  if (!db_is_one_clause(where ? where : ""))
    return kBadArgument;
  const VL_ERROR_CODE status = DB_locator_get_info_list(conn->dbms, where, list, count);
  return status == 0 ? 0 : failed(conn, status);
}

void locator_free_list(int32_t count, VL_LOCATORINFO *list)
{
  for (int32_t i = 0; list && i < count; ++i) {
    std::free(list[i].property_names);
    std::free(list[i].property_values);
  }
  std::free(list);
}

} // extern "C"
