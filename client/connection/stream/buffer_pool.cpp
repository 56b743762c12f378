// The connection's pool of row and tile buffers, and the buffers a stream
// holds on loan from it.
#include "vlm_files.h"
#include "vlm_stream_ops.h"

#include <cstdlib>
#include <new>

namespace
{

constexpr VL_ERROR_CODE no_memory = -13;
constexpr VL_ERROR_CODE invalid_value = -66;

bool is_row_entry(const Pool_Buffer &entry)
{
  return entry.state == VL_POOL_ROW_FREE || entry.state == VL_POOL_ROW_IN_USE;
}

bool fits(const Pool_Buffer &entry, int32_t kind, const VL_STREAM_SPEC &spec)
{
  if (kind == VLS_POOL_TILE)
    return entry.state == VL_POOL_TILE_FREE &&
           RB_get_buffer_size(entry.buffer.tile) == spec.raster_buffer_size;
  if (entry.state != VL_POOL_ROW_FREE)
    return false;
  int32_t threshold = 0, max_size = 0, rows = 0, encoding = 0;
  SB_info(entry.buffer.row, &threshold, &max_size, &rows, &encoding);
  return threshold == spec.min_size && max_size == spec.max_size && rows == spec.min_objects;
}

int16_t row_type(int32_t kind)
{
  return kind == VLS_POOL_ROW_READ ? SB_TYPE_READ : SB_TYPE_FILL;
}

VL_ERROR_CODE make_buffer(VL_CONNECTION &connection, int32_t kind, const VL_STREAM_SPEC &spec,
                          Pool_Buffer &entry)
{
  VL_ERROR_CODE status = 0;
  if (kind == VLS_POOL_TILE) {
    status = RB_init(&entry.buffer.tile, spec.raster_buffer_size);
    entry.state = VL_POOL_TILE_IN_USE;
  } else {
    const int32_t encoding = connection.use_xdr != 0 ? SB_XDR : SB_NATIVE;
    status = SB_init(row_type(kind), spec.min_size, spec.max_size, spec.min_objects, encoding,
                     connection.channel, &entry.buffer.row);
    entry.state = VL_POOL_ROW_IN_USE;
  }
  return status == VLS_NO_MEMORY_INTERNAL ? no_memory : status;
}

void free_entry(Pool_Buffer *entry)
{
  if (is_row_entry(*entry)) {
    SB_free(entry->buffer.row);
  } else {
    const int32_t capacity = RB_get_buffer_size(entry->buffer.tile);
    if (VL_RASTILEINFO *scratch = entry->tile_scratch; scratch != nullptr) {
      if (scratch->pixel_data != nullptr)
        VLS_buffer_free(scratch->pixel_data, capacity);
      std::free(scratch);
    }
    if (Tile_Query_State *query = entry->tile_query; query != nullptr) {
      std::free(query->band_ids);
      std::free(query->band_numbers);
      std::free(query);
    }
    RB_free(&entry->buffer.tile);
  }
  std::free(entry);
}

} // namespace

extern "C" VL_ERROR_CODE VLS_pool_buffer_get(VL_CONNECTION *connection, int32_t kind,
                                             const VL_STREAM_SPEC *spec, Pool_Buffer **entry)
{
  if (kind != VLS_POOL_ROW_FILL && kind != VLS_POOL_ROW_READ && kind != VLS_POOL_TILE)
    return invalid_value;
  for (Pool_Buffer *candidate = connection->stream_pool; candidate != nullptr;
       candidate = candidate->next) {
    if (!fits(*candidate, kind, *spec))
      continue;
    if (kind == VLS_POOL_TILE) {
      candidate->state = VL_POOL_TILE_IN_USE;
    } else if (const VL_ERROR_CODE status = SB_set_type(candidate->buffer.row, row_type(kind));
               status != 0) {
      return status == VLS_NO_MEMORY_INTERNAL ? no_memory : status; // the entry stays free
    } else {
      candidate->state = VL_POOL_ROW_IN_USE;
    }
    *entry = candidate;
    return 0;
  }

  auto *made = static_cast<Pool_Buffer *>(std::calloc(1, sizeof(Pool_Buffer)));
  if (made == nullptr)
    return no_memory;
  if (const VL_ERROR_CODE status = make_buffer(*connection, kind, *spec, *made); status != 0) {
    std::free(made);
    return status;
  }
  made->next = connection->stream_pool;
  connection->stream_pool = made;
  *entry = made;
  return 0;
}

extern "C" void VLS_pool_buffer_put(VL_CONNECTION *connection, Pool_Buffer **entry)
{
  Pool_Buffer *given = *entry;
  if (given == nullptr ||
      (given->state != VL_POOL_ROW_IN_USE && given->state != VL_POOL_TILE_IN_USE))
    return;
  const int32_t free_state =
      given->state == VL_POOL_ROW_IN_USE ? VL_POOL_ROW_FREE : VL_POOL_TILE_FREE;
  int32_t free_entries = 0;
  Pool_Buffer **link = nullptr;
  for (Pool_Buffer **cursor = &connection->stream_pool; *cursor != nullptr;
       cursor = &(*cursor)->next) {
    if ((*cursor)->state == free_state)
      ++free_entries;
    if (*cursor == given)
      link = cursor;
  }
  *entry = nullptr;
  if (free_entries < VLS_pool_limit(connection->pool_size) && link != nullptr) {
    if (free_state == VL_POOL_ROW_FREE)
      SB_reset(given->buffer.row);
    else
      RB_reset(given->buffer.tile);
    given->state = free_state;
    return;
  }
  if (link != nullptr)
    *link = given->next;
  free_entry(given);
}

extern "C" void VLS_pool_buffer_free_all(VL_CONNECTION *connection)
{
  Pool_Buffer *entry = connection->stream_pool;
  connection->stream_pool = nullptr;
  while (entry != nullptr) {
    Pool_Buffer *next = entry->next;
    free_entry(entry);
    entry = next;
  }
}

extern "C" VL_ERROR_CODE VLS_stream_get_buffers(VL_STREAM *stream, int32_t mode)
{
  if (mode != VLS_BUFFERS_READ && mode != VLS_BUFFERS_FILL)
    return invalid_value;
  VL_CONNECTION *connection = stream->connection;
  const int32_t kind = mode == VLS_BUFFERS_READ ? VLS_POOL_ROW_READ : VLS_POOL_ROW_FILL;
  VL_ERROR_CODE status = 0;
  if (stream->row_buffer == nullptr) {
    status = VLS_pool_buffer_get(connection, kind, &stream->buffer_spec, &stream->row_buffer);
  } else {
    status = SB_set_type(stream->row_buffer->buffer.row, row_type(kind));
    if (status == -1) // the buffer still holds a status and keeps its type
      status = 0;
    else if (status == VLS_NO_MEMORY_INTERNAL)
      status = no_memory;
  }
  // A peer without raster tiles (3.0) gives tile buffers no size.
  if (stream->tile_buffer == nullptr && stream->buffer_spec.raster_buffer_size > 0) {
    const VL_ERROR_CODE tile_status =
        VLS_pool_buffer_get(connection, VLS_POOL_TILE, &stream->buffer_spec, &stream->tile_buffer);
    if (status == 0)
      status = tile_status;
  }
  return status;
}
