#include "layers/cache/layer_access.h"

#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "layers/access/table_access.h"
#include "vlm_dbtables.h"

namespace
{

// The storage kind that keeps shapes in the business table's own column.
bool keeps_shapes_in_business_table(const VL_LAYERINFO &layer)
{
  return (static_cast<uint32_t>(layer.eflags) & 0xff000000u) == DB_LAYER_STORAGE_SDO;
}

int32_t read_privileges(DB_INSTANCE *instance, DB_STREAM *stream, VL_LAYERINFO *layer)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_user_table_name(layer, table);
  int32_t privileges = 0;
  if (int32_t status = db_get_access_info_table(instance, stream, table, &privileges); status != 0)
    return status;
  if (!(privileges & DB_PRIVILEGE_SELECT))
    return -25;
  if (!keeps_shapes_in_business_table(*layer)) {
    db_get_feature_table_name(layer, table, 1);
    int32_t on_features = 0;
    if (int32_t status = db_get_access_info_table(instance, stream, table, &on_features);
        status != 0) {
      return status;
    }
    privileges &= on_features;
  }
  if (layer->eflags & DB_LAYER_VIEW)
    privileges &= DB_PRIVILEGE_SELECT;
  layer->privileges = privileges;
  return 0;
}

} // namespace

int32_t db_access_info_get(DB_INSTANCE *instance, DB_STREAM *stream, VL_LAYERINFO **layer)
{
  const int32_t status = read_privileges(instance, stream, *layer);
  db_get_access_info_clear(instance);
  return status;
}
