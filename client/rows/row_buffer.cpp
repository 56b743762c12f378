// The row buffer's life, its large-object pieces and the coordinate
// reference that may precede a row.
#include "gk_coordref.h"
#include "rows/row_buffer_state.h"
#include "rows/row_image.h"
#include "vlm_channel.h"
#include "vlm_files.h"
#include "vlm_wire.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

using rowimage::NativeIo;
using rowimage::XdrIo;

namespace
{

constexpr int32_t kOldCoordrefRelease = 89000; // this release and older send the 8.3 image

bool filling(const SB_Buffer *buffer)
{
  return buffer->type == SB_TYPE_FILL;
}

int32_t write_position(SB_Buffer *buffer)
{
  return buffer->encoding == SB_XDR ? static_cast<int32_t>(xdr_getpos(&buffer->xdr))
                                    : buffer->position;
}

int32_t text_length(const char *text)
{
  return text ? static_cast<int32_t>(strnlen(text, GK_DESCRIPTION_SIZE)) : 0;
}

template <typename Io> bool put_coordref_text(Io &io, const VL_COORDREF *coordref)
{
  const int32_t length = text_length(coordref->text);
  if constexpr (std::is_same_v<Io, NativeIo>) {
    if (length == 0)
      return io.i32(0);
  }
  return io.text(coordref->text ? coordref->text : "", length);
}

// Reads the counted text into a fresh zeroed description buffer of the
// record's own.
template <typename Io> VL_ERROR_CODE get_coordref_text(Io &io, VL_COORDREF *coordref)
{
  int32_t count = 0;
  if (!io.get_i32(&count) || count < 0 || count > GK_DESCRIPTION_SIZE || count > io.left())
    return -10;
  auto *text = static_cast<char *>(std::calloc(1, GK_DESCRIPTION_SIZE));
  if (!text)
    return -13;
  bool ok;
  if constexpr (std::is_same_v<Io, NativeIo>) {
    ok = io.get(text, count) && (count == 0 || text[count - 1] == '\0');
  } else {
    char *cursor = text;
    ok = xdr_string(io.xdrs, &cursor, static_cast<u_int>(std::max(count - 1, 0))) != 0;
  }
  if (!ok) {
    std::free(text);
    return -10;
  }
  std::free(coordref->text);
  coordref->text = text;
  return 0;
}

} // namespace

namespace rowbuffer
{

void attach_stream(SB_Buffer *buffer)
{
  const bool reading = buffer->type == SB_TYPE_READ;
  xdrmem_create(&buffer->xdr, reinterpret_cast<char *>(buffer->data),
                static_cast<u_int>(reading ? buffer->bytes_used : buffer->capacity),
                reading ? XDR_DECODE : XDR_ENCODE);
}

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
  buffer->read_limit = 0;
  buffer->open_slot = -1;
  attach_stream(buffer);
  return 0;
}

VL_ERROR_CODE close_piece(SB_Buffer *buffer)
{
  if (buffer->open_slot < 0)
    return -1;
  const int32_t slot = buffer->open_slot;
  const int32_t length = write_position(buffer) - slot - 4;
  if (length < 0)
    return -1;
  if (buffer->encoding == SB_XDR) {
    const char zeros[4] = {};
    const u_int padding = static_cast<u_int>(rowimage::padded(length) - length);
    if (padding > 0 && !XDR_PUTBYTES(&buffer->xdr, zeros, padding))
      return -10;
    const u_int end = xdr_getpos(&buffer->xdr);
    int32_t count = length;
    if (!xdr_setpos(&buffer->xdr, static_cast<u_int>(slot)) ||
        !xdr_int32_t(&buffer->xdr, &count) || !xdr_setpos(&buffer->xdr, end))
      return -10;
  } else {
    std::memcpy(buffer->data + slot, &length, 4);
  }
  buffer->open_slot = -1;
  buffer->bytes_used = write_position(buffer);
  return 0;
}

VL_ERROR_CODE end_open_piece(SB_Buffer *buffer)
{
  return buffer->open_slot >= 0 ? close_piece(buffer) : 0;
}

VL_ERROR_CODE start_filling(SB_Buffer *buffer)
{
  return filling(buffer) ? ensure_block(buffer) : SB_WRONG_TYPE;
}

VL_ERROR_CODE start_row(SB_Buffer *buffer)
{
  const VL_ERROR_CODE rc = start_filling(buffer);
  return rc != 0 ? rc : end_open_piece(buffer);
}

VL_ERROR_CODE check_room(SB_Buffer *buffer, int64_t needed, int32_t check)
{
  if (needed > buffer->capacity - buffer->bytes_used) {
    if (buffer->bytes_used != 0)
      return SB_FULL;
    buffer->out_of_band = 1;
    return SB_OUT_OF_BAND;
  }
  if (check != 0 &&
      (buffer->bytes_used > buffer->fill_threshold || buffer->row_count >= buffer->row_limit))
    return SB_FULL;
  return 0;
}

