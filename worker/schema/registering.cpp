// Registrations written as their tables and layers come and go.
#include "schema/registering.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <strings.h>

#include "schema/connection_services.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/schema_errors.h"
#include "vlm_dbmetadata.h"
#include "vlm_dbms.h"
#include "vlm_dbnames.h"
#include "vlm_dbregistration_checks.h"
#include "vlm_dbversions.h"
#include "vlm_smserver.h"
#include "versions/row_locks.h"

namespace
{

constexpr VL_ERROR_CODE kNotRegistered = -220;
constexpr VL_ERROR_CODE kLayerExists = -19;
constexpr VL_ERROR_CODE kNoRegistrationNumber = -221;
constexpr VL_ERROR_CODE kRowidIsSpatialColumn = -129;
constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kTableMissing = -37;
constexpr VL_ERROR_CODE kAlreadyRegistered = -218;
constexpr int32_t kView = 0x80;
constexpr int32_t kSchemaRestriction = 0x200;
constexpr int32_t kHasRowidColumn = 0x1;
constexpr int32_t kMultiversion = 0x8;
constexpr int32_t kSixtyFourBitTable = 0x4000;
constexpr int32_t kSystemRowids = 0x2;
constexpr int32_t kRowLocks = 0x20;

template <size_t N> void copy_field(char (&to)[N], const char *from)
{
  std::snprintf(to, N, "%s", from);
}

// The registration of the layer's table, its names folded as stored.
VL_ERROR_CODE find_registration(Server_Connection *conn, const VL_LAYERINFO &layer,
                                VL_REGINFO *registration)
{
  VL_LAYERINFO names = layer;
  if (!DB_dbms_is_case_sensitive()) {
    VLS_CpgToUpper(names.owner, sizeof names.owner, &conn->code_page);
    VLS_CpgToUpper(names.table, sizeof names.table, &conn->code_page);
  }
  return SM_registration_find(conn->sm_server, names.database, names.owner, names.table,
                              registration);
}

// A fresh record under a new registration number: 0, a negative number's
// status, or -221 when none is left.
VL_ERROR_CODE new_registration(Server_Connection *conn, VL_REGINFO *registration)
{
  const int32_t number = Hub_Registry_Obtain_Number(conn);
  if (number < 0)
    return number;
  if (number == 0)
    return kNoRegistrationNumber;
  *registration = VL_REGINFO{};
  std::memcpy(registration->tag, "ReG", 4);
  registration->reg_id = number;
  registration->registration_date = static_cast<uint32_t>(std::time(nullptr));
  registration->minimum_id = 1;
  return 0;
}

// Writes a new registration, giving its number back when that fails.
VL_ERROR_CODE insert_new(Server_Connection *conn, const VL_REGINFO &registration)
{
  const VL_ERROR_CODE status = Hub_Registry_Insert_Def(conn, &registration);
  if (status != 0)
    Hub_Registry_Release_Number(conn, registration.reg_id);
  return status;
}

// The registration of "[owner.]table", its names folded as stored.
VL_ERROR_CODE find_table_registration(Server_Connection *conn, const char *table,
                                      VL_REGINFO *registration)
{
  VL_REGINFO names{};
  VL_ERROR_CODE status =
      DB_table_parse_name(conn->dbms, table, names.database, names.owner, names.table_name);
  if (status != 0)
    return status;
  if (!DB_dbms_is_case_sensitive()) {
    VLS_CpgToUpper(names.owner, sizeof names.owner, &conn->code_page);
    VLS_CpgToUpper(names.table_name, sizeof names.table_name, &conn->code_page);
  }
  return SM_registration_find(conn->sm_server, names.database, names.owner, names.table_name,
                              registration);
}

// Writes the registration; a versioned table's multiversion view, which
// follows the layer flag, is made again.
VL_ERROR_CODE update_and_rebuild_view(Server_Connection *conn, const VL_REGINFO &registration)
{
  if (VL_ERROR_CODE status = Hub_Registry_Update_Def(conn, &registration); status != 0)
    return status;
  if (!(registration.flags & kMultiversion) || registration.imv_view_name[0] == '\0')
    return 0;
  DB_registered_table_delete_imv_view(conn->dbms, &registration);
  const VL_ERROR_CODE status = DB_registered_table_create_imv_view(conn->dbms, &registration);
  if (status != 0)
    schema_copy_dbms_error(conn);
  return status;
}

} // namespace

