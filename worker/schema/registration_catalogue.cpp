// Registrations created, altered and deleted by their clients. What needs
// the versioned storage's table work (row-id columns added, the adds and
// deletes tables, row-lock tables, the table check, dependent tables and
// the single-version copy) answers -83 before anything is written.
#include "schema/registration_catalogue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "schema/connection_services.h"
#include "schema/definitions/definition_writes.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/registration_names.h"
#include "schema/schema_errors.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_smserver.h"

namespace
{

constexpr VL_ERROR_CODE kNotImplemented = -83;
constexpr VL_ERROR_CODE kInsufficientPermissions = -25;
constexpr VL_ERROR_CODE kOwnerOnly = -96;
constexpr VL_ERROR_CODE kAlreadyRegistered = -218;
constexpr VL_ERROR_CODE kNotRegistered = -220;
constexpr VL_ERROR_CODE kHasDependentObjects = -222;
constexpr VL_ERROR_CODE kNeedsSystemRowids = -169;
constexpr VL_ERROR_CODE kRowidColumnChanged = -326;
constexpr VL_ERROR_CODE kNotOnView = -251;
constexpr VL_ERROR_CODE kInteriorEditsNeedVersioning = -178;
constexpr VL_ERROR_CODE kSdoRowidColumnChanged = -323;

constexpr int32_t kSchemaRestriction = 0x200;
constexpr int32_t kRowidColumn = 0x1;
constexpr int32_t kSystemRowids = 0x2;
constexpr int32_t kLayer = 0x4;
constexpr int32_t kMultiversion = 0x8;
constexpr int32_t kRowLocks = 0x20;
constexpr int32_t kView = 0x80;
constexpr int32_t kInteriorEdits = 0x8000;
// Layer, multiversion, 0x10, row locks and XML: objects hanging on the table.
constexpr int32_t kDependentObjects = 0x203c;
constexpr int32_t kSdoStorage = 0x8000000;

template <size_t N> void copy_field(char (&to)[N], const char *from)
{
  std::snprintf(to, N, "%s", from);
}

bool versioning_without_system_rowids(int32_t flags)
{
  return (flags & (kMultiversion | kRowLocks)) && !(flags & kSystemRowids);
}

// The owner and administrator checks of an alteration, then the
// application restriction.
VL_ERROR_CODE check_alter_rights(Server_Connection *conn, const VL_REGINFO &current,
                                 const VL_REGINFO &wanted)
{
  char user[SV_NAME_SIZE] = "";
  DB_instance_get_current_user(conn->dbms, user);
  const bool owner = std::strcmp(user, current.owner) == 0;
  if (!owner && !schema_user_is_admin(conn))
    return kInsufficientPermissions;
  if ((current.flags & kMultiversion) && !(wanted.flags & kMultiversion) && !owner)
    return kOwnerOnly;
  return operation_restricted(conn, &current, kSchemaRestriction);
}

// -323 when a layer stored as an Oracle Spatial column on system row ids
// would get another row-id column.
VL_ERROR_CODE check_layer_rowid(Server_Connection *conn, const VL_REGINFO &current,
                                const VL_REGINFO &wanted)
{
  if (!(current.flags & kLayer))
    return 0;
  char name[DB_QUALIFIED_NAME_SIZE] = "";
  DB_table_make_name(current.owner, current.table_name, name);
  VL_LAYERINFO *layer = nullptr;
  const VL_ERROR_CODE status =
      DB_layer_get_info_by_table_name(conn->dbms, nullptr, name, nullptr, current.owner, &layer);
  if (status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  const bool sdo = (layer->eflags & kSdoStorage) != 0;
  if (sdo && (current.flags & kSystemRowids) &&
      strcasecmp(wanted.rowid_column, current.rowid_column) != 0)
    return kSdoRowidColumnChanged;
  return 0;
}

// The record written: the current one with what may change taken over.
VL_REGINFO altered(const VL_REGINFO &current, const VL_REGINFO &wanted)
{
  VL_REGINFO update = current;
  update.flags = wanted.flags | (current.flags & kLayer);
  copy_field(update.rowid_column, (wanted.flags & kRowidColumn) ? wanted.rowid_column : "");
  copy_field(update.description, wanted.description);
  update.minimum_id = wanted.minimum_id;
  if (wanted.config_keyword[0] != '\0')
    copy_field(update.config_keyword, wanted.config_keyword);
  return update;
}

VL_ERROR_CODE check_new_flags(const VL_REGINFO &current, const VL_REGINFO &update)
{
  if (versioning_without_system_rowids(update.flags))
    return kNeedsSystemRowids;
  if ((current.flags & kMultiversion) && (update.flags & kMultiversion) &&
      strcasecmp(current.rowid_column, update.rowid_column) != 0)
    return kRowidColumnChanged;
  const bool view = (current.flags & kView) != 0;
  if ((update.flags & kMultiversion) && view && !(current.flags & kMultiversion))
    return kNotOnView;
  if (view && ((current.flags ^ update.flags) & kSystemRowids))
    return kNotOnView;
  if ((update.flags & kInteriorEdits) && !(update.flags & kMultiversion))
    return kInteriorEditsNeedVersioning;
  return 0;
}

// Changes whose table work belongs to the versioned storage: a row-id
// column added or checked, versioning, row locks or interior edits
// switched.
bool needs_table_work(Server_Connection *conn, const VL_REGINFO &current, const VL_REGINFO &update)
{
  char column[sizeof update.rowid_column] = "";
  copy_field(column, update.rowid_column);
  definitions::fold_name(conn, column, sizeof column);
  const bool same_column = std::strcmp(column, current.rowid_column) == 0;
  if ((update.flags & kSystemRowids) && !((current.flags & kSystemRowids) && same_column))
    return true;
  if ((update.flags & kRowidColumn) && !((current.flags & kRowidColumn) && same_column))
    return true;
  const int32_t switched = current.flags ^ update.flags;
  return (switched & (kMultiversion | kRowLocks)) ||
         ((switched & kInteriorEdits) && (update.flags & kInteriorEdits));
}

} // namespace

extern "C" {

VL_ERROR_CODE registration_alter(Registration_Cache *cache, VL_REGINFO *registration)
{
  Server_Connection *conn = cache->conn;
  VL_REGINFO current{};
  VL_ERROR_CODE status = registration_get_by_id(cache, registration->reg_id, &current);
  if (status != 0)
    return status;
  if ((status = check_alter_rights(conn, current, *registration)) != 0)
    return status;
  if ((status = check_layer_rowid(conn, current, *registration)) != 0)
    return status;
  VL_REGINFO update = altered(current, *registration);
  if ((status = check_new_flags(current, update)) != 0)
    return status;
  if (needs_table_work(conn, current, update))
    return kNotImplemented;
  definitions::fold_name(conn, update.rowid_column, sizeof update.rowid_column);
  if ((current.flags & kSystemRowids) && !(update.flags & kSystemRowids) &&
      (status = SM_shared_registration_clear(conn->sm_server, current.reg_id)) != 0)
    return status;
  if ((status = Hub_Registry_Update_Def(conn, &update)) != 0)
    return status;
  if ((update.flags & kSystemRowids) && update.minimum_id > current.minimum_id) {
    Registry_Restart_Context context{conn, 0, 0};
    status = SM_shared_registration_operate(conn->sm_server, update.reg_id,
                                            registration_rowid_restart_value, &context);
    if (status != 0)
      return status;
    if (Registration_Cache_Entry *entry = registry_entry_find(cache, update.reg_id))
      entry->rowids_initialised = 1;
  }
  return 0;
}

VL_ERROR_CODE registration_create(Registration_Cache *cache, VL_REGINFO *registration)
{
  Server_Connection *conn = cache->conn;
  VL_REGINFO names = *registration;
  VL_ERROR_CODE status = registration_parse_own_name(conn, registration->table_name, &names);
  if (status != 0)
    return status;
  VL_REGINFO found{};
  status =
      SM_registration_find(conn->sm_server, names.database, names.owner, names.table_name, &found);
  if (status == 0)
    return kAlreadyRegistered;
  if (status != kNotRegistered)
    return status;
  if (versioning_without_system_rowids(registration->flags))
    return kNeedsSystemRowids;
  // The table and row-id column check comes with the versioned storage.
  return kNotImplemented;
}

VL_ERROR_CODE registration_delete(Registration_Cache *cache, const char *table)
{
  Server_Connection *conn = cache->conn;
  VL_REGINFO registration{};
  VL_ERROR_CODE status = registration_parse_own_name(conn, table, &registration);
  if (status != 0)
    return status;
  status = SM_registration_find(conn->sm_server, registration.database, registration.owner,
                                registration.table_name, &registration);
  if (status != 0)
    return status;
  if (registration.flags & kDependentObjects)
    return kHasDependentObjects;
  if ((status = operation_restricted(conn, &registration, kSchemaRestriction)) != 0)
    return status;
  if ((status = SM_shared_registration_clear(conn->sm_server, registration.reg_id)) != 0)
    return status;
  if ((status = Hub_Registry_Delete_Def(conn, registration.reg_id)) != 0)
    return status;
  registry_entry_remove(cache, registration.reg_id);
  return 0;
}

VL_ERROR_CODE registration_get_dependent_tables(Registration_Cache *, const char *, char ***names,
                                                int32_t *count)
{
  // The listing of a table's dependent tables comes with the versioned storage.
  *names = nullptr;
  *count = 0;
  return kNotImplemented;
}

void registration_free_dependent_tables(char **names, int32_t count)
{
  for (int32_t i = 0; names && i < count; ++i)
    std::free(names[i]);
  std::free(names);
}

VL_ERROR_CODE registration_make_single_version(Registration_Cache *, const char *, VL_REGINFO *)
{
  // Copying a version's edits into the business table comes with the
  // versioned storage.
  return kNotImplemented;
}

} // extern "C"
