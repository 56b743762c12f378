// The connection's pool of row and tile buffers.
#include "streams/stream_pool.h"

#include <cstdlib>

#include "main/server_connection.h"

namespace
{

constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kNoBufferMemory = -13;

bool rows_match(const SB_Buffer *buffer, const VL_STREAM_SPEC &settings)
{
  int32_t threshold = 0, size = 0, limit = 0, encoding = 0;
  SB_info(buffer, &threshold, &size, &limit, &encoding);
  return threshold == settings.min_size && size == settings.max_size &&
         limit == settings.min_objects;
}

SV_POOL_RECORD *idle_match(SV_POOL_RECORD *at, int32_t kind, const VL_STREAM_SPEC &settings)
{
  for (; at; at = at->next) {
    if (kind == SV_POOL_TILES) {
      if (at->state == SV_POOL_IDLE_TILES &&
          RB_get_buffer_size(at->tiles) == settings.raster_buffer_size)
        return at;
    } else if (at->state == SV_POOL_IDLE_ROWS && rows_match(at->rows, settings)) {
      return at;
    }
  }
  return nullptr;
}

int16_t row_type(int32_t kind)
{
  return kind == SV_POOL_READ_ROWS ? SB_TYPE_READ : SB_TYPE_FILL;
}

VL_ERROR_CODE buffer_status(VL_ERROR_CODE status)
{
  return status == VLS_NO_MEMORY_INTERNAL ? kNoBufferMemory : status;
}

VL_ERROR_CODE make_record(Server_Connection *conn, int32_t kind, const VL_STREAM_SPEC &settings,
                          SV_POOL_RECORD **out)
{
  auto *record = static_cast<SV_POOL_RECORD *>(std::calloc(1, sizeof(SV_POOL_RECORD)));
  if (!record)
    return kNoMemory;
  VL_ERROR_CODE status = 0;
  if (kind == SV_POOL_TILES) {
    status = RB_init(&record->tiles, settings.raster_buffer_size);
    record->state = SV_POOL_USED_TILES;
  } else {
    status = SB_init(row_type(kind), settings.min_size, settings.max_size, settings.min_objects,
                     conn->channel && CH_is_xdr_type(conn->channel) ? SB_XDR : SB_NATIVE,
                     conn->channel, &record->rows);
    record->state = SV_POOL_USED_ROWS;
  }
  if (status != 0) {
    std::free(record);
    return buffer_status(status);
  }
  record->next = conn->buffer_pool;
  conn->buffer_pool = record;
  *out = record;
  return 0;
}

int32_t idle_count(const SV_POOL_RECORD *at, int32_t state)
{
  int32_t count = 0;
  for (; at; at = at->next)
    count += at->state == state ? 1 : 0;
  return count;
}

void free_record(SV_POOL_RECORD *record)
{
  if (record->rows)
    SB_free(record->rows);
  if (record->tiles)
    RB_free(&record->tiles);
  std::free(record);
}

void unlink_record(Server_Connection *conn, SV_POOL_RECORD *record)
{
  for (SV_POOL_RECORD **link = &conn->buffer_pool; *link; link = &(*link)->next) {
    if (*link == record) {
      *link = record->next;
      return;
    }
  }
}

} // namespace

extern "C" {

VL_ERROR_CODE stream_pool_buffer_get(Server_Connection *conn, int32_t kind,
                                     const VL_STREAM_SPEC *settings, SV_POOL_RECORD **record)
{
  *record = nullptr;
  SV_POOL_RECORD *found = idle_match(conn->buffer_pool, kind, *settings);
  if (!found)
    return make_record(conn, kind, *settings, record);
  if (kind == SV_POOL_TILES) {
    found->state = SV_POOL_USED_TILES;
  } else {
    if (const VL_ERROR_CODE status = SB_set_type(found->rows, row_type(kind)); status != 0)
      return buffer_status(status);
    found->state = SV_POOL_USED_ROWS;
  }
  *record = found;
  return 0;
}

void stream_pool_buffer_put(Server_Connection *conn, SV_POOL_RECORD **record)
{
  SV_POOL_RECORD *given = *record;
  if (!given)
    return;
  const bool rows = given->state == SV_POOL_USED_ROWS;
  if (!rows && given->state != SV_POOL_USED_TILES)
    return;
  const int32_t idle = rows ? SV_POOL_IDLE_ROWS : SV_POOL_IDLE_TILES;
  if (idle_count(conn->buffer_pool, idle) >= conn->stream_spec.stream_pool_size) {
    unlink_record(conn, given);
    free_record(given);
  } else {
    if (rows)
      SB_reset(given->rows);
    else
      RB_reset(given->tiles);
    // A tile left over referred into a fetch buffer that is gone now.
    given->tile = VL_RASTILEINFO{};
    given->state = idle;
  }
  *record = nullptr;
}

void stream_pool_destroy(Server_Connection *conn)
{
  while (SV_POOL_RECORD *record = conn->buffer_pool) {
    conn->buffer_pool = record->next;
    free_record(record);
  }
}

VL_ERROR_CODE stream_get_buffers(Server_Stream *stream, int32_t kind)
{
  Server_Connection *conn = stream->connection;
  const bool read = kind == 1;
  VL_ERROR_CODE status = 0;
  if (!stream->row_buffer)
    status = stream_pool_buffer_get(conn, read ? SV_POOL_READ_ROWS : SV_POOL_FILL_ROWS,
                                    &conn->stream_spec, &stream->row_buffer);
  else
    status = SB_set_type(stream->row_buffer->rows, read ? SB_TYPE_READ : SB_TYPE_FILL);
  if (!stream->tile_buffer)
    status = stream_pool_buffer_get(conn, SV_POOL_TILES, &conn->stream_spec, &stream->tile_buffer);
  return status;
}

} // extern "C"
