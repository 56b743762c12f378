// Privileges of a user on every table of a registration.
#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "layers/ddl/business_table.h"
#include "layers/ddl/table_grant.h"
#include "layers/ddl/table_revoke.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbraster_grants.h"
#include "vlm_dbregistered_tables.h"
#include "vlm_dbtables.h"
#include "xml/maintenance/xml_grants.h"

namespace
{

constexpr int32_t all_privileges = 0x1e;
constexpr int32_t write_privileges = 0x1c;

bool names_ok(const VL_REGINFO *registration, const char *user)
{
  return user && (std::strcmp(user, "PUBLIC") == 0 || db_is_plain_identifier(user, 32)) &&
         db_is_plain_identifier(registration->owner, DB_OWNER_NAME_SIZE) &&
         db_is_plain_identifier(registration->table_name, DB_TABLE_NAME_SIZE);
}

int32_t registration_layer(DB_INSTANCE *instance, const VL_REGINFO *registration,
                           VL_LAYERINFO **layer)
{
  return DB_layer_get_info_by_table_name(instance, nullptr, registration->table_name, nullptr,
                                         registration->owner, layer);
}

int32_t registration_raster(DB_INSTANCE *instance, const VL_REGINFO *registration,
                            VL_RASCOLINFO *raster)
{
  return DB_rastercolumn_get_info_by_name(instance, nullptr, registration->table_name, nullptr,
                                          registration->owner, raster);
}

} // namespace

extern "C" VL_ERROR_CODE DB_registered_table_grant_access(DB_INSTANCE *instance,
                                                          const VL_REGINFO *registration,
                                                          int32_t mask, const char *user,
                                                          int32_t grant_option)
{
  if (!names_ok(registration, user))
    return -66;
  const int32_t flags = registration->flags;
  int32_t status = 0;
  if (flags & VL_REG_LAYER) {
    VL_LAYERINFO *layer = nullptr;
    status = registration_layer(instance, registration, &layer);
    if (status == 0)
      status = DB_layer_grant_access(instance, layer, mask, grant_option, user);
  }
  if (status == 0 && (flags & VL_REG_RASTER)) {
    VL_RASCOLINFO raster{};
    status = registration_raster(instance, registration, &raster);
    if (status == 0)
      status = DB_rastercolumn_grant_access(instance, &raster, mask, grant_option, user);
  }
  if (status == 0 && (flags & VL_REG_XML))
    status = db_xml_grant_access(instance, registration, mask, user, grant_option);
  if (status == 0 && (flags & (VL_REG_LAYER | VL_REG_RASTER | VL_REG_XML)) == 0) {
    char table[DB_QUALIFIED_NAME_SIZE];
    DB_table_make_name(registration->owner, registration->table_name, table);
    status = DB_table_grant_access(instance, table, mask, grant_option, user);
  }
  if (status == 0 && (flags & VL_REG_MULTIVERSION)) {
    const int32_t versioned = (mask & write_privileges) ? all_privileges : mask;
    char adds[DB_QUALIFIED_NAME_SIZE], deletes[DB_QUALIFIED_NAME_SIZE];
    db_make_adds_table_name(registration->reg_id, nullptr, adds);
    db_make_deletes_table_name(registration->reg_id, nullptr, deletes);
    status = db_table_grant_access(instance, adds, versioned, grant_option, user);
    if (status == 0)
      status = db_table_grant_access(instance, deletes, versioned, grant_option, user);
  }
  if (status == 0 && (flags & VL_REG_ROW_LOCKS)) {
    // Exactly the caller's mask: a right on the business table is not
    // widened on the lock table.
    char locks[DB_QUALIFIED_NAME_SIZE];
    db_make_lock_table_name(registration->reg_id, nullptr, locks);
    status = db_table_grant_access(instance, locks, mask, grant_option, user);
  }
  return status;
}

extern "C" VL_ERROR_CODE DB_registered_table_revoke_access(DB_INSTANCE *instance,
                                                           const VL_REGINFO *registration,
                                                           int32_t mask, const char *user)
{
  if (!names_ok(registration, user))
    return -66;
  const int32_t flags = registration->flags;
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, table);
  int32_t held = 0;
  int32_t status = db_table_get_granted_permissions(instance, user, table, &held);
  if (status == 0 && (flags & VL_REG_LAYER)) {
    VL_LAYERINFO *layer = nullptr;
    status = registration_layer(instance, registration, &layer);
    if (status == 0)
      status = db_layer_revoke_access(instance, layer, mask, user, held);
  }
  if (status == 0 && (flags & VL_REG_RASTER)) {
    VL_RASCOLINFO raster{};
    status = registration_raster(instance, registration, &raster);
    if (status == 0)
      status = DB_rastercolumn_revoke_access(instance, &raster, mask, user);
  }
  if (status == 0 && (flags & VL_REG_XML))
    status = db_xml_revoke_access(instance, registration, mask, user, held);
  if (status == 0 && (flags & (VL_REG_LAYER | VL_REG_RASTER | VL_REG_XML)) == 0)
    status = DB_table_revoke_access(instance, table, mask, user);
  if (status == 0 && (flags & VL_REG_MULTIVERSION)) {
    const bool last_write = ((held & ~mask) & write_privileges) == 0;
    const int32_t versioned = last_write ? (mask | write_privileges) : (mask & ~all_privileges);
    if (versioned != 0) {
      char adds[DB_QUALIFIED_NAME_SIZE], deletes[DB_QUALIFIED_NAME_SIZE];
      db_make_adds_table_name(registration->reg_id, registration->owner, adds);
      db_make_deletes_table_name(registration->reg_id, registration->owner, deletes);
      status = DB_table_revoke_access(instance, adds, versioned, user);
      if (status == 0)
        status = DB_table_revoke_access(instance, deletes, versioned, user);
    }
  }
  if (status == 0 && (flags & VL_REG_ROW_LOCKS)) {
    char locks[DB_QUALIFIED_NAME_SIZE];
    db_make_lock_table_name(registration->reg_id, nullptr, locks);
    status = DB_table_revoke_access(instance, locks, mask, user);
  }
  return status;
}
