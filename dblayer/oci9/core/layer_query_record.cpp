// The layer query record of a stream, made on its first use.
#include "core/layer_query_record.h"

#include <new>

#include "core/stream/stream.h"

DB_LAYER_QUERY *db_layer_query_of(DB_STREAM *stream)
{
  if (!stream->layer_query)
    stream->layer_query = new (std::nothrow) DB_LAYER_QUERY;
  return stream->layer_query;
}
