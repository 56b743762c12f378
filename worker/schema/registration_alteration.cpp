// Registrations altered by their clients: the checks, then the table work
// a change of flags asks for (a row-id column, the adds and deletes tables,
// the row-lock table) under the table's exclusive lock, the definition, the
// row-id sequence and the registered columns; and a versioned table made
// single-versioned from one of its versions.
#include "schema/registration_catalogue.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "schema/connection_services.h"
#include "schema/definitions/definition_writes.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/layers.h"
#include "schema/registering.h"
#include "schema/registration_table_lock.h"
#include "schema/schema_errors.h"
#include "schema/tables/table_steps.h"
#include "versions/row_locks.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_dbregistered_tables.h"
#include "vlm_dbregistration_checks.h"
#include "vlm_dbversion_rows.h"
#include "vlm_dbversions.h"
#include "vlm_errlog.h"
#include "vlm_smserver.h"

namespace
{

constexpr VL_ERROR_CODE kInsufficientPermissions = -25;
constexpr VL_ERROR_CODE kOwnerOnly = -96;
constexpr VL_ERROR_CODE kNeedsSystemRowids = -169;
constexpr VL_ERROR_CODE kRowidColumnChanged = -326;
constexpr VL_ERROR_CODE kNotOnView = -251;
constexpr VL_ERROR_CODE kInteriorEditsNeedVersioning = -178;
constexpr VL_ERROR_CODE kSdoRowidColumnChanged = -323;
constexpr VL_ERROR_CODE kDeltaRowsLeft = -408;
constexpr VL_ERROR_CODE kVersionedRowLocks = -34;
constexpr VL_ERROR_CODE kLockConflict = -49;
constexpr VL_ERROR_CODE kLayerLocked = -21;
constexpr VL_ERROR_CODE kNoLock = -48;
constexpr VL_ERROR_CODE kNoColumn = -38;
constexpr VL_ERROR_CODE kInvalidType = -53;

constexpr int32_t kSchemaRestriction = 0x200;
constexpr int32_t kRowidColumn = 0x1;
constexpr int32_t kSystemRowids = 0x2;
constexpr int32_t kLayer = 0x4;
constexpr int32_t kMultiversion = 0x8;
constexpr int32_t kRowLocks = 0x20;
constexpr int32_t kView = 0x80;
constexpr int32_t kInteriorEdits = 0x8000;
constexpr int32_t kSdoStorage = 0x8000000;
constexpr int32_t kExclusiveLayerLock = 1;

template <size_t N> void copy_field(char (&to)[N], const char *from)
{
  std::snprintf(to, N, "%s", from);
}

VL_ERROR_CODE failed(Server_Connection *conn, VL_ERROR_CODE status)
{
  schema_copy_dbms_error(conn);
  return status;
}

// The owner and administrator checks, the owner-only end of versioning,
// then the application restriction.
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
  if (status != 0)
    return failed(conn, status);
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

VL_ERROR_CODE check_new_flags(Server_Connection *conn, const VL_REGINFO &current,
                              const VL_REGINFO &update)
{
  if ((update.flags & (kMultiversion | kRowLocks)) && !(update.flags & kSystemRowids))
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
  if ((update.flags & kInteriorEdits) && !(current.flags & kInteriorEdits)) {
    int32_t has_rows = 0;
    if (VL_ERROR_CODE status = DB_registered_table_has_delta_rows(conn->dbms, &update, &has_rows))
      return failed(conn, status);
    if (has_rows)
      return kDeltaRowsLeft;
  }
  return 0;
}

// The work of one alteration and its undoing: the layer lock, the
// exclusive table lock, the adds and deletes tables made and the row-lock
// table made; the locks go when the object goes.
class Alteration
{
public:
  Alteration(Server_Connection *conn, const VL_REGINFO &current, VL_REGINFO &update)
      : conn_(conn), current_(current), update_(update)
  {
    DB_table_make_name(current.owner, current.table_name, table_);
  }
  Alteration(const Alteration &) = delete;
  Alteration &operator=(const Alteration &) = delete;
  ~Alteration()
  {
    release_locks();
  }

