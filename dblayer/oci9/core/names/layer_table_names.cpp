// Names of a layer's feature and grid index tables, by the layer's id.
#include <cstdio>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "vlm_dblayers.h"
#include "vlm_errlog.h"

namespace
{

VL_LAYERINFO *find_layer(DB_INSTANCE *instance, int32_t layer_id)
{
  VL_LAYERINFO *layer = nullptr;
  return DB_layer_get_info(instance, nullptr, layer_id, &layer) == 0 ? layer : nullptr;
}

} // namespace

void db_make_feature_table_name(DB_INSTANCE *instance, int32_t layer_id, char *name)
{
  if (const VL_LAYERINFO *layer = find_layer(instance, layer_id)) {
    db_get_feature_table_name(layer, name, 1);
  } else {
    std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "F%d", layer_id);
  }
}

void db_make_spix_table_name(DB_INSTANCE *instance, int32_t layer_id, char *name)
{
  const VL_LAYERINFO *layer = find_layer(instance, layer_id);
  if (!layer) {
    std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "S%d", layer_id);
    return;
  }
  int32_t kind = 0;
  if (db_layer_get_storage_type(instance, nullptr, layer_id, &kind) != 0)
    kind = 0;
  switch (kind) {
  case DB_LAYER_STORAGE_BINARY:
  case DB_LAYER_STORAGE_WKB:
  case DB_LAYER_STORAGE_BLOB:
    std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "%.*s.S%d", DB_OWNER_NAME_SIZE - 1, layer->owner,
                  layer_id);
    break;
  case DB_LAYER_STORAGE_SDO:
    if (int32_t status =
            db_make_sqltype_sidx_table_name(instance, layer->table, layer->spatial_column, name);
        status != 0) {
      const VL_ERROR &e = instance->error;
      VLS_print_vlmerr(
          instance->log, 1,
          "ERROR getting spatial index table.\nError: %d\nDBMS error code: %d\n%s\n%s\n", status,
          e.ext_error, e.err_msg1, e.err_msg2);
    }
    break;
  default:
    name[0] = '\0';
  }
}
