// Raster tile blocks: tiles are appended at the write end and taken out
// from the read position, encoded and decoded through the tile codecs,
// whose states live as long as the buffer.
#include "vlm_channel.h"
#include "vlm_channel_values.h"
#include "vlm_errlog.h"
#include "vlm_files.h"
#include "vlm_tile_buffer.h"
#include "vlm_tile_codecs.h"
#include "tiles/tile_deflate_ahead.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

struct RB_Buffer {
  int32_t status;
  int32_t last;
  int32_t tile_count;
  int32_t capacity;
  unsigned char *data;
  int32_t used;    // bytes of tile images written
  int32_t read_at; // start of the next tile to take out
  VLS_ZSTREAM *deflater;
  VLS_ZSTREAM *inflater;
  VLS_JPEG_STATE *jpeg_encoder;
  VLS_JPEG_STATE *jpeg_decoder;
  VLS_JP2_STATE *jp2_encoder;
  VLS_JP2_STATE *jp2_decoder;
};

namespace
{

constexpr int32_t HEADER = RB_TILE_HEADER_SIZE;
constexpr unsigned char NO_TAIL = 0;
constexpr unsigned char WITH_TAIL = 255;

// The tile's shape as its pixel type word and pixel count give it.
struct Layout {
  int32_t code;           // compression
  int32_t type;           // pixel type code
  int32_t bits;           // per pixel
  int64_t pixel_bytes;    // whole-byte pixels only
  int64_t decoded_pixels; // pixels rounded up to bytes
  int64_t tail_room;      // one bit per pixel

  Layout(uint32_t word, int32_t pixels)
      : code(VL_PIXEL_COMPRESSION(word)), type(VL_PIXEL_TYPE_CODE(word)), bits(type >> 3),
        pixel_bytes(int64_t{pixels} * (bits / 8)), decoded_pixels((int64_t{pixels} * bits + 7) / 8),
        tail_room((int64_t{pixels} + 7) / 8)
  {
  }
  bool reversed() const
  {
    return code != VL_COMPRESSION_JP2 && (bits == 16 || bits == 32 || bits == 64);
  }
};

void put_word(unsigned char *at, int32_t value)
{
  memcpy(at, &value, 4);
}

int32_t get_word(const unsigned char *at)
{
  int32_t value;
  memcpy(&value, at, 4);
  return value;
}

void put_le32(unsigned char *at, int32_t value)
{
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i)
    at[i] = static_cast<unsigned char>(v >> (8 * i));
}

int32_t get_le32(const unsigned char *at)
{
  return static_cast<int32_t>(uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 |
                              uint32_t{at[3]} << 24);
}

// Copies `count` bytes of whole pixels of `size` bytes each, each reversed.
void copy_reversed(unsigned char *to, const unsigned char *from, int64_t count, int size)
{
  for (int64_t at = 0; at + size <= count; at += size)
    std::reverse_copy(from + at, from + at + size, to + at);
}

void reverse_in_place(unsigned char *bytes, int64_t count, int size)
{
  for (int64_t at = 0; at + size <= count; at += size)
    std::reverse(bytes + at, bytes + at + size);
}

template <typename State, typename Init> VL_ERROR_CODE ensure(State **state, Init init)
{
  return *state != nullptr ? 0 : init(state);
}