  // The layer lock that row locks on a layer's table hold.
  VL_ERROR_CODE layer_locks()
  {
    if (!(update_.flags & kLayer))
      return 0;
    if ((current_.flags & kRowLocks) && !(update_.flags & kRowLocks)) {
      const VL_ERROR_CODE status = free_lock(conn_, table_, nullptr);
      if (status != 0 && status != kNoLock)
        return status;
    }
    if (!(update_.flags & kRowLocks))
      return 0;
    if (update_.flags & kMultiversion)
      return kVersionedRowLocks;
    if (current_.flags & kRowLocks)
      return 0;
    VL_ERROR_CODE status = lock_layer(conn_, table_, nullptr, kExclusiveLayerLock);
    if (status == kLockConflict)
      status = kLayerLocked;
    if (status == 0)
      layer_locked_ = true;
    return status;
  }

  // A new system row-id column, or a new user one checked. *added is set
  // when a column was added.
  VL_ERROR_CODE rowid_column(const VL_REGINFO &wanted, bool *added)
  {
    *added = false;
    const bool same_column = std::strcmp(update_.rowid_column, current_.rowid_column) == 0;
    if (wanted.flags & kSystemRowids) {
      if ((current_.flags & kSystemRowids) && same_column)
        return 0;
      if (VL_ERROR_CODE status =
              DB_registered_table_add_rowid_column(conn_->dbms, &update_, &rowid_made_))
        return failed(conn_, status);
      *added = true;
      return 0;
    }
    if (!(wanted.flags & kRowidColumn) || ((current_.flags & kRowidColumn) && same_column))
      return 0;
    const VL_ERROR_CODE status = DB_registration_verify_table(conn_->dbms, &update_);
    return status == kNoColumn || status == kInvalidType ? failed(conn_, status) : 0;
  }

  // Versioning switched off or on under the exclusive table lock.
  VL_ERROR_CODE versioning()
  {
    const bool off = (current_.flags & kMultiversion) && !(update_.flags & kMultiversion);
    const bool on = !(current_.flags & kMultiversion) && (update_.flags & kMultiversion);
    if (!off && !on)
      return 0;
    if (VL_ERROR_CODE status = lock_table())
      return status;
    if (off) {
      if (VL_ERROR_CODE status = DB_registered_table_multiversion(conn_->dbms, &current_, 0)) {
        VLS_print_vlmerr(&conn_->error_log, 0,
                         "Warning: encountered error %d while attempting to drop adds and "
                         "deletes\ntables for table %s.\n",
                         status, table_);
        schema_copy_dbms_error(conn_);
      }
      update_.imv_view_name[0] = '\0';
      return 0;
    }
    if (VL_ERROR_CODE status = DB_registered_table_multiversion(conn_->dbms, &update_, 1))
      return failed(conn_, status);
    versioning_made_ = true;
    return 0;
  }

  // The row-lock table dropped or made.
  VL_ERROR_CODE row_locks()
  {
    const bool off = (current_.flags & kRowLocks) && !(update_.flags & kRowLocks);
    const bool on = !(current_.flags & kRowLocks) && (update_.flags & kRowLocks);
    if (off) {
      if (VL_ERROR_CODE status = DB_row_lock_table_drop(conn_->dbms, &update_)) {
        VLS_print_vlmerr(&conn_->error_log, 0,
                         "Warning: encountered error %d while attempting to drop row lock "
                         "table.\n",
                         status);
        schema_copy_dbms_error(conn_);
      }
    } else if (on) {
      if (VL_ERROR_CODE status = DB_row_lock_table_create(conn_->dbms, &update_))
        return failed(conn_, status);
      lock_table_made_ = true;
    }
    row_locks_changed_ = off || on;
    return 0;
  }

  bool row_locks_changed() const
  {
    return row_locks_changed_;
  }

  // Takes back the tables and the row-id column made; the status handed
  // in.
  VL_ERROR_CODE undo(VL_ERROR_CODE status)
  {
    if (lock_table_made_)
      DB_row_lock_table_drop(conn_->dbms, &update_);
    if (versioning_made_)
      DB_registered_table_multiversion(conn_->dbms, &update_, 0);
    DB_registered_table_take_back_rowid_column(conn_->dbms, &update_, &rowid_made_);
    lock_table_made_ = versioning_made_ = false;
    return status;
  }

private:
  VL_ERROR_CODE lock_table()
  {
    if (table_lock_.taken)
      return 0;
    const VL_ERROR_CODE status = registration_lock_table_exclusive(conn_, &current_, &table_lock_);
    if (status != 0)
      conn_->error.vlm_error = status;
    return status;
  }
  void release_locks()
  {
    if (layer_locked_)
      free_lock(conn_, table_, nullptr);
    layer_locked_ = false;
    registration_unlock_table(conn_, &current_, &table_lock_);
  }

