// Privileges on business tables granted and revoked; a registered table's
// layer and raster column tables follow the business table, and every
// connection reads the privileges again.
#include <cstdio>
#include <cstdlib>

#include "layers/ddl/business_table.h"
#include "schema/registry.h"
#include "schema/tables.h"
#include "schema/tables/registered_changes.h"
#include "schema/tables/table_steps.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbraster_grants.h"
#include "vlm_dbregistered_tables.h"
#include "vlm_dbtables.h"
#include "versions/row_locks.h"
#include "vlm_dbstream.h"
#include "vlm_smserver.h"

namespace
{

using namespace tables;

constexpr int32_t kGrantable = DB_PRIVILEGE_SELECT | DB_PRIVILEGE_UPDATE | DB_PRIVILEGE_INSERT |
                               DB_PRIVILEGE_DELETE;
constexpr int32_t kWritePrivileges = DB_PRIVILEGE_UPDATE | DB_PRIVILEGE_INSERT |
                                     DB_PRIVILEGE_DELETE;
constexpr int32_t kRowLockRemoval = 8;

// Privilege bits other than the four a table has are refused.
bool valid_mask(int32_t mask)
{
  return mask != 0 && (mask & ~kGrantable) == 0;
}

struct Grant {
  int32_t mask;
  int32_t grant_option;
  const char *grantee;
  bool revoke;
};

VL_ERROR_CODE on_table(Server_Connection *conn, const char *table, const Grant &grant)
{
  const VL_ERROR_CODE status =
      grant.revoke ? DB_table_revoke_access(conn->dbms, table, grant.mask, grant.grantee)
                   : DB_table_grant_access(conn->dbms, table, grant.mask, grant.grant_option,
                                           grant.grantee);
  return status == 0 ? 0 : failed(conn, status);
}

// The layer's feature tables and the raster column's tables with the
// business table, then the caches told.
VL_ERROR_CODE on_registered_table(Server_Connection *conn, const char *table,
                                  const VL_REGINFO &registration, const Grant &grant)
{
  char qualified[DB_QUALIFIED_NAME_SIZE] = "";
  DB_table_make_name(registration.owner, registration.table_name, qualified);
  // A versioned or row-locked table's own tables, and the document and
  // index tables of its XML columns, follow its privileges.
  if (registration.flags & (kFlagMultiversion | kFlagRowLocks | kFlagXml)) {
    const VL_ERROR_CODE status =
        grant.revoke ? DB_registered_table_revoke_access(conn->dbms, &registration, grant.mask,
                                                         grant.grantee)
                     : DB_registered_table_grant_access(conn->dbms, &registration, grant.mask,
                                                        grant.grantee, grant.grant_option);
    if (status != 0)
      return failed(conn, status);
    if (registration.flags & kFlagLayer) {
      VL_LAYERINFO *layer = nullptr;
      if (DB_layer_get_info_by_table_name(conn->dbms, nullptr, qualified, nullptr,
                                          conn->user_name, &layer) == 0 &&
          layer)
        SM_layer_touch(conn->sm_server, layer->layer_id);
    }
    if (registration.flags & kFlagRaster)
      SM_rastercolumn_touch(conn->sm_server);
    return registration_touch(conn->registry, registration.reg_id);
  }
  VL_LAYERINFO *layer = nullptr;
  if (registration.flags & kFlagLayer) {
    if (VL_ERROR_CODE status = DB_layer_get_info_by_table_name(conn->dbms, nullptr, qualified,
                                                               nullptr, conn->user_name, &layer);
        status != 0 || !layer)
      return failed(conn, status != 0 ? status : -20);
  }
  VL_RASCOLINFO raster{};
  if (registration.flags & kFlagRaster) {
    if (VL_ERROR_CODE status = DB_rastercolumn_get_info_by_name(conn->dbms, nullptr, qualified,
                                                                nullptr, conn->user_name, &raster))
      return failed(conn, status);
  }
  // Each call covers the business table as well.
  if (!layer && !(registration.flags & kFlagRaster)) {
    if (VL_ERROR_CODE status = on_table(conn, table, grant); status != 0)
      return status;
  }
  if (layer) {
    const VL_ERROR_CODE status =
        grant.revoke ? DB_layer_revoke_access(conn->dbms, layer, grant.mask, grant.grantee)
                     : DB_layer_grant_access(conn->dbms, layer, grant.mask, grant.grant_option,
                                             grant.grantee);
    if (status != 0)
      return failed(conn, status);
  }
  if (registration.flags & kFlagRaster) {
    const VL_ERROR_CODE status =
        grant.revoke
            ? DB_rastercolumn_revoke_access(conn->dbms, &raster, grant.mask, grant.grantee)
            : DB_rastercolumn_grant_access(conn->dbms, &raster, grant.mask, grant.grant_option,
                                           grant.grantee);
    if (status != 0)
      return failed(conn, status);
  }
  if (layer)
    SM_layer_touch(conn->sm_server, layer->layer_id);
  if (registration.flags & kFlagRaster)
    SM_rastercolumn_touch(conn->sm_server);
  return registration_touch(conn->registry, registration.reg_id);
}

// Every row lock the user holds on the registration's table.
VL_ERROR_CODE remove_row_locks(Server_Connection *conn, const VL_REGINFO &registration,
                               const char *user)
{
  char name[32];
  std::snprintf(name, sizeof name, "%d_%d", conn->vlm_id, conn->next_stream_id);
  DB_STREAM *stream = nullptr;
  VL_ERROR_CODE status =
      DB_stream_init(&stream, conn->dbms, conn->user_name, name, conn->stream_spec);
  if (status == 0)
    status = DB_row_lock_init(stream, &registration, 0, 0, 0, kRowLockRemoval);
  if (status == 0)
    status = DB_row_lock_remove_by_query(stream, user, -1, nullptr, nullptr, nullptr, nullptr);
  if (status == 0)
    status = commit_unless_user_transaction(conn);
  if (stream) {
    if (status != 0)
      conn->error = DB_stream_get_xerr(stream);
    DB_stream_free(stream);
    std::free(stream);
  }
  return status == VLS_NO_MEMORY_INTERNAL ? -12 : status;
}

} // namespace

extern "C" {

VL_ERROR_CODE table_grant_access(Server_Connection *conn, const char *table, int32_t privilege,
                                 int32_t grant_option, const char *user)
{
  if (!valid_mask(privilege))
    return kBadArgument;
  const Grant grant{privilege, grant_option, user, false};
  return change_table(conn, table, {.refuse_views = false, .take_lock = false},
                      [&](const VL_REGINFO &registration, bool registered) {
                        return registered ? on_registered_table(conn, table, registration, grant)
                                          : on_table(conn, table, grant);
                      });
}

VL_ERROR_CODE table_revoke_access(Server_Connection *conn, const char *table, int32_t privilege,
                                  const char *user)
{
  if (!valid_mask(privilege))
    return kBadArgument;
  const Grant grant{privilege, 0, user, true};
  return change_table(conn, table, {.refuse_views = false},
                      [&](const VL_REGINFO &registration, bool registered) {
                        if (!registered)
                          return on_table(conn, table, grant);
                        const VL_ERROR_CODE status =
                            on_registered_table(conn, table, registration, grant);
                        if (status != 0 || !(registration.flags & kFlagRowLocks) ||
                            !(registration.privileges & kWritePrivileges) ||
                            (privilege & kWritePrivileges))
                          return status;
                        return remove_row_locks(conn, registration, user);
                      });
}

} // extern "C"
