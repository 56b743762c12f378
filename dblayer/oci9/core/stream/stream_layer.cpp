#include "core/stream/stream_layer.h"

#include <cstdio>

#include "core/names/object_names.h"
#include "core/stream/stream.h"

void db_stream_take_layer(DB_STREAM *stream, VL_LAYERINFO *layer)
{
  stream->layer = layer;
  std::snprintf(stream->layer_owner, sizeof stream->layer_owner, "%s", layer->owner);
  std::snprintf(stream->layer_table, sizeof stream->layer_table, "%s", layer->table);
  std::snprintf(stream->spatial_column, sizeof stream->spatial_column, "%s", layer->spatial_column);
  db_get_feature_table_name(layer, stream->feature_table, 1);
}
