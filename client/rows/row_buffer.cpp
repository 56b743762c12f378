// The row buffer's life: making, resetting and asking it, and the checks
// every row operation starts with.
#include "rows/row_buffer_state.h"
#include "vlm_channel.h"
#include "vlm_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{

bool filling(const SB_Buffer *buffer)
{
  return buffer->type == SB_TYPE_FILL;
}

} // namespace

namespace rowbuffer
{

VL_ERROR_CODE ensure_block(SB_Buffer *buffer)
{
  if (buffer->data || buffer->capacity == 0)
    return 0;
  buffer->data = static_cast<unsigned char *>(VLS_buffer_alloc(buffer->capacity));
  if (!buffer->data) {
    std::fprintf(stderr, "buffer_alloc stream buffer block: %s\n", std::strerror(errno));
    return VLS_NO_MEMORY_INTERNAL;
  }
  buffer->position = 0;
  buffer->open_slot = -1;
  return 0;
}

} // namespace rowbuffer

extern "C" VL_ERROR_CODE SB_init(int16_t type, int32_t fill_threshold, int32_t max_size,
                                 int32_t row_limit, int32_t encoding, CHANLSYS *channel,
                                 SB_Buffer **buffer)
{
  if (!buffer || fill_threshold < 0 || max_size < 0 || row_limit < 0 || max_size < fill_threshold ||
      (type != SB_TYPE_READ && type != SB_TYPE_FILL))
    return -66;
  auto *made = new (std::nothrow) SB_Buffer{};
  if (!made)
    return VLS_NO_MEMORY_INTERNAL;
  made->type = type;
  made->fill_threshold = fill_threshold;
  made->max_size = max_size;
  made->capacity = max_size;
  made->row_limit = row_limit;
  made->encoding = encoding == SB_XDR ? SB_XDR : SB_NATIVE;
  made->partial_column = SB_NO_COLUMN;
  made->open_slot = -1;
  if (channel)
    CH_get_release(channel, &made->release);
  *buffer = made;
  return 0;
}

extern "C" void SB_free(SB_Buffer *buffer)
{
  if (!buffer)
    return;
  if (buffer->data)
    VLS_buffer_free(buffer->data, buffer->capacity);
  delete buffer;
}

extern "C" void SB_reset(SB_Buffer *buffer)
{
  if (!buffer)
    return;
  buffer->status = 0;
  buffer->bytes_used = 0;
  buffer->row_count = 0;
  buffer->partial_column = SB_NO_COLUMN;
  buffer->last = 0;
  buffer->out_of_band = 0;
  buffer->position = 0;
  buffer->open_slot = -1;
  std::fill(buffer->blob_places.begin(), buffer->blob_places.end(), -1);
}

extern "C" VL_ERROR_CODE SB_set_type(SB_Buffer *buffer, int16_t type)
{
  if (!buffer || (type != SB_TYPE_READ && type != SB_TYPE_FILL))
    return -66;
  if (buffer->type == type)
    return 0;
  if (buffer->bytes_used != 0)
    return -1;
  buffer->type = type;
  SB_reset(buffer);
  return 0;
}

extern "C" VL_ERROR_CODE SB_set_last_buffer(SB_Buffer *buffer)
{
  if (!buffer)
    return -66;
  if (!filling(buffer))
    return SB_WRONG_TYPE;
  buffer->last = 1;
  return 0;
}

extern "C" VL_ERROR_CODE SB_set_error(SB_Buffer *buffer, VL_ERROR_CODE status)
{
  if (!buffer)
    return -66;
  if (!filling(buffer))
    return SB_WRONG_TYPE;
  buffer->status = status;
  return 0;
}

extern "C" void SB_info(const SB_Buffer *buffer, int32_t *fill_threshold, int32_t *max_size,
                        int32_t *row_limit, int32_t *encoding)
{
  if (!buffer)
    return;
  if (fill_threshold)
    *fill_threshold = buffer->fill_threshold;
  if (max_size)
    *max_size = buffer->max_size;
  if (row_limit)
    *row_limit = buffer->row_limit;
  if (encoding)
    *encoding = buffer->encoding;
}

extern "C" int32_t SB_is_out_of_band(const SB_Buffer *buffer)
{
  return buffer ? buffer->out_of_band : 0;
}

extern "C" int32_t SB_is_empty(const SB_Buffer *buffer)
{
  return buffer && buffer->row_count == 0 ? 1 : 0;
}

extern "C" int32_t SB_is_last(const SB_Buffer *buffer)
{
  return buffer ? buffer->last : 0;
}

extern "C" int32_t SB_get_partial_blob_column_id(const SB_Buffer *buffer)
{
  return buffer ? buffer->partial_column : SB_NO_COLUMN;
}

extern "C" int32_t SB_get_object_count(const SB_Buffer *buffer)
{
  return buffer ? buffer->row_count : 0;
}

extern "C" int32_t SB_get_bytes_used(const SB_Buffer *buffer)
{
  return buffer ? buffer->bytes_used : 0;
}

extern "C" int32_t SB_get_position(const SB_Buffer *buffer, int32_t *position)
{
  if (!buffer)
    return 0;
  if (position)
    *position = buffer->position;
  return buffer->position;
}

extern "C" VL_ERROR_CODE SB_set_position(SB_Buffer *buffer, int32_t position)
{
  if (!buffer || position < 0 || position > buffer->capacity)
    return -66;
  // An XDR read buffer ends at its bytes used.
  if (buffer->encoding == SB_XDR && buffer->type == SB_TYPE_READ && position > buffer->bytes_used)
    return -66;
  buffer->position = position;
  return 0;
}

extern "C" void SB_mark(const SB_Buffer *buffer, SB_Mark *mark)
{
  *mark = {buffer->bytes_used, buffer->row_count, buffer->position};
}

extern "C" VL_ERROR_CODE SB_rewind(SB_Buffer *buffer, const SB_Mark *mark)
{
  if (!buffer || !mark || mark->bytes_used < 0 || mark->bytes_used > buffer->bytes_used ||
      mark->row_count < 0 || mark->row_count > buffer->row_count || mark->position < 0 ||
      mark->position > buffer->position)
    return -66;
  buffer->bytes_used = mark->bytes_used;
  buffer->row_count = mark->row_count;
  buffer->position = mark->position;
  buffer->open_slot = -1;
  buffer->partial_column = SB_NO_COLUMN;
  buffer->out_of_band = 0;
  std::fill(buffer->blob_places.begin(), buffer->blob_places.end(), -1);
  return 0;
}
