// A layer taken away (the view layers built on it, its trigger, indexes,
// spatial column values, storage tables or views, definition and
// registration flag) or emptied, under the connection's exclusive lock on
// the layer. DDL commits as it runs, so a failure before the tables are
// gone puts the trigger and indexes back; once they are gone the rest of
// the removal goes on, and the whole is committed.
#include <cstring>
#include <string>
#include <strings.h>

#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "gk_coordref.h"
#include "layers/ddl/business_table.h"
#include "layers/io_mode/layer_indexes.h"
#include "layers/records/layer_read.h"
#include "layers/removal/layer_removal.h"
#include "schema/connection_services.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/layers.h"
#include "schema/layers/feature_id_restart.h"
#include "schema/layers/layer_change.h"
#include "schema/layers/stored_layer.h"
#include "schema/layers/view_layer_ids.h"
#include "schema/registering.h"
#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "streams/server_stream.h"
#include "vlm_dblayers.h"
#include "vlm_dbtables.h"
#include "vlm_smserver.h"

namespace
{

constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kInsufficientPermissions = -25;
constexpr VL_ERROR_CODE kLayerNotFound = -20;
constexpr VL_ERROR_CODE kTableNotFound = -37;
constexpr VL_ERROR_CODE kDbmsError = -51;
constexpr VL_ERROR_CODE kIndexNotFound = -64;
constexpr VL_ERROR_CODE kNotOnView = -251;
constexpr VL_ERROR_CODE kViewNotFound = -239;
constexpr VL_ERROR_CODE kNotRegistered = -220;

constexpr int32_t kSchemaRestriction = 0x200;
constexpr int32_t kMultiversion = 0x8;
constexpr int32_t kRowLocks = 0x20;
constexpr int32_t kViewRegistration = 0x80;
constexpr int32_t kViewLayer = 0x20000000;

const char *const kAlterMessage =
    "Check that table permisions (ALTER TABLE) have been granted to %s.\n";

// The removal of one layer: what it read and what it undid so far.
class Removal
{
public:
  Removal(Server_Connection *conn, const VL_LAYERINFO &layer, const VL_REGINFO &registration,
          bool table_gone)
      : conn_(conn), layer_(layer), id_(layer.layer_id), table_gone_(table_gone),
        multiversion_((registration.flags & kMultiversion) != 0),
        view_((registration.flags & kViewRegistration) != 0 || (layer.eflags & kViewLayer) != 0),
        external_((layer.eflags & DB_LAYER_STORAGE_SDO) != 0), reg_id_(registration.reg_id)
  {
  }
  bool view() const
  {
    return view_;
  }
  bool external() const
  {
    return external_;
  }

  // A layer whose tables another session holds is refused before anything
  // is changed.
  VL_ERROR_CODE check_tables_free()
  {
    if (view_ || external_ || table_gone_)
      return 0;
    const VL_ERROR_CODE status = db_lock_layer_tables(conn_->dbms, id_);
    if (status != DB_LAYER_IN_USE)
      return status == 0 ? 0 : failed(status);
    conn_->error = VL_ERROR{};
    return conn_->error.vlm_error = status;
  }

  // The trigger goes first so that the spatial column's values are set to
  // NULL without deleting feature rows one at a time.
  VL_ERROR_CODE drop_trigger()
  {
    if (multiversion_ || view_ || external_ || table_gone_)
      return 0;
    const VL_ERROR_CODE status = DB_layer_drop_user_trigger(conn_->dbms, id_);
    if (status == 0)
      return 0;
    if (status == kInsufficientPermissions)
      VLS_print_vlmerr(&conn_->error_log, 0, kAlterMessage, conn_->converted_user_name);
    return failed(dbms_failure(status));
  }