extern "C" {

VL_ERROR_CODE register_layer_verify(Registration_Cache *cache, const VL_LAYERINFO *layer,
                                    int32_t *multiversion)
{
  *multiversion = 0;
  VL_REGINFO registration{};
  if (find_registration(cache->conn, *layer, &registration) != 0)
    return 0;
  if (operation_restricted(cache->conn, &registration, kSchemaRestriction) != 0)
    return -289;
  if (!(registration.flags & kHasRowidColumn))
    return 0;
  *multiversion = (registration.flags & kMultiversion) ? 1 : 0;
  return strcasecmp(registration.rowid_column, layer->spatial_column) == 0 ? kRowidIsSpatialColumn
                                                                           : 0;
}

VL_ERROR_CODE register_layer_creation(Registration_Cache *cache, const VL_LAYERINFO *layer)
{
  Server_Connection *conn = cache->conn;
  VL_REGINFO registration{};
  VL_ERROR_CODE status = find_registration(conn, *layer, &registration);
  if (status == kNotRegistered) {
    if ((status = new_registration(conn, &registration)) != 0)
      return status;
    copy_field(registration.database, layer->database);
    copy_field(registration.owner, layer->owner);
    copy_field(registration.table_name, layer->table);
    copy_field(registration.description, layer->description);
    copy_field(registration.config_keyword, layer->layer_config);
    registration.flags = REGISTERING_FLAG_LAYER;
    return insert_new(conn, registration);
  }
  if (status != 0)
    return status;
  if (registration.flags & REGISTERING_FLAG_LAYER)
    return kLayerExists;
  registration.flags |= REGISTERING_FLAG_LAYER;
  if (layer->eflags & REGISTERING_LAYER_64BIT_FLAG)
    registration.flags |= kSixtyFourBitTable;
  if (registration.description[0] == '\0')
    copy_field(registration.description, layer->description);
  return update_and_rebuild_view(conn, registration);
}

VL_ERROR_CODE register_layer_deletion(Registration_Cache *cache, const VL_LAYERINFO *layer)
{
  Server_Connection *conn = cache->conn;
  VL_REGINFO registration{};
  const VL_ERROR_CODE status = find_registration(conn, *layer, &registration);
  if (status == kNotRegistered)
    return 0;
  if (status != 0)
    return status;
  if (!(registration.flags & REGISTERING_FLAG_LAYER))
    return 0;
  registration.flags &= ~REGISTERING_FLAG_LAYER;
  return update_and_rebuild_view(conn, registration);
}

VL_ERROR_CODE register_table_creation(Registration_Cache *cache, const char *table,
                                      const char *keyword)
{
  Server_Connection *conn = cache->conn;
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = new_registration(conn, &registration); status != 0)
    return status;
  VL_ERROR_CODE status = DB_table_parse_name(conn->dbms, table, registration.database,
                                             registration.owner, registration.table_name);
  if (status != 0) {
    Hub_Registry_Release_Number(conn, registration.reg_id);
    return status;
  }
  copy_field(registration.config_keyword, keyword ? keyword : "");
  if ((status = insert_new(conn, registration)) != 0)
    return status;
  if (!registry_entry_find(cache, registration.reg_id) &&
      registry_entry_add(cache, registration.reg_id) != 0) {
    // No registration is left behind that this connection cannot serve.
    Hub_Registry_Delete_Def(conn, registration.reg_id);
    Hub_Registry_Release_Number(conn, registration.reg_id);
    return kNoMemory;
  }
  return 0;
}

