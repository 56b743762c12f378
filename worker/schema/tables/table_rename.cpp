// A business table renamed with the definitions that carry its name: its
// registration, layer and raster column, whose triggers are made again on
// the new name. A failed step puts every name changed so far back.
#include <cstdio>

#include "core/layer_storage.h"
#include "layers/ddl/business_table.h"
#include "schema/connection_services.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/tables.h"
#include "schema/tables/table_steps.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbraster_tables.h"
#include "vlm_dbtable_ddl.h"
#include "vlm_dbtrans.h"
#include "vlm_dbversions.h"
#include "vlm_smserver.h"

namespace
{

using namespace tables;

// Layers whose shapes live in feature tables keep a delete trigger on the
// business table.
bool layer_has_trigger(const VL_LAYERINFO &layer, const VL_REGINFO &registration)
{
  if (registration.flags & kFlagMultiversion)
    return false;
  const int32_t kind = db_layer_storage_kind_of(layer.eflags);
  return kind == DB_LAYER_STORAGE_BINARY || kind == DB_LAYER_STORAGE_WKB ||
         kind == DB_LAYER_STORAGE_BLOB;
}

// The table part of "[owner.]table".
VL_ERROR_CODE table_part(Server_Connection *conn, const char *name, char *table)
{
  char database[DB_OWNER_NAME_SIZE] = "", owner[DB_OWNER_NAME_SIZE] = "";
  return DB_table_parse_name(conn->dbms, name, database, owner, table);
}

class Rename
{
public:
  Rename(Server_Connection *conn, const char *old_name, const char *new_name)
      : conn_(conn), old_name_(old_name), new_name_(new_name)
  {
  }

  VL_ERROR_CODE run()
  {
    if (VL_ERROR_CODE status = find_registration(conn_, old_name_, &registration_, &registered_))
      return failed(conn_, status);
    if (registered_) {
      if (VL_ERROR_CODE status = read_parts(); status != 0)
        return status;
      if (operation_restricted(conn_, &registration_, kFlagSchemaRestricted) != 0)
        return -289;
      if (VL_ERROR_CODE status = lock_.take(registration_.reg_id); status != 0)
        return status;
    }
    char old_table[DB_TABLE_NAME_SIZE] = "", new_table[DB_TABLE_NAME_SIZE] = "";
    if (VL_ERROR_CODE status = table_part(conn_, old_name_, old_table); status != 0)
      return failed(conn_, status);
    if (VL_ERROR_CODE status = table_part(conn_, new_name_, new_table); status != 0)
      return failed(conn_, status);
    if (VL_ERROR_CODE status = DB_table_rename(conn_->dbms, old_name_, new_name_); status != 0)
      return failed(conn_, status);
    table_renamed_ = true;
    if (!registered_)
      return 0;
    VL_ERROR_CODE status = rename_definitions(new_table);
    if (status == 0)
      status = commit_unless_user_transaction(conn_);
    if (status != 0) {
      undo(old_table);
      return status;
    }
    lock_.release();
    return rebuild_imv_view(new_table);
  }

private:
  VL_ERROR_CODE read_parts()
  {
    char qualified[DB_QUALIFIED_NAME_SIZE] = "";
    DB_table_make_name(registration_.owner, registration_.table_name, qualified);
    if (registration_.flags & kFlagLayer) {
      VL_LAYERINFO *cached = nullptr;
      const VL_ERROR_CODE status = DB_layer_get_info_by_table_name(
          conn_->dbms, nullptr, qualified, nullptr, conn_->user_name, &cached);
      if (status != 0 || !cached)
        return failed(conn_, status != 0 ? status : -20);
      layer_ = *cached;
      layer_.coordref = nullptr; // the cache's; only names and ids are used here
      has_layer_ = true;
    }
    if (registration_.flags & kFlagRaster) {
      const VL_ERROR_CODE status = DB_rastercolumn_get_info_by_name(
          conn_->dbms, nullptr, qualified, nullptr, conn_->user_name, &raster_);
      if (status != 0)
        return failed(conn_, status);
      has_raster_ = true;
    }
    return 0;
  }