  // The business table's values and indexes; missing rights and objects
  // are warnings.
  VL_ERROR_CODE clear_business_table(const VL_REGINFO &registration)
  {
    if (id_ == 0 || view_ || external_)
      return 0;
    DB_INSTANCE *db = conn_->dbms;
    const char *user = conn_->converted_user_name;
    VL_ERROR_CODE status = table_gone_
                               ? kTableNotFound
                               : DB_layer_null_spatial_column(db, &layer_, &registration, nullptr);
    if (status == kInsufficientPermissions) {
      VLS_print_vlmerr(&conn_->error_log, 0,
                       "Warning::User %s does not have UPDATE permissions on the business table "
                       "for layer %d.\n",
                       user, id_);
    } else if (status == kTableNotFound) {
      VLS_print_vlmerr(&conn_->error_log, 0,
                       "Warning::The business table for layer %d does not exist, or is not "
                       "visible to user %s.\n",
                       id_, user);
      if (table_gone_)
        return 0;
    } else if (status != 0) {
      schema_copy_dbms_error(conn_);
      restore_trigger();
      return status;
    }
    status = DB_layer_disable_attr_indices(db, id_);
    if (!index_warning(status, "business"))
      return restore(dbms_failure(status), false);
    attr_indexes_dropped_ = true;
    if (multiversion_) {
      status = DB_layer_disable_adds_indices(db, id_);
      if (!index_warning(status, "adds"))
        return restore(dbms_failure(status), false);
      adds_indexes_dropped_ = true;
    }
    return 0;
  }

  // The views of a view layer, else the storage tables.
  VL_ERROR_CODE drop_storage()
  {
    const char *user = conn_->converted_user_name;
    if (view_) {
      const VL_ERROR_CODE status =
          DB_layer_drop_views(conn_->dbms, id_, layer_.table, layer_.eflags);
      if (status == kInsufficientPermissions)
        VLS_print_vlmerr(&conn_->error_log, 0,
                         "Warning::User %s did not have permissions drop some views for layer "
                         "%d.\n",
                         user, id_);
      else if (status == kViewNotFound || status == kLayerNotFound)
        VLS_print_vlmerr(&conn_->error_log, 0,
                         "Warning::Some views for layer %d do not exist, or are not visible to "
                         "user %s.\n",
                         id_, user);
      else if (status != 0)
        return failed(status);
      return 0;
    }
    const VL_ERROR_CODE status =
        table_gone_ ? drop_tables_by_name() : DB_layer_drop_tables(conn_->dbms, id_);
    if (status == kInsufficientPermissions)
      VLS_print_vlmerr(&conn_->error_log, 0,
                       "Warning::User %s did not have permissions drop some tables for layer "
                       "%d.\n",
                       user, id_);
    else if (status == kTableNotFound || status == kLayerNotFound)
      VLS_print_vlmerr(&conn_->error_log, 0,
                       "Warning::Some tables for layer %d do not exist, or are not visible to "
                       "user %s.\n",
                       id_, user);
    else if (status != 0)
      return restore(status, true);
    return 0;
  }

private:
  // The storage tables of a layer whose business table is gone, which the
  // DBMS layer's reads of the layer refuse; missing ones are passed over.
  VL_ERROR_CODE drop_tables_by_name()
  {
    char name[DB_QUALIFIED_NAME_SIZE];
    db_make_feature_table_name(conn_->dbms, id_, name);
    VL_ERROR_CODE status = DB_table_drop(conn_->dbms, name);
    if (status != 0 && status != kTableNotFound)
      return failed(status);
    db_make_spix_table_name(conn_->dbms, id_, name);
    status = DB_table_drop(conn_->dbms, name);
    return status == kTableNotFound ? 0 : status == 0 ? 0 : failed(status);
  }

  static VL_ERROR_CODE dbms_failure(VL_ERROR_CODE status)
  {
    return status == kInsufficientPermissions ? status : kDbmsError;
  }

  // A DBMS failure recorded as the connection's error.
  VL_ERROR_CODE failed(VL_ERROR_CODE status)
  {
    schema_copy_dbms_error(conn_);
    if (conn_->error.vlm_error == 0)
      conn_->error.vlm_error = status;
    return status;
  }