VL_ERROR_CODE check_readable(const SB_Buffer *buffer)
{
  if (buffer->type != SB_TYPE_READ)
    return SB_WRONG_TYPE;
  if (buffer->out_of_band)
    return SB_OUT_OF_BAND;
  if (buffer->row_count <= 0)
    return buffer->last ? VL_FINISHED : SB_EMPTY;
  return 0;
}

} // namespace rowbuffer

extern "C" VL_ERROR_CODE SB_init(int16_t type, int32_t fill_threshold, int32_t max_size,
                                 int32_t row_limit, int32_t encoding, CHANLSYS *channel,
                                 SB_Buffer **buffer)
{
  if (!buffer || fill_threshold < 0 || max_size < 0 || row_limit < 0 ||
      max_size < fill_threshold || (type != SB_TYPE_READ && type != SB_TYPE_FILL))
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
  rowbuffer::attach_stream(made);
  *buffer = made;
  return 0;
}

extern "C" void SB_free(SB_Buffer *buffer)
{
  if (!buffer)
    return;
  if (buffer->data)
    VLS_buffer_free(buffer->data, buffer->capacity);
  xdr_destroy(&buffer->xdr);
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
  buffer->read_limit = 0;
  buffer->open_slot = -1;
  std::fill(buffer->blob_places.begin(), buffer->blob_places.end(), -1);
  rowbuffer::attach_stream(buffer);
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
  const int32_t at = write_position(const_cast<SB_Buffer *>(buffer));
  if (position)
    *position = at;
  return at;
}

extern "C" VL_ERROR_CODE SB_set_position(SB_Buffer *buffer, int32_t position)
{
  if (!buffer || position < 0 || position > buffer->capacity)
    return -66;
  if (buffer->encoding == SB_XDR)
    return xdr_setpos(&buffer->xdr, static_cast<u_int>(position)) ? 0 : -66;
  buffer->position = position;
  return 0;
}

extern "C" VL_ERROR_CODE SB_put_blob(int32_t length, const void *bytes, int16_t column,
                                     int16_t piece_flag, SB_Buffer *buffer)
{
  if (length < 0 || !buffer || column < 0 || (!bytes && length > 0))
    return -66;
  VL_ERROR_CODE rc = rowbuffer::start_filling(buffer);
  if (rc != 0)
    return rc;
  const bool xdr = buffer->encoding == SB_XDR;
  if (xdr && column >= SB_MAX_XDR_BLOB_COLUMNS)
    return -66;
  const bool continuing = column == buffer->partial_column && buffer->open_slot >= 0;
  if (!continuing && (rc = rowbuffer::end_open_piece(buffer)) != 0)
    return rc;
  // XDR keeps room for the padding that closing the piece adds.
  const int64_t needed = int64_t{length} + (continuing ? 0 : 4) + (xdr ? 3 : 0);
  if (needed > buffer->capacity - write_position(buffer)) {
    if (column != buffer->partial_column)
      return SB_FULL;
    rc = rowbuffer::end_open_piece(buffer);
    return rc != 0 ? rc : SB_FULL;
  }
  if (!continuing) {
    buffer->partial_column = column;
    buffer->open_slot = write_position(buffer);
    if (xdr) {
      int32_t zero = 0;
      if (!xdr_int32_t(&buffer->xdr, &zero))
        return -10;
    } else {
      std::memset(buffer->data + buffer->position, 0, 4);
      buffer->position += 4;
    }
  }
  if (length > 0) {
    if (xdr) {
      if (!XDR_PUTBYTES(&buffer->xdr, static_cast<const char *>(bytes),
                        static_cast<u_int>(length)))
        return -10;
    } else {
      std::memcpy(buffer->data + buffer->position, bytes, static_cast<size_t>(length));
      buffer->position += length;
    }
  }
  if (piece_flag == SB_LAST_PIECE) {
    if ((rc = rowbuffer::close_piece(buffer)) != 0)
      return rc;
    buffer->partial_column = SB_NO_COLUMN;
  }
  buffer->bytes_used = write_position(buffer);
  return 0;
}