  VL_ERROR_CODE rename_definitions(const char *new_table)
  {
    VL_ERROR_CODE status = Hub_Registry_Rename(conn_, registration_.reg_id, new_table);
    if (status != 0)
      return failed(conn_, status);
    registry_renamed_ = true;
    if (has_layer_) {
      if ((status = Hub_Layer_Rename(conn_, layer_.layer_id, new_table)) != 0)
        return failed(conn_, status);
      layer_renamed_ = true;
      if ((status = move_layer_trigger(new_table)) != 0)
        return status;
      SM_layer_touch(conn_->sm_server, layer_.layer_id);
    }
    if (has_raster_) {
      if ((status = Hub_RasterColumn_Rename(conn_, raster_.rastercolumn_id, new_table)) != 0)
        return failed(conn_, status);
      raster_renamed_ = true;
      if ((status = move_raster_trigger(new_table)) != 0)
        return status;
    }
    return 0;
  }

  VL_ERROR_CODE move_layer_trigger(const char *table)
  {
    if (!layer_has_trigger(layer_, registration_))
      return 0;
    VL_ERROR_CODE status = DB_layer_drop_user_trigger(conn_->dbms, layer_.layer_id);
    std::snprintf(layer_.table, sizeof layer_.table, "%s", table);
    if (status == 0)
      status = DB_layer_create_user_trigger(conn_->dbms, &layer_);
    return status == 0 ? 0 : failed(conn_, status);
  }

  VL_ERROR_CODE move_raster_trigger(const char *table)
  {
    if (registration_.flags & kFlagMultiversion)
      return 0;
    VL_ERROR_CODE status = DB_rastercolumn_drop_user_trigger(conn_->dbms, raster_.rastercolumn_id);
    std::snprintf(raster_.table_name, sizeof raster_.table_name, "%s", table);
    if (status == 0)
      status = DB_rastercolumn_create_user_trigger(conn_->dbms, &raster_);
    return status == 0 ? 0 : failed(conn_, status);
  }

  // Every name changed so far goes back; the failure's error record stays.
  void undo(const char *old_table)
  {
    const VL_ERROR kept = conn_->error;
    if (!conn_->in_user_transaction)
      DB_trans_updt_rollback(conn_->dbms);
    if (table_renamed_)
      DB_table_rename(conn_->dbms, new_name_, old_table);
    if (registry_renamed_)
      Hub_Registry_Rename(conn_, registration_.reg_id, old_table);
    if (layer_renamed_) {
      Hub_Layer_Rename(conn_, layer_.layer_id, old_table);
      move_layer_trigger(old_table);
      SM_layer_touch(conn_->sm_server, layer_.layer_id);
    }
    if (raster_renamed_) {
      Hub_RasterColumn_Rename(conn_, raster_.rastercolumn_id, old_table);
      move_raster_trigger(old_table);
    }
    commit_unless_user_transaction(conn_);
    conn_->error = kept;
  }

  VL_ERROR_CODE rebuild_imv_view(const char *new_table)
  {
    if (!(registration_.flags & kFlagMultiversion) || registration_.imv_view_name[0] == '\0')
      return 0;
    DB_registered_table_delete_imv_view(conn_->dbms, &registration_);
    std::snprintf(registration_.table_name, sizeof registration_.table_name, "%s", new_table);
    const VL_ERROR_CODE status = DB_registered_table_create_imv_view(conn_->dbms, &registration_);
    return status == 0 ? 0 : failed(conn_, status);
  }

  Server_Connection *conn_;
  const char *old_name_;
  const char *new_name_;
  VL_REGINFO registration_{};
  bool registered_ = false;
  VL_LAYERINFO layer_{};
  bool has_layer_ = false;
  VL_RASCOLINFO raster_{};
  bool has_raster_ = false;
  ExclusiveTableLock lock_{conn_};
  bool table_renamed_ = false;
  bool registry_renamed_ = false;
  bool layer_renamed_ = false;
  bool raster_renamed_ = false;
};

} // namespace

extern "C" VL_ERROR_CODE table_rename(Server_Connection *conn, const char *old_name,
                                      const char *new_name)
{
  return Rename(conn, old_name, new_name).run();
}
