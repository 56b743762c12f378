// Registrations created and deleted by their clients, and the tables a
// registration owns besides its own. A new registration's row-id column,
// adds and deletes tables and row-lock table are made before its
// definition is written and go again when a later step fails.
#include "schema/registration_catalogue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "schema/definitions/definition_writes.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/connection_services.h"
#include "schema/layers.h"
#include "schema/registration_names.h"
#include "schema/schema_errors.h"
#include "schema/tables/table_steps.h"
#include "vlm_dbcolumn_registry.h"
#include "vlm_dbms.h"
#include "vlm_dbnames.h"
#include "vlm_dbregistered_tables.h"
#include "vlm_dbregistration_checks.h"
#include "vlm_dbversions.h"
#include "vlm_errlog.h"
#include "vlm_smserver.h"
#include "versions/row_locks.h"

namespace
{

constexpr VL_ERROR_CODE kAlreadyRegistered = -218;
constexpr VL_ERROR_CODE kNotRegistered = -220;
constexpr VL_ERROR_CODE kNoRegistrationNumber = -221;
constexpr VL_ERROR_CODE kHasDependentObjects = -222;
constexpr VL_ERROR_CODE kNeedsSystemRowids = -169;
constexpr VL_ERROR_CODE kLockConflict = -49;
constexpr VL_ERROR_CODE kLayerLocked = -21;
constexpr VL_ERROR_CODE kVersionedRowLocks = -34;

constexpr int32_t kSchemaRestriction = 0x200;
constexpr int32_t kSystemRowids = 0x2;
constexpr int32_t kLayer = 0x4;
constexpr int32_t kMultiversion = 0x8;
constexpr int32_t kRowLocks = 0x20;
// Layer, multiversion, 0x10, row locks and XML: objects hanging on the table.
constexpr int32_t kDependentObjects = 0x203c;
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

// The storage a new registration's flags ask for, made before its
// definition is written and taken away again unless kept.
class NewRegistration
{
public:
  NewRegistration(Registration_Cache *cache, const VL_REGINFO &registration)
      : cache_(cache), conn_(cache->conn), registration_(registration)
  {
    DB_table_make_name(registration.owner, registration.table_name, table_);
  }
  NewRegistration(const NewRegistration &) = delete;
  NewRegistration &operator=(const NewRegistration &) = delete;
  ~NewRegistration()
  {
    if (!kept_)
      undo(0);
  }

  // The row-id column, the adds and deletes tables and the row-lock table.
  VL_ERROR_CODE add_storage()
  {
    const int32_t flags = registration_.flags;
    VL_ERROR_CODE status = 0;
    if ((flags & kSystemRowids) && (status = DB_registered_table_add_rowid_column(
                                         conn_->dbms, &registration_, &rowid_made_)) != 0)
      return undo(failed(conn_, status));
    if (flags & kMultiversion) {
      if ((status = DB_registered_table_multiversion(conn_->dbms, &registration_, 1)) != 0)
        return undo(failed(conn_, status));
      multiversioned_ = true;
    }
    if (!(flags & kRowLocks))
      return 0;
    if (flags & kLayer) {
      if ((status = lock_layer(conn_, table_, nullptr, kExclusiveLayerLock)) != 0) {
        if (status == kLockConflict)
          status = kLayerLocked;
        VLS_print_vlmerr(&conn_->error_log, 0,
                         "Warning: encountered error %d while attempting to setup table %s for "
                         "ROW_LOCK.\n",
                         status, table_);
        return undo(failed(conn_, status));
      }
      layer_locked_ = true;
    }
    if ((status = DB_row_lock_table_create(conn_->dbms, &registration_)) != 0)
      return undo(failed(conn_, status));
    lock_table_made_ = true;
    return 0;
  }
  // Takes back what was made, in reverse order; the status handed in.
  VL_ERROR_CODE undo(VL_ERROR_CODE status)
  {
    if (lock_table_made_)
      DB_row_lock_table_drop(conn_->dbms, &registration_);
    if (multiversioned_)
      DB_registered_table_multiversion(conn_->dbms, &registration_, 0);
    DB_registered_table_take_back_rowid_column(conn_->dbms, &registration_, &rowid_made_);
    if (layer_locked_)
      free_lock(conn_, table_, nullptr);
    if (!kept_) {
      Hub_Registry_Release_Number(conn_, registration_.reg_id);
      registry_entry_remove(cache_, registration_.reg_id);
    }
    lock_table_made_ = multiversioned_ = layer_locked_ = false;
    kept_ = true;
    return status;
  }
  void keep()
  {
    if (layer_locked_)
      free_lock(conn_, table_, nullptr);
    layer_locked_ = false;
    kept_ = true;
  }

private:
  Registration_Cache *cache_;
  Server_Connection *conn_;
  VL_REGINFO registration_;
  char table_[DB_QUALIFIED_NAME_SIZE] = "";
  bool multiversioned_ = false;
  bool layer_locked_ = false;
  bool lock_table_made_ = false;
  bool kept_ = false;
  int32_t rowid_made_ = 0; // DB_ROWID_* of the row-id column made
};

bool versioning_without_system_rowids(int32_t flags)
{
  return (flags & (kMultiversion | kRowLocks)) && !(flags & kSystemRowids);
}

} // namespace