int32_t to_int32(int64_t value)
{
  return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

// The zlib stored form of the tile's data at `out` (room bytes): its
// length, or a negative status.
int32_t deflate_tile(VLS_ZSTREAM *deflater, const VL_RASTILEINFO *tile, const Layout &layout,
                     unsigned char *out, int32_t room)
{
  const int32_t length = tile->data_length;
  const unsigned char *source = tile->pixel_data;
  unsigned char *copy = nullptr;
  if (layout.reversed()) {
    copy = static_cast<unsigned char *>(VLS_buffer_alloc(length));
    if (copy == nullptr)
      return VLS_NO_MEMORY_INTERNAL;
    memcpy(copy, source, static_cast<size_t>(length));
    copy_reversed(copy, source, layout.pixel_bytes, layout.bits / 8);
    source = copy;
  }
  int32_t produced = room;
  const VL_ERROR_CODE status = VLS_deflate(deflater, out, &produced, source, length);
  if (copy != nullptr)
    VLS_buffer_free(copy, length);
  if (status != 0) {
    VLS_print_debug(stderr, "VLS_deflate: %d\n", status);
    return -1;
  }
  return produced;
}

// Builds the stored form of the tile's data at `out` (room bytes). The
// stored length, or a negative status.
int32_t encode_tile(RB_Buffer *buffer, const VL_RASTILEINFO *tile, const Layout &layout,
                    int32_t width, int32_t height, int32_t quality, unsigned char *out,
                    int32_t room)
{
  const int32_t length = tile->data_length;
  const unsigned char *data = tile->pixel_data;
  if (layout.code == VL_COMPRESSION_NONE) {
    if (length > room)
      return RB_BUFFER_FULL;
    memcpy(out, data, static_cast<size_t>(length));
    if (layout.reversed())
      copy_reversed(out, data, layout.pixel_bytes, layout.bits / 8);
    return length;
  }
  if (layout.code == VL_COMPRESSION_ZLIB)
    return deflate_tile(buffer->deflater, tile, layout, out, room);

  // JPEG or JPEG 2000 codestream, then the deflated tail if there is one.
  const auto pixels = static_cast<int32_t>(layout.pixel_bytes);
  const int32_t tail = length - pixels;
  const int32_t front = tail > 0 ? 5 : 1;
  if (room <= front)
    return RB_BUFFER_FULL;
  int32_t coded = room - front;
  VL_ERROR_CODE status = 0;
  if (layout.code == VL_COMPRESSION_JPEG) {
    status = VLS_jpeg_compress(buffer->jpeg_encoder, out + front, &coded, data, pixels, width,
                               height, quality);
    if (status != 0)
      VLS_print_debug(stderr, "VLS_jpeg_compress: %d\n", status);
  } else {
    status = VLS_jp2_compress(buffer->jp2_encoder, out + front, &coded, data, pixels, width, height,
                              layout.type, quality);
    if (status != 0)
      VLS_print_debug(stderr, "VLS_jp2_compress: %d\n", status);
  }
  if (status != 0)
    return -1;
  out[0] = tail > 0 ? WITH_TAIL : NO_TAIL;
  if (tail == 0)
    return front + coded;
  put_le32(out + 1, coded);
  int32_t packed = room - front - coded;
  status = VLS_deflate(buffer->deflater, out + front + coded, &packed, data + pixels, tail);
  if (status != 0) {
    VLS_print_debug(stderr, "VLS_deflate: %d\n", status);
    return -1;
  }
  return front + coded + packed;
}

// Decodes `stored` bytes into the tile's pixel block. The decoded length,
// or a negative status.
int32_t decode_tile(RB_Buffer *buffer, VL_RASTILEINFO *tile, const Layout &layout,
                    const unsigned char *stored, int32_t length)
{
  unsigned char *out = tile->pixel_data;
  const int32_t room = to_int32(layout.decoded_pixels + layout.tail_room);
  int32_t decoded = 0;
  if (layout.code == VL_COMPRESSION_NONE) {
    memcpy(out, stored, static_cast<size_t>(length));
    decoded = length;
  } else if (layout.code == VL_COMPRESSION_ZLIB) {
    decoded = room;
    const VL_ERROR_CODE status = VLS_inflate(buffer->inflater, out, &decoded, stored, length);
    if (status != 0) {
      VLS_print_debug(stderr, "VLS_inflate: %d\n", status);
      return -1;
    }
  } else {
    if (length < 1 || (stored[0] != NO_TAIL && stored[0] != WITH_TAIL))
      return -1;
    const bool tail = stored[0] == WITH_TAIL;
    const int32_t front = tail ? 5 : 1;
    if (length < front)
      return -1;
    const int32_t coded = tail ? get_le32(stored + 1) : length - 1;
    if (coded < 0 || coded > length - front)
      return -1;
    decoded = to_int32(layout.decoded_pixels);
    VL_ERROR_CODE status = 0;
    if (layout.code == VL_COMPRESSION_JPEG) {
      status = VLS_jpeg_decompress(buffer->jpeg_decoder, out, &decoded, stored + front, coded);
      if (status != 0)
        VLS_print_debug(stderr, "VLS_jpeg_decompress: %d\n", status);
    } else {
      status = VLS_jp2_decompress(buffer->jp2_decoder, out, &decoded, stored + front, coded);
      if (status != 0)
        VLS_print_debug(stderr, "VLS_jp2_decompress: %d\n", status);
    }
    if (status != 0)
      return -1;
    if (tail) {
      int32_t expanded = to_int32(layout.tail_room);
      status = VLS_inflate(buffer->inflater, out + decoded, &expanded, stored + front + coded,
                           length - front - coded);
      if (status != 0) {
        VLS_print_debug(stderr, "VLS_inflate: %d\n", status);
        return -1;
      }
      decoded += expanded;
    }
  }
  if (layout.reversed())
    reverse_in_place(out, std::min<int64_t>(layout.pixel_bytes, decoded), layout.bits / 8);
  return decoded;
}

VL_ERROR_CODE prepare_encoding(RB_Buffer *buffer, const Layout &layout)
{
  if (layout.code == VL_COMPRESSION_JPEG && layout.bits != 8) {
    VLS_print_debug(stderr, "RB_put_tile: Invalid pixel depth (%d) for JPEG compression.\n",
                    layout.bits);
    return -1;
  }
  if (layout.code == VL_COMPRESSION_JP2 && layout.bits != 8 && layout.bits != 16) {
    VLS_print_debug(stderr, "RB_put_tile: Invalid pixel depth (%d) for JP2 compression.\n",
                    layout.bits);
    return -1;
  }
  VL_ERROR_CODE status = 0;
  if (layout.code == VL_COMPRESSION_JPEG)
    status = ensure(&buffer->jpeg_encoder, VLS_jpeg_compress_init);
  else if (layout.code == VL_COMPRESSION_JP2)
    status = ensure(&buffer->jp2_encoder, VLS_jp2_compress_init);
  return status != 0 ? status : ensure(&buffer->deflater, VLS_deflate_init);
}

VL_ERROR_CODE prepare_decoding(RB_Buffer *buffer, const Layout &layout)
{
  VL_ERROR_CODE status = 0;
  if (layout.code == VL_COMPRESSION_JPEG)
    status = ensure(&buffer->jpeg_decoder, VLS_jpeg_decompress_init);
  else if (layout.code == VL_COMPRESSION_JP2)
    status = ensure(&buffer->jp2_decoder, VLS_jp2_decompress_init);
  return status != 0 ? status : ensure(&buffer->inflater, VLS_inflate_init);
}

} // namespace

