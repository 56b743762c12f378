// Drops of a layer's shape storage: its tables, its views, an Oracle
// Spatial layer's metadata row.
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "layers/cache/layers_cache.h"
#include "layers/io_mode/layer_keys.h"
#include "layers/removal/layer_removal.h"
#include "layers/sdo/sdo_metadata.h"
#include "vlm_dblayers.h"
#include "vlm_dbtable_ddl.h"
#include "vlm_dbtables.h"

namespace
{

constexpr int32_t kAutoRegistered = 0x20;
constexpr int32_t kNoSuchTable = -37;
constexpr int32_t kNoSuchView = -239;

bool table_kind(int32_t kind)
{
  return kind == DB_LAYER_STORAGE_BINARY || kind == DB_LAYER_STORAGE_WKB ||
         kind == DB_LAYER_STORAGE_BLOB;
}

bool column_kind(int32_t kind)
{
  return kind == DB_LAYER_STORAGE_SDO || kind == DB_LAYER_STORAGE_SQL_TYPE ||
         kind == DB_LAYER_STORAGE_TOPOLOGY;
}

// A table already gone counts as dropped.
int32_t drop_table(DB_INSTANCE *instance, const char *table, const char *message)
{
  const int32_t status = DB_table_drop(instance, table);
  if (status == 0 || status == kNoSuchTable)
    return 0;
  VLS_print_vlmerr(instance->log, 0, message, table, status);
  return status;
}

// A view already gone counts as dropped.
int32_t drop_view(DB_INSTANCE *instance, const char *view)
{
  const int32_t status = DB_view_drop(instance, view);
  return status == kNoSuchView ? 0 : status;
}

int32_t drop_layer_tables(DB_INSTANCE *instance, int32_t layer_id)
{
  if (int32_t status = db_lock_layer_tables(instance, layer_id); status != 0)
    return status;
  char feature[DB_QUALIFIED_NAME_SIZE];
  char spix[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(instance, layer_id, feature);
  db_make_spix_table_name(instance, layer_id, spix);
  if (int32_t status = db_drop_primary_constraint(instance, layer_id);
      status != 0 && status != kNoSuchTable) {
    return status;
  }
  if (int32_t status = drop_table(instance, feature, "S_drop_feat_table(%s) Error (%d).\n");
      status != 0) {
    return status;
  }
  if (int32_t status = drop_table(instance, spix, "S_drop_spix_table(%s) Error (%d).\n");
      status != 0) {
    return status;
  }
  db_remove_cached_layer(instance, layer_id);
  return 0;
}

} // namespace

int32_t DB_layer_drop_tables(DB_INSTANCE *instance, int32_t layer_id)
{
  int32_t kind = 0;
  if (int32_t status = db_layer_get_storage_type(instance, nullptr, layer_id, &kind); status != 0)
    return status;
  VL_LAYERINFO *layer = nullptr;
  const int32_t read = DB_layer_get_info(instance, nullptr, layer_id, &layer);
  if (table_kind(kind))
    return drop_layer_tables(instance, layer_id);
  if (column_kind(kind))
    return read;
  return DB_LAYER_STORAGE_INVALID;
}

int32_t DB_layer_drop_views(DB_INSTANCE *instance, int32_t layer_id, const char *,
                            int32_t eflags)
{
  int32_t kind = 0;
  if (int32_t status = db_layer_get_storage_type(instance, nullptr, layer_id, &kind); status != 0)
    return status;
  int32_t result = 0;
  if (table_kind(kind)) {
    char feature[DB_QUALIFIED_NAME_SIZE];
    db_make_feature_table_name(instance, layer_id, feature);
    result = drop_view(instance, feature);
    if (!(eflags & DB_LAYER_STORAGE_SQL_TYPE)) {
      char spix[DB_QUALIFIED_NAME_SIZE];
      db_make_spix_table_name(instance, layer_id, spix);
      if (int32_t status = drop_view(instance, spix); result == 0)
        result = status;
    }
  } else if (!column_kind(kind)) {
    return DB_LAYER_STORAGE_INVALID;
  }
  if (result == 0)
    db_remove_cached_layer(instance, layer_id);
  return result;
}

int32_t DB_layer_delete_sqltype_metadata(DB_INSTANCE *instance, const VL_LAYERINFO *layer)
{
  const bool auto_registration_off =
      instance->server_info != nullptr && instance->server_info->DisableAutoReg != 0;
  if ((layer->eflags & kAutoRegistered) && auto_registration_off)
    return 0;
  return db_sqltype_delete_sdo_geom_metadata(instance, layer->owner, layer->table,
                                             layer->spatial_column, 0);
}
