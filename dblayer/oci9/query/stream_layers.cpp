#include "query/stream_layers.h"

#include "core/stream/stream.h"

int32_t db_construct_layers_cache(DB_STREAM *stream, int32_t, const char *const *, int32_t,
                                  const char *const *)
{
  stream->layer = nullptr;
  return 0;
}