extern "C" VL_ERROR_CODE RB_init(RB_Buffer **buffer, int32_t capacity)
{
  if (buffer == nullptr)
    return -65;
  *buffer = nullptr;
  if (capacity < 1)
    return -66;
  *buffer = new (std::nothrow) RB_Buffer{};
  if (*buffer == nullptr)
    return VLS_NO_MEMORY_INTERNAL;
  (*buffer)->capacity = capacity;
  return 0;
}

extern "C" void RB_free(RB_Buffer **buffer)
{
  if (buffer == nullptr || *buffer == nullptr)
    return;
  RB_Buffer *b = *buffer;
  if (b->data != nullptr)
    VLS_buffer_free(b->data, b->capacity);
  if (b->deflater != nullptr)
    VLS_deflate_end(b->deflater);
  if (b->inflater != nullptr)
    VLS_inflate_end(b->inflater);
  if (b->jpeg_encoder != nullptr)
    VLS_jpeg_compress_end(b->jpeg_encoder);
  if (b->jpeg_decoder != nullptr)
    VLS_jpeg_decompress_end(b->jpeg_decoder);
  if (b->jp2_encoder != nullptr)
    VLS_jp2_compress_end(b->jp2_encoder);
  if (b->jp2_decoder != nullptr)
    VLS_jp2_decompress_end(b->jp2_decoder);
  delete b;
  *buffer = nullptr;
}

