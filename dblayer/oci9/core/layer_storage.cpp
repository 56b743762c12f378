#include "core/layer_storage.h"

#include <initializer_list>

#include "core/stream/stream.h"
#include "vlm_dblayers.h"

int32_t db_layer_storage_kind_of(int32_t eflags)
{
  for (int32_t kind : {DB_LAYER_STORAGE_BINARY, DB_LAYER_STORAGE_BLOB, DB_LAYER_STORAGE_TOPOLOGY,
                       DB_LAYER_STORAGE_SDO, DB_LAYER_STORAGE_WKB}) {
    if (eflags & kind)
      return kind;
  }
  return DB_LAYER_STORAGE_INVALID;
}

int32_t db_layer_get_storage_type(DB_INSTANCE *instance, DB_STREAM *stream, int32_t layer_id,
                                  int32_t *kind)
{
  VL_LAYERINFO *layer = stream ? stream->layer : nullptr;
  if (!layer || layer->layer_id != layer_id) {
    if (int32_t status = DB_layer_get_info(instance, stream, layer_id, &layer); status != 0)
      return status;
  }
  *kind = db_layer_storage_kind_of(layer->eflags);
  return 0;
}