extern "C" {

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
  // Row locks on a layer's table exclude versioning: refused before any
  // table is made.
  if ((registration->flags & (kLayer | kMultiversion | kRowLocks)) ==
      (kLayer | kMultiversion | kRowLocks))
    return kVersionedRowLocks;
  VL_REGINFO copy = *registration;
  copy_field(copy.database, names.database);
  copy_field(copy.owner, names.owner);
  copy_field(copy.table_name, names.table_name);
  definitions::fold_name(conn, copy.rowid_column, sizeof copy.rowid_column);
  if ((status = DB_registration_verify_table(conn->dbms, &copy)) != 0)
    return failed(conn, status);
  if (copy.config_keyword[0] == '\0')
    copy_field(copy.config_keyword, "DEFAULTS");
  copy.imv_view_name[0] = '\0';
  const int32_t number = Hub_Registry_Obtain_Number(conn);
  if (number < 0)
    return number;
  if (number == 0)
    return kNoRegistrationNumber;
  copy.reg_id = number;
  if (!registry_entry_find(cache, number) && (status = registry_entry_add(cache, number)) != 0) {
    Hub_Registry_Release_Number(conn, number);
    return status;
  }
  NewRegistration made(cache, copy);
  if ((status = made.add_storage()) != 0)
    return status;
  if ((status = Hub_Registry_Insert_Def(conn, &copy)) != 0)
    return made.undo(status);
  if ((status = DB_registered_column_metadata_create(conn->dbms, &copy, nullptr, 0)) != 0) {
    // No definition is left whose columns were never recorded.
    schema_copy_dbms_error(conn);
    Hub_Registry_Delete_Def(conn, copy.reg_id);
    return made.undo(status);
  }
  made.keep();
  registration->reg_id = copy.reg_id;
  return tables::commit_unless_user_transaction(conn);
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

VL_ERROR_CODE registration_get_dependent_tables(Registration_Cache *cache, const char *table,
                                                char ***names, int32_t *count)
{
  *names = nullptr;
  *count = 0;
  Server_Connection *conn = cache->conn;
  VL_REGINFO registration{};
  VL_ERROR_CODE status = registration_find_by_name(conn, table, &registration);
  if (status != 0)
    return status;
  status = DB_registration_get_dependent_tables(conn->dbms, &registration, table, names, count);
  return status == 0 ? 0 : failed(conn, status);
}

void registration_free_dependent_tables(char **names, int32_t count)
{
  for (int32_t i = 0; names && i < count; ++i)
    std::free(names[i]);
  std::free(names);
}

} // extern "C"
