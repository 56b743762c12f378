// Grants of a layer's business, feature and grid index tables together.
#include <string>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "layers/ddl/business_table.h"
#include "layers/ddl/table_grant.h"
#include "layers/ddl/table_revoke.h"
#include "layers/permission_statement.h"
#include "vlm_dbtables.h"

namespace
{

constexpr int32_t kWrites = DB_PRIVILEGE_UPDATE | DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE;
constexpr int32_t kGrantToOneself = 1749;
constexpr int32_t kAutoRegistered = 0x20;

std::string business_table(const VL_LAYERINFO *layer)
{
  return std::string(layer->owner) + "." + layer->table;
}

bool shapes_in_business_table(const VL_LAYERINFO *layer)
{
  return db_layer_storage_kind_of(layer->eflags) == DB_LAYER_STORAGE_SDO;
}

// The feature table and the grid index table.
void layer_tables(DB_INSTANCE *instance, const VL_LAYERINFO *layer, char (*names)[DB_QUALIFIED_NAME_SIZE])
{
  db_get_feature_table_name(layer, names[0], 1);
  db_make_spix_table_name(instance, layer->layer_id, names[1]);
}

} // namespace

int32_t DB_layer_grant_vlm_privileges(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                      int32_t grant)
{
  const std::string table = business_table(layer);
  if (!db_is_grant_object_name(table.c_str()))
    return -66;
  const std::string sql = grant == 1 ? "GRANT SELECT ON " + table + " TO " + DB_SYSTEM_OWNER
                                     : "REVOKE SELECT ON " + table + " FROM " + DB_SYSTEM_OWNER;
  const int32_t ora = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_COMMIT);
  if (ora == 0 || ora == kGrantToOneself)
    return 0;
  VLS_print_vlmerr(instance->log, 0, "DB_grant_vlm_privileges Execute Immedediate error (%d).\n",
                   ora);
  if (ora == 942)
    return -37;
  if (layer->eflags & kAutoRegistered)
    return 0;
  instance->error.vlm_error = -51;
  instance->error.ext_error = ora;
  return -51;
}

int32_t DB_layer_grant_access(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                              int32_t privileges, int32_t grant_option, const char *user)
{
  if (!user || !db_is_grantee_name(user))
    return -66;
  int32_t p = privileges;
  if (p & kWrites)
    p |= DB_PRIVILEGE_SELECT;
  const std::string table = business_table(layer);
  if (int32_t status = db_table_grant_access(instance, table.c_str(), p, grant_option, user);
      status != 0) {
    return status;
  }
  if (p & DB_PRIVILEGE_UPDATE)
    p |= DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE;
  if (shapes_in_business_table(layer))
    return 0;
  char names[2][DB_QUALIFIED_NAME_SIZE];
  layer_tables(instance, layer, names);
  for (const char *name : names)
    if (int32_t status = db_table_grant_access(instance, name, p, grant_option, user);
        status != 0) {
      return status;
    }
  return 0;
}

int32_t db_layer_revoke_access(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                               int32_t privileges, const char *user, int32_t held)
{
  int32_t p = privileges;
  if ((p & DB_PRIVILEGE_SELECT) && (held & kWrites & ~p))
    p &= ~DB_PRIVILEGE_SELECT;
  if (p == 0)
    return 0;
  const std::string table = business_table(layer);
  if (int32_t status = db_table_revoke_access(instance, table.c_str(), p, user); status != 0)
    return status;
  if (shapes_in_business_table(layer))
    return 0;
  if (p & DB_PRIVILEGE_UPDATE) {
    // The feature tables' INSERT and DELETE served the update.
    if (!(held & DB_PRIVILEGE_INSERT))
      p |= DB_PRIVILEGE_INSERT;
    if (!(held & DB_PRIVILEGE_DELETE))
      p |= DB_PRIVILEGE_DELETE;
  } else if (held & DB_PRIVILEGE_UPDATE) {
    p &= ~(DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE);
  }
  if (p == 0)
    return 0;
  char names[2][DB_QUALIFIED_NAME_SIZE];
  layer_tables(instance, layer, names);
  for (const char *name : names)
    if (int32_t status = db_table_revoke_access(instance, name, p, user); status != 0)
      return status;
  return 0;
}

int32_t DB_layer_revoke_access(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                               int32_t privileges, const char *user)
{
  if (!user || !db_is_grantee_name(user))
    return -66;
  int32_t held = 0;
  const std::string table = business_table(layer);
  if (int32_t status = db_table_get_granted_permissions(instance, user, table.c_str(), &held);
      status != 0) {
    return status;
  }
  return db_layer_revoke_access(instance, layer, privileges, user, held);
}
