#include "tables/ddl/view_sdo_metadata.h"

#include <memory>
#include <new>

#include "core/copy_text.h"
#include "core/dbms/dbms_release.h"
#include "core/instance.h"
#include "dbtune/layer_config.h"
#include "layers/sdo/sdo_metadata.h"
#include "vlm_dblayers.h"

int32_t db_view_insert_sdo_geom_metadata(DB_INSTANCE *instance, int32_t layer_id, const char *view,
                                         const char *spatial_column)
{
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info(instance, nullptr, layer_id, &layer); status != 0)
    return status;
  auto config = std::unique_ptr<DB_LAYER_CONFIG>(new (std::nothrow) DB_LAYER_CONFIG);
  if (!config)
    return -12;
  if (int32_t status = db_read_layer_config(instance, config.get(), layer->layer_config);
      status != 0) {
    return status;
  }
  DB_SDO_METADATA metadata{};
  if (int32_t status = db_sqltype_get_sdo_metadata(instance, layer, config.get(), 1, &metadata);
      status != 0) {
    return status;
  }
  char user[DB_OWNER_NAME_SIZE + 2] = {};
  if (int32_t status = DB_instance_get_current_user(instance, user); status != 0)
    return status;
  db_copy_text(metadata.owner, sizeof metadata.owner, user);
  db_copy_text(metadata.table_name, sizeof metadata.table_name, view);
  db_copy_text(metadata.column_name, sizeof metadata.column_name, spatial_column);
  int32_t release = 0;
  if (int32_t status = db_get_dbms_release(instance, &release); status != 0)
    return status;
  // A base table without a row of its own has no srid to give.
  DB_SDO_METADATA base{};
  const int32_t found = db_sqltype_select_sdo_geom_metadata(instance, layer->owner, layer->table,
                                                            layer->spatial_column, release, &base);
  if (found != 0 && found != DB_SDO_METADATA_NOT_FOUND)
    return found;
  if (found == 0 && base.srid != 0)
    metadata.srid = base.srid;
  return db_sqltype_insert_sdo_geom_metadata(instance, &metadata, release);
}