extern "C" void RB_reset(RB_Buffer *buffer)
{
  buffer->status = 0;
  buffer->last = 0;
  buffer->tile_count = 0;
  buffer->used = 0;
  buffer->read_at = 0;
}

extern "C" int32_t RB_is_empty(const RB_Buffer *buffer)
{
  return buffer->tile_count == 0 ? 1 : 0;
}

extern "C" int32_t RB_is_last(const RB_Buffer *buffer)
{
  return buffer->last;
}

extern "C" void RB_set_last(RB_Buffer *buffer)
{
  buffer->last = 1;
}

extern "C" int32_t RB_get_buffer_size(const RB_Buffer *buffer)
{
  return buffer->capacity;
}

extern "C" int32_t RB_get_num_tiles(const RB_Buffer *buffer)
{
  return buffer->tile_count;
}

extern "C" void RB_set_error(RB_Buffer *buffer, VL_ERROR_CODE status)
{
  buffer->status = status;
}

extern "C" VL_ERROR_CODE RB_get_error(const RB_Buffer *buffer)
{
  return buffer->status;
}

namespace
{

// The zlib stored form of a tile made ahead of its buffer.
struct Deflated {
  const unsigned char *bytes;
  int32_t length;
};

VL_ERROR_CODE put_tile(RB_Buffer *buffer, const VL_RASTILEINFO *tile, int32_t width,
                       int32_t height, int32_t quality, int32_t skip_empty, int32_t encode,
                       const Deflated *deflated)
{
  if (buffer == nullptr || tile == nullptr)
    return -65;
  if (tile->rasterband_id < 1)
    return -246;
  if (tile->data_length < 0)
    return -66;
  if (skip_empty != 0 && tile->data_length == 0)
    return 0;
  if (tile->data_length > 0 && tile->pixel_data == nullptr)
    return -65;
  if (buffer->data == nullptr) {
    buffer->data = static_cast<unsigned char *>(VLS_buffer_alloc(buffer->capacity));
    if (buffer->data == nullptr)
      return VLS_NO_MEMORY_INTERNAL;
  }
  const Layout layout(tile->band_types, tile->num_pixels);
  if (layout.code > VL_COMPRESSION_JP2) {
    VLS_print_debug(stderr, "RB_put_tile: invalid compression type.\n");
    return -316;
  }
  const bool encoding = encode != 0 && tile->data_length > 0;
  if (encoding) {
    if (deflated != nullptr && layout.code != VL_COMPRESSION_ZLIB)
      return -66;
    const VL_ERROR_CODE prepared = deflated ? 0 : prepare_encoding(buffer, layout);
    if (prepared != 0)
      return prepared;
    if (tile->num_pixels < 0 || layout.pixel_bytes > tile->data_length)
      return -66;
    const bool codestream = layout.code == VL_COMPRESSION_JPEG || layout.code == VL_COMPRESSION_JP2;
    if (codestream && (width < 1 || height < 1 ||
                       int64_t{width} * height * (layout.bits / 8) > layout.pixel_bytes))
      return -66;
  }

  const int64_t needed = encoding && layout.code == VL_COMPRESSION_ZLIB
                             ? static_cast<int64_t>(1.01 * tile->data_length + 12.5)
                             : tile->data_length;
  const int32_t room = buffer->capacity - buffer->used;
  if (needed + HEADER > room)
    return RB_BUFFER_FULL;

  unsigned char *image = buffer->data + buffer->used;
  int32_t stored = tile->data_length;
  if (!encoding) {
    if (stored > 0)
      memcpy(image + HEADER, tile->pixel_data, static_cast<size_t>(stored));
  } else if (deflated != nullptr) {
    // As the buffer's own deflate, which has room - HEADER to fill.
    if (deflated->length < 0)
      return deflated->length;
    if (deflated->bytes == nullptr || deflated->length > room - HEADER)
      return -1;
    stored = deflated->length;
    memcpy(image + HEADER, deflated->bytes, static_cast<size_t>(stored));
  } else {
    stored =
        encode_tile(buffer, tile, layout, width, height, quality, image + HEADER, room - HEADER);
    if (stored < 0)
      return stored; // nothing stored
  }
  const int32_t words[7] = {
      stored,           tile->rasterband_id, static_cast<int32_t>(tile->band_types),
      tile->num_pixels, tile->row,           tile->column,
      tile->level};
  for (int i = 0; i < 7; ++i)
    put_word(image + 4 * i, words[i]);
  buffer->used += HEADER + stored;
  ++buffer->tile_count;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE RB_put_tile(RB_Buffer *buffer, const VL_RASTILEINFO *tile, int32_t width,
                                     int32_t height, int32_t quality, int32_t skip_empty,
                                     int32_t encode)
{
  return put_tile(buffer, tile, width, height, quality, skip_empty, encode, nullptr);
}

extern "C" int32_t RB_deflated_tile_room(const VL_RASTILEINFO *tile)
{
  if (tile == nullptr || tile->data_length < 0)
    return 0;
  const int64_t length = tile->data_length;
  return static_cast<int32_t>(std::min<int64_t>(INT32_MAX, length + length / 8 + 64));
}

extern "C" VL_ERROR_CODE RB_deflate_tile(VLS_ZSTREAM *deflater, const VL_RASTILEINFO *tile,
                                         unsigned char *out, int32_t *length)
{
  if (deflater == nullptr || tile == nullptr || out == nullptr || length == nullptr ||
      (tile->data_length > 0 && tile->pixel_data == nullptr))
    return -65;
  const Layout layout(tile->band_types, tile->num_pixels);
  if (layout.code != VL_COMPRESSION_ZLIB || tile->data_length < 1 || tile->num_pixels < 0 ||
      layout.pixel_bytes > tile->data_length)
    return -66;
  const int32_t produced = deflate_tile(deflater, tile, layout, out, *length);
  if (produced < 0)
    return produced;
  *length = produced;
  return 0;
}

extern "C" VL_ERROR_CODE RB_put_deflated_tile(RB_Buffer *buffer, const VL_RASTILEINFO *tile,
                                              int32_t skip_empty, const unsigned char *deflated,
                                              int32_t length)
{
  const Deflated made{deflated, length};
  return put_tile(buffer, tile, 0, 0, 0, skip_empty, 1, &made);
}

extern "C" VL_ERROR_CODE RB_get_tile(RB_Buffer *buffer, VL_RASTILEINFO *tile, int32_t decode)
{
  if (tile == nullptr || tile->pixel_data == nullptr || buffer == nullptr)
    return -65;
  tile->data_length = 0;
  if (buffer->tile_count < 1)
    return RB_BUFFER_EMPTY;
  if (buffer->data == nullptr || buffer->used - buffer->read_at < HEADER)
    return -1;
  const unsigned char *image = buffer->data + buffer->read_at;
  const int32_t stored = get_word(image);
  if (stored < 0 || stored > buffer->used - buffer->read_at - HEADER)
    return -1;
  tile->rasterband_id = get_word(image + 4);
  tile->band_types = static_cast<uint32_t>(get_word(image + 8));
  tile->num_pixels = get_word(image + 12);
  tile->row = get_word(image + 16);
  tile->column = get_word(image + 20);
  tile->level = get_word(image + 24);
  const unsigned char *bytes = image + HEADER;

  VL_ERROR_CODE result = 0;
  if (decode == 0 || stored == 0) {
    if (stored > 0)
      memcpy(tile->pixel_data, bytes, static_cast<size_t>(stored));
    tile->data_length = stored;
  } else {
    const Layout layout(tile->band_types, tile->num_pixels);
    if (layout.code > VL_COMPRESSION_JP2) {
      VLS_print_debug(stderr, "RB_get_tile: invalid compression type.\n");
      return -316;
    }
    const VL_ERROR_CODE prepared = prepare_decoding(buffer, layout);
    if (prepared != 0)
      return prepared;
    // The pixel block holds the buffer's capacity: a pixel count from the
    // peer cannot make the decoded tile larger.
    const bool fits = tile->num_pixels >= 0 &&
                      layout.decoded_pixels + layout.tail_room <= buffer->capacity;
    const int32_t decoded = fits ? decode_tile(buffer, tile, layout, bytes, stored) : -1;
    if (decoded < 0)
      result = -1;
    else
      tile->data_length = decoded;
  }
  buffer->read_at += HEADER + stored;
  --buffer->tile_count;
  return result;
}

extern "C" VL_ERROR_CODE RB_send_buffer(RB_Buffer *buffer, CHANLSYS *channel)
{
  if (buffer == nullptr || channel == nullptr)
    return -10;
  bool ok = CH_write_long(channel, buffer->status) == 0 &&
            CH_write_long(channel, buffer->last) == 0 &&
            CH_write_long(channel, buffer->tile_count) == 0;
  int32_t at = buffer->read_at;
  for (int32_t t = 0; ok && t < buffer->tile_count; ++t) {
    if (buffer->used - at < HEADER)
      return -10;
    const int32_t stored = get_word(buffer->data + at);
    for (int i = 0; ok && i < 7; ++i)
      ok = CH_write_long(channel, get_word(buffer->data + at + 4 * i)) == 0;
    if (ok && stored > 0)
      ok = CH_write_block(channel, buffer->data + at + HEADER, stored) == 0;
    at += HEADER + stored;
  }
  return ok && CH_flush(channel) == 0 ? 0 : -10;
}

extern "C" VL_ERROR_CODE RB_receive_buffer(RB_Buffer *buffer, CHANLSYS *channel)
{
  if (buffer == nullptr || channel == nullptr)
    return -10;
  if (buffer->data == nullptr) {
    buffer->data = static_cast<unsigned char *>(VLS_buffer_alloc(buffer->capacity));
    if (buffer->data == nullptr)
      return VLS_NO_MEMORY_INTERNAL;
  }
  int32_t status = 0;
  int32_t last = 0;
  int32_t count = 0;
  if (CH_read_long(channel, &status) != 0 || CH_read_long(channel, &last) != 0 ||
      CH_read_long(channel, &count) != 0)
    return -10;
  // Every tile takes at least its header: a count the block cannot hold
  // is refused before any tile is read.
  if (count < 0 || count > (buffer->capacity - buffer->used) / HEADER)
    return -10;
  buffer->status = status;
  buffer->last = last;
  for (int32_t t = 0; t < count; ++t) {
    int32_t words[7];
    for (int32_t &word : words)
      if (CH_read_long(channel, &word) != 0)
        return -10;
    const int32_t stored = words[0];
    if (stored < 0 || stored > buffer->capacity - buffer->used - HEADER)
      return -10;
    unsigned char *image = buffer->data + buffer->used;
    if (stored > 0 && CH_read_block(channel, image + HEADER, stored) != 0)
      return -10;
    for (int i = 0; i < 7; ++i)
      put_word(image + 4 * i, words[i]);
    buffer->used += HEADER + stored;
    ++buffer->tile_count;
  }
  return 0;
}