extern "C" VL_ERROR_CODE SB_get_blob(SB_Buffer *buffer, const Row_Pointers *row, int16_t column,
                                     VL_BLOB_INFO *value)
{
  if (!buffer || !row || !value || !row->columns || !row->indicators || column < 0 ||
      column >= row->num_columns)
    return -66;
  if (buffer->type != SB_TYPE_READ)
    return SB_WRONG_TYPE;
  if (row->indicators[column] == VL_IND_NULL)
    return -1004;
  const int32_t type = row->columns[column].vlm_type;
  if (type != VL_COLUMN_BLOB && type != VL_COLUMN_CLOB && type != VL_COLUMN_NCLOB)
    return -114;
  const auto slot = static_cast<size_t>(column);
  if (buffer->out_of_band || slot >= buffer->blob_places.size() ||
      buffer->blob_places[slot] < 0) {
    value->blob_length = 0;
    return SB_BLOB_NOT_HERE;
  }
  const int32_t place = buffer->blob_places[slot];
  const bool xdr = buffer->encoding == SB_XDR;
  const u_int row_position = xdr ? xdr_getpos(&buffer->xdr) : 0;
  NativeIo native{buffer->data, place, buffer->read_limit};
  XdrIo stream{&buffer->xdr, buffer->bytes_used};
  int32_t count = 0;
  bool ok = xdr ? stream.set_position(place) && stream.get_i32(&count)
                : native.get_i32(&count);
  ok = ok && count >= 0 && count <= (xdr ? stream.left() : native.left());
  VL_ERROR_CODE rc = ok ? 0 : -10;
  // blob_length only says what the block holds at least: a grown block
  // keeps a segment's room, which a kept block read after it relies on.
  if (rc == 0 && (!value->blob_buffer || value->blob_length < count)) {
    void *grown = std::realloc(value->blob_buffer,
                               static_cast<size_t>(std::max(count, VLS_BLOB_SEGMENT_SIZE)));
    if (grown)
      value->blob_buffer = static_cast<unsigned char *>(grown);
    else
      rc = VLS_NO_MEMORY_INTERNAL;
  }
  if (rc == 0 && !(xdr ? stream.get_raw(value->blob_buffer, count)
                       : native.get_raw(value->blob_buffer, count)))
    rc = -10;
  if (xdr)
    xdr_setpos(&buffer->xdr, row_position);
  if (rc != 0)
    return rc;
  value->blob_length = count;
  if (buffer->row_count == 0 && column == buffer->partial_column)
    return SB_BLOB_NOT_HERE;
  return 0;
}

extern "C" VL_ERROR_CODE SB_put_coordref(const Row_Pointers *row, int32_t prefix,
                                         const VL_COORDREF *coordref, int32_t check,
                                         SB_Buffer *buffer)
{
  if (!row || !coordref || !buffer)
    return -66;
  VL_ERROR_CODE rc = rowbuffer::start_row(buffer);
  if (rc != 0)
    return rc;
  const bool xdr = buffer->encoding == SB_XDR;
  const bool follows = (prefix & SB_COORDREF_FOLLOWS) != 0;
  const int32_t length = text_length(coordref->text);
  int64_t needed = 4;
  if (follows) {
    needed += xdr ? static_cast<int64_t>(xdr_sizeof(reinterpret_cast<xdrproc_t>(xdr_COORDREF),
                                       const_cast<VL_COORDREF *>(coordref))) +
                        XdrIo::text_size(length)
                  : VLS_COORDREF_IMAGE_SIZE + 4 + (length > 0 ? length + 1 : 0);
  }
  const int64_t row_size = rowbuffer::row_image_size(row, buffer);
  if (row_size < 0)
    return static_cast<VL_ERROR_CODE>(row_size);
  if ((rc = rowbuffer::check_room(buffer, row_size + needed, check)) != 0)
    return rc;
  bool ok;
  if (xdr) {
    XdrIo io{&buffer->xdr, buffer->capacity};
    io.set_position(buffer->bytes_used);
    ok = io.i32(prefix) &&
         (!follows || (xdr_COORDREF(&buffer->xdr, const_cast<VL_COORDREF *>(coordref)) &&
                       put_coordref_text(io, coordref)));
    if (!ok)
      io.set_position(buffer->bytes_used);
  } else {
    NativeIo io{buffer->data, buffer->bytes_used, buffer->capacity};
    unsigned char image[VLS_COORDREF_IMAGE_SIZE];
    if (follows)
      VLS_put_coordref_image(coordref, image);
    ok = io.i32(prefix) &&
         (!follows || (io.put(image, sizeof image) && put_coordref_text(io, coordref)));
    buffer->position = ok ? io.at : buffer->bytes_used;
  }
  return ok ? 0 : -10;
}

extern "C" VL_ERROR_CODE SB_get_coordref(int32_t *prefix, VL_COORDREF *coordref,
                                         SB_Buffer *buffer)
{
  if (!prefix || !coordref || !buffer)
    return -66;
  VL_ERROR_CODE rc = rowbuffer::check_readable(buffer);
  if (rc != 0)
    return rc;
  const bool old = buffer->release <= kOldCoordrefRelease;
  if (buffer->encoding == SB_XDR) {
    XdrIo io{&buffer->xdr, buffer->bytes_used};
    if (!io.get_i32(prefix))
      return -10;
    if ((*prefix & SB_COORDREF_FOLLOWS) == 0)
      return 0;
    const bool ok = old ? xdr_COORDREF_83(&buffer->xdr, coordref)
                        : xdr_COORDREF(&buffer->xdr, coordref);
    return ok ? get_coordref_text(io, coordref) : -10;
  }
  NativeIo io{buffer->data, buffer->position, buffer->read_limit};
  if (!io.get_i32(prefix)) {
    return -10;
  }
  if ((*prefix & SB_COORDREF_FOLLOWS) != 0) {
    const int32_t form = old ? VLS_FORM_83 : VLS_FORM_CURRENT;
    unsigned char image[VLS_COORDREF_IMAGE_SIZE];
    if (!io.get(image, VLS_coordref_image_size(form)))
      return -10;
    VLS_get_coordref_image(image, form, coordref);
    rc = get_coordref_text(io, coordref);
  }
  buffer->position = io.at;
  return rc;
}