  Server_Connection *conn_;
  const VL_REGINFO &current_;
  VL_REGINFO &update_;
  char table_[DB_QUALIFIED_NAME_SIZE] = "";
  Registration_Table_Lock table_lock_{-1, 0};
  bool layer_locked_ = false;
  bool versioning_made_ = false;
  bool lock_table_made_ = false;
  bool row_locks_changed_ = false;
  int32_t rowid_made_ = 0; // DB_ROWID_* of a row-id column made
};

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
  definitions::fold_name(conn, update.rowid_column, sizeof update.rowid_column);
  if ((status = check_new_flags(conn, current, update)) != 0)
    return status;

  Alteration alteration(conn, current, update);
  bool column_added = false;
  if ((status = alteration.layer_locks()) != 0 ||
      (status = alteration.rowid_column(*registration, &column_added)) != 0)
    return status;
  if ((current.flags & kSystemRowids) && !(update.flags & kSystemRowids) &&
      (status = SM_shared_registration_clear(conn->sm_server, current.reg_id)) != 0)
    return status;
  if ((status = alteration.versioning()) != 0 || (status = alteration.row_locks()) != 0)
    return alteration.undo(status);
  if ((status = Hub_Registry_Update_Def(conn, &update)) != 0)
    return alteration.undo(status);
  if ((update.flags & kSystemRowids) &&
      (column_added || update.minimum_id > current.minimum_id)) {
    Registry_Restart_Context context{conn, column_added ? 1 : 0, 0};
    status = SM_shared_registration_operate(conn->sm_server, update.reg_id,
                                            registration_rowid_restart_value, &context);
    if (status != 0)
      return alteration.undo(status);
    if (Registration_Cache_Entry *entry = registry_entry_find(cache, update.reg_id))
      entry->rowids_initialised = 1;
  }
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(update.owner, update.table_name, table);
  if ((status = register_columns_updated(cache, table, nullptr)) != 0)
    return status;
  if ((update.flags & kMultiversion) && update.imv_view_name[0] != '\0' &&
      alteration.row_locks_changed()) {
    DB_registered_table_delete_imv_view(conn->dbms, &update);
    if ((status = DB_registered_table_create_imv_view(conn->dbms, &update)) != 0)
      return failed(conn, status);
  }
  return tables::commit_unless_user_transaction(conn);
}

VL_ERROR_CODE registration_make_single_version(Registration_Cache *cache, const char *version_name,
                                               VL_REGINFO *registration)
{
  Server_Connection *conn = cache->conn;
  VL_REGINFO current{};
  VL_ERROR_CODE status = registration_get_by_id(cache, registration->reg_id, &current);
  if (status != 0)
    return status;
  if ((status = check_alter_rights(conn, current, *registration)) != 0)
    return status;
  char owner[SV_NAME_SIZE] = "", name[SV_NAME_SIZE * 2] = "";
  if ((status = DB_version_parse_name(conn->dbms, version_name, owner, name)) != 0)
    return failed(conn, status);
  VL_VERSIONINFO version{};
  if ((status = DB_version_get_by_name(conn->dbms, owner, name, &version)) != 0)
    return failed(conn, status);
  VL_STATEINFO state{};
  if ((status = DB_state_get_by_id(conn->dbms, version.state_id, 0, &state)) != 0)
    return failed(conn, status);
  Registration_Table_Lock lock{};
  if ((status = registration_lock_table_exclusive(conn, &current, &lock)) != 0) {
    conn->error.vlm_error = status;
    return status;
  }
  status = DB_registered_table_make_single_version(conn->dbms, &current, version.state_id,
                                                   state.lineage_name);
  if (status != 0) {
    VLS_print_vlmerr(&conn->error_log, 0,
                     "Warning: encountered error %d while attempting to copying record(s) from "
                     "adds table to business table \nor deleting record(s) from table %s.\n",
                     status, current.table_name);
    schema_copy_dbms_error(conn);
  } else {
    status = tables::commit_unless_user_transaction(conn);
  }
  registration_unlock_table(conn, &current, &lock);
  return status;
}

} // extern "C"
