// Sizes of the row-id ranges of insert streams.
#include "streams/stream_id_ranges.h"

#include <algorithm>

extern "C" {

Server_Stream *stream_find_insert(Server_Stream *streams, int32_t registration_id)
{
  for (Server_Stream *at = streams; at; at = at->next) {
    if (at->registration_id == registration_id && at->operation_kind == SV_STREAM_OPERATION_INSERT)
      return at;
  }
  return nullptr;
}

// Widened before multiplying: the settings are the client's to choose.
static uint32_t buffered_ceiling(const SV_ID_BLOCK_SETTINGS *settings)
{
  if (settings->large_id_block > 0)
    return static_cast<uint32_t>(settings->large_id_block);
  const VL_STREAM_SPEC &spec = settings->spec;
  if (spec.min_size > 0 && spec.max_size > 0 && spec.min_objects > 0) {
    const int64_t objects = static_cast<int64_t>(spec.max_size / spec.min_size) * spec.min_objects;
    if (objects > 0)
      return static_cast<uint32_t>(std::min<int64_t>(objects, INT32_MAX));
  }
  return static_cast<uint32_t>(std::max(settings->limits_min_objects, 0));
}

uint32_t stream_next_id_range(Server_Stream *stream, const SV_ID_BLOCK_SETTINGS *settings)
{
  if (stream->buffered && stream->most_ids == 0)
    stream->most_ids = buffered_ceiling(settings);
  if (stream->least_ids == 0)
    stream->least_ids = settings->small_id_block > 0
                            ? static_cast<uint32_t>(settings->small_id_block)
                            : SV_DEFAULT_SMALL_ID_BLOCK;
  uint32_t size = stream->id_range_size;
  if (stream->buffered) {
    if (size == 0)
      size = stream->least_ids;
    else if (size < stream->most_ids)
      size = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{size} * 2, stream->most_ids));
  } else {
    size = size == 0 ? 1 : stream->least_ids;
  }
  stream->id_range_size = size;
  return size;
}

} // extern "C"
