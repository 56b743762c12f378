#include "layers/records/layer_fill_state.h"

#include "core/instance.h"
#include "core/stream/stream.h"
#include "gk_coordref.h"
#include "layers/records/layer_rows.h"

void db_layer_buffer_set_alloc_flag(DB_INSTANCE *instance, int32_t flag)
{
  instance->layer_fill.arrays_allocated = flag;
}

int32_t db_layer_buffer_is_allocated(DB_INSTANCE *instance)
{
  return instance->layer_fill.arrays_allocated;
}

void db_layer_coordref_set_alloc_flag(DB_INSTANCE *instance, int32_t flag)
{
  instance->layer_fill.coordref_allocated = flag;
}

int32_t db_layer_coordref_is_allocated(DB_INSTANCE *instance)
{
  return instance->layer_fill.coordref_allocated;
}

void db_layer_fill_state_free(DB_INSTANCE *instance)
{
  db_free_layers_buf(&instance->layer_fill.arrays);
  db_layer_buffer_set_alloc_flag(instance, 0);
  db_layer_coordref_set_alloc_flag(instance, 0);
}

void db_free_layer_coordref(DB_INSTANCE *instance, VL_LAYERINFO *record)
{
  GkCoordRefFree(record->coordref);
  record->coordref = nullptr;
  db_layer_coordref_set_alloc_flag(instance, 0);
}

void db_get_layer_cache_handle(DB_INSTANCE *instance, LayersCache **cache)
{
  *cache = &instance->layers_cache;
}

const char *db_stream_get_username(DB_STREAM *stream)
{
  return stream->default_owner;
}

void db_stream_set_layer(DB_STREAM *stream, VL_LAYERINFO *layer)
{
  stream->layer = layer;
}

VL_LAYERINFO *db_stream_get_layer(DB_STREAM *stream)
{
  return stream->layer;
}