  bool index_warning(VL_ERROR_CODE status, const char *table)
  {
    if (status == kInsufficientPermissions) {
      VLS_print_vlmerr(&conn_->error_log, 0,
                       "Warning::User %s does not have DROP INDEX permissions on the %s table "
                       "for layer %d.\n",
                       conn_->converted_user_name, table, id_);
    } else if (status == kIndexNotFound) {
      VLS_print_vlmerr(&conn_->error_log, 0,
                       "Warning::The index on the %s table for layer %d does not exist, or is "
                       "not visible to user %s.\n",
                       table, id_, conn_->converted_user_name);
    }
    return status == 0 || status == kInsufficientPermissions || status == kIndexNotFound;
  }

  void restore_trigger()
  {
    if (!multiversion_ && !view_ && !external_)
      DB_layer_create_user_trigger(conn_->dbms, &layer_);
  }

  // Puts back the trigger and the indexes dropped so far; the error of the
  // failure stays recorded.
  VL_ERROR_CODE restore(VL_ERROR_CODE status, bool reread)
  {
    const VL_ERROR_CODE result = failed(status);
    const VL_ERROR saved = conn_->error;
    VL_LAYERINFO *cached = nullptr;
    if (!reread || DB_layer_get_info(conn_->dbms, nullptr, id_, &cached) == 0) {
      restore_trigger();
      if (attr_indexes_dropped_)
        DB_layer_enable_attr_indices(conn_->dbms, &layer_);
      if (adds_indexes_dropped_)
        DB_layer_enable_adds_indices(conn_->dbms, &layer_, reg_id_);
    }
    conn_->error = saved;
    return result;
  }