VL_ERROR_CODE register_table_deletion(Registration_Cache *cache, const char *table)
{
  Server_Connection *conn = cache->conn;
  VL_REGINFO registration{};
  VL_ERROR_CODE status = find_table_registration(conn, table, &registration);
  if (status == kNotRegistered)
    return 0;
  if (status != 0)
    return status;
  // The versioned storage goes while its registration can still be read;
  // from here the first failure is the result while the steps go on.
  auto keep_first = [&](VL_ERROR_CODE step) {
    if (step != 0 && status == 0) {
      schema_copy_dbms_error(conn);
      status = step;
    }
  };
  if (registration.flags & kMultiversion)
    keep_first(DB_registered_table_multiversion(conn->dbms, &registration, 0));
  if (registration.flags & kRowLocks) {
    const VL_ERROR_CODE dropped = DB_row_lock_table_drop(conn->dbms, &registration);
    keep_first(dropped == kTableMissing ? 0 : dropped);
  }
  const VL_ERROR_CODE storage_status = status;
  if ((status = SM_shared_registration_clear(conn->sm_server, registration.reg_id)) != 0 ||
      (status = Hub_Registry_Delete_Def(conn, registration.reg_id)) != 0 ||
      (status = Hub_Registry_Release_Number(conn, registration.reg_id)) != 0)
    return status;
  status = storage_status;
  // The table's metadata rows, its locator attachments among them; a
  // locator that other tables use stays theirs.
  keep_first(DB_sp_metadata_def_delete_by_where(conn->dbms, &registration, nullptr));
  registry_entry_remove(cache, registration.reg_id);
  return status;
}

VL_ERROR_CODE register_table_truncation(Registration_Cache *cache, const char *table)
{
  Server_Connection *conn = cache->conn;
  VL_REGINFO registration{};
  VL_ERROR_CODE status = find_table_registration(conn, table, &registration);
  if (status == kNotRegistered)
    return 0;
  if (status != 0)
    return status;
  if (((registration.flags & kMultiversion) &&
       (status = DB_registered_table_truncate(conn->dbms, &registration)) != 0) ||
      ((registration.flags & kRowLocks) &&
       (status = DB_row_lock_table_truncate(conn->dbms, &registration)) != 0)) {
    schema_copy_dbms_error(conn);
    return status;
  }
  if (!(registration.flags & kSystemRowids))
    return 0;
  Registry_Restart_Context context{conn, 0, 0};
  return SM_shared_registration_operate(conn->sm_server, registration.reg_id,
                                        registration_rowid_restart_value, &context);
}

VL_ERROR_CODE register_view_creation(Registration_Cache *cache, const char *view, int32_t layer_id,
                                     const char *spatial_column)
{
  Server_Connection *conn = cache->conn;
  VL_REGINFO registration{};
  VL_ERROR_CODE status = find_table_registration(conn, view, &registration);
  if (status == 0)
    return kAlreadyRegistered;
  if (status != kNotRegistered)
    return status;
  VL_REGINFO names{};
  if ((status = DB_table_parse_name(conn->dbms, view, names.database, names.owner,
                                    names.table_name)) != 0)
    return status;
  if (names.database[0] == '\0' &&
      (status = DB_database_get_current(conn->dbms, names.database)) != 0)
    return status;
  if (names.owner[0] == '\0' &&
      (status = DB_instance_get_current_user(conn->dbms, names.owner)) != 0)
    return status;
  if (!DB_dbms_is_case_sensitive()) {
    VLS_CpgToUpper(names.owner, sizeof names.owner, &conn->code_page);
    VLS_CpgToUpper(names.table_name, sizeof names.table_name, &conn->code_page);
  }
  if ((status = DB_registration_verify_table(conn->dbms, &names)) != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  if ((status = new_registration(conn, &registration)) != 0)
    return status;
  copy_field(registration.database, names.database);
  copy_field(registration.owner, names.owner);
  copy_field(registration.table_name, names.table_name);
  copy_field(registration.config_keyword, "DEFAULTS");
  registration.flags = kView;
  if ((status = DB_registration_set_rowid_info(conn->dbms, &registration, layer_id,
                                               spatial_column)) != 0) {
    schema_copy_dbms_error(conn);
    Hub_Registry_Release_Number(conn, registration.reg_id);
    return status;
  }
  return insert_new(conn, registration);
}

VL_ERROR_CODE register_imv_view_creation(Registration_Cache *cache, const VL_REGINFO *registration)
{
  return Hub_Registry_Update_Def(cache->conn, registration);
}

} // extern "C"