  Server_Connection *conn_;
  const VL_LAYERINFO &layer_;
  int32_t id_;
  bool table_gone_, multiversion_, view_, external_;
  int32_t reg_id_;
  bool attr_indexes_dropped_ = false, adds_indexes_dropped_ = false;
};

// Emptying a layer keeps its definition.
VL_ERROR_CODE truncate_layer(Server_Connection *conn, const VL_LAYERINFO &layer,
                             const VL_REGINFO &registration, const char *table, bool view)
{
  if (view)
    return kNotOnView;
  VL_ERROR_CODE status =
      (layer.eflags & DB_LAYER_STORAGE_SDO)
          ? DB_layer_null_spatial_column(conn->dbms, &layer, &registration, nullptr)
          : DB_layer_truncate(conn->dbms, layer.layer_id, &registration);
  if (status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  // The table keeps its rows: the versions' adds and deletes rows and the
  // row locks stay with them (the spatial column of the adds rows is
  // NULL now as the table's is).
  if (registration.flags & (kMultiversion | kRowLocks))
    return 0;
  if ((status = register_table_truncation(conn->registry, table)) != 0)
    return conn->error.vlm_error = status;
  return 0;
}

// The definition of the user's own layer on a table that is gone (the
// look-up refuses it for want of privileges on the table), read without
// the privilege check.
VL_ERROR_CODE read_own_layer(Server_Connection *conn, const char *table, const char *column,
                             VL_LAYERINFO *layer)
{
  DB_INSTANCE *db = conn->dbms;
  const char *user = conn->converted_user_name;
  LayerNameBinds binds{};
  char owner[DB_OWNER_NAME_SIZE], column_table[DB_TABLE_NAME_SIZE];
  db_parse_column_name(db, column, user, nullptr, owner, column_table, binds.column);
  db_parse_table_name(db, table, user, binds.database, binds.owner, binds.table);
  if (strcasecmp(binds.owner, user) != 0)
    return kInsufficientPermissions;
  std::string sql = db_layer_read_head();
  if (binds.database[0] != '\0') {
    sql += " AND ly.database_name = :database_name";
    binds.bind_database = 1;
  }
  sql += " AND ly.table_name = :table_name AND spatial_column = :column_name AND ly.owner = "
         ":owner_name";
  binds.bind_table = binds.bind_column = binds.bind_owner = 1;
  if (GkCoordRefCreate(&layer->coordref) != GK_SUCCESS)
    return kNoMemory;
  return db_layer_get_info(db, nullptr, sql.c_str(), &layer, &binds, DB_LAYER_CACHE_INSERT, 0);
}

// The caller must own the layer or be the administrator.
bool may_remove(Server_Connection *conn, const VL_LAYERINFO &layer)
{
  return layer.layer_id == 0 || strcasecmp(conn->converted_user_name, layer.owner) == 0 ||
         schema_user_is_admin(conn);
}

} // namespace

extern "C" VL_ERROR_CODE layer_remove(Server_Connection *conn, const char *table,
                                      const char *column, int32_t remove)
{
  LayerChange change(conn);
  VL_ERROR_CODE status = change.begin();
  if (status != 0)
    return status;
  StoredLayer stored;
  VL_LAYERINFO *cached = nullptr;
  status = DB_layer_get_info_by_table_name(conn->dbms, nullptr, table, column,
                                           conn->converted_user_name, &cached);
  if (status == 0)
    status = DB_layer_info_copy(&stored.record, cached);
  bool table_gone = false;
  if (status == kInsufficientPermissions && remove &&
      read_own_layer(conn, table, column, &stored.record) == 0) {
    status = 0;
    table_gone = true;
  }
  if (status == kInsufficientPermissions)
    VLS_print_vlmerr(&conn->error_log, 0,
                     "Check that table permisions (SELECT/UPDATE/INSERT/DELETE) have been granted "
                     "to %s.\n",
                     conn->converted_user_name);
  if (status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  const VL_LAYERINFO &layer = stored.record;
  if ((status = stream_check_active_layers(conn, layer.layer_id)) != 0)
    return conn->error.vlm_error = status;
  VL_REGINFO registration{};
  status = registration_get_by_name(conn->registry, table, &registration);
  // The registration of the user's own table is refused only when the
  // table is gone (its layer may still be cached from before).
  if (status == kInsufficientPermissions && remove &&
      strcasecmp(layer.owner, conn->converted_user_name) == 0)
    table_gone = true;
  if (status == kNotRegistered || (table_gone && status == kInsufficientPermissions))
    registration = VL_REGINFO{};
  else if (status != 0)
    return conn->error.vlm_error = status;
  if ((status = operation_restricted(conn, &registration, kSchemaRestriction)) != 0)
    return status;
  if ((status = change.lock(layer.layer_id)) != 0)
    return status;

  // Only the owner or the administrator removes a layer: refused before
  // its tables are probed for other sessions' locks.
  if (remove && !may_remove(conn, layer))
    return kInsufficientPermissions;
  Removal removal(conn, layer, registration, table_gone);
  if (VL_ERROR_CODE held = removal.check_tables_free(); held != 0)
    return held;
  if (!remove) {
    if ((status = truncate_layer(conn, layer, registration, table, removal.view())) != 0 ||
        (status = change.commit()) != 0) {
      return status;
    }
    // After the commit, as the per-process cache's own session drops the
    // feature-id sequence.
    if ((status = layer_restart_feature_ids(conn, layer)) != 0)
      schema_copy_dbms_error(conn);
    return status;
  }
  // The view layers go first: their views read the tables dropped below,
  // and the stand-in drops views with the tables they read.
  if (!removal.view() && (status = view_layers_remove(conn, layer.layer_id, 1)) != 0)
    return status;
  if ((status = removal.drop_trigger()) != 0 ||
      (status = removal.clear_business_table(registration)) != 0 ||
      (status = removal.drop_storage()) != 0) {
    return status;
  }
  if (removal.external() && (status = DB_layer_delete_sqltype_metadata(conn->dbms, &layer)) != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }

  // The storage is gone: the definition and the registration's flag
  // follow, committed even when the registration fails. The cache drops
  // the feature-id sequence while the definition still names it.
  SM_layer_clear_fids(conn->sm_server, layer.layer_id);
  if (Hub_Layer_Delete_Def(conn, layer.layer_id) == kLayerNotFound)
    return kLayerNotFound;
  Hub_Layer_Release_Number(conn, layer.layer_id);
  status = register_layer_deletion(conn->registry, &layer);
  const VL_ERROR_CODE committed = change.commit();
  return status != 0 ? status : committed;
}
