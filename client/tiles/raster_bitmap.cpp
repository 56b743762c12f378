// Validity bitmaps: bit access, whole-byte fills and copies where runs are
// byte aligned, and the serialized and encoded forms.
#include "vlm_errlog.h"
#include "vlm_files.h"
#include "vlm_raster_bitmap.h"
#include "vlm_tile_codecs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{

constexpr int32_t HEADER = VLS_RASTER_BITMAP_HEADER_SIZE;

unsigned char mask_of(int64_t bit)
{
  return static_cast<unsigned char>(0x80u >> (bit % 8));
}

void put_bit(unsigned char *bits, int64_t bit, bool value)
{
  if (value)
    bits[bit / 8] |= mask_of(bit);
  else
    bits[bit / 8] &= static_cast<unsigned char>(~mask_of(bit));
}

bool get_bit(const unsigned char *bits, int64_t bit)
{
  return (bits[bit / 8] & mask_of(bit)) != 0;
}

void put_int32(unsigned char *at, int32_t value)
{
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i)
    at[i] = static_cast<unsigned char>(v >> (8 * i));
}

int32_t get_int32(const unsigned char *at)
{
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | at[i];
  return static_cast<int32_t>(v);
}

// Byte length of the bits, or -1 when the bit count does not fit 32 bits.
int32_t byte_length_for(int32_t width, int32_t height)
{
  const int64_t bits = int64_t{width} * height;
  if (width < 0 || height < 0 || bits > INT32_MAX - 7)
    return -1;
  return static_cast<int32_t>((bits + 7) / 8);
}

// Whether every bit of the bitmap equals `value`.
bool all_bits(const Raster_Bitmap *bitmap, bool value)
{
  if (bitmap == nullptr)
    return false;
  if (bitmap->byte_length == 0)
    return true;
  const unsigned char whole = value ? 0xFF : 0x00;
  const int32_t last = bitmap->byte_length - 1;
  for (int32_t i = 0; i < last; ++i)
    if (bitmap->bits[i] != whole)
      return false;
  for (int64_t bit = int64_t{last} * 8; bit < bitmap->bit_count; ++bit)
    if (get_bit(bitmap->bits, bit) != value)
      return false;
  return true;
}

struct Block {
  unsigned char *bytes = nullptr;
  int32_t size = 0;
  explicit Block(int32_t length)
      : bytes(static_cast<unsigned char *>(VLS_buffer_alloc(length))), size(length)
  {
  }
  ~Block()
  {
    if (bytes != nullptr)
      VLS_buffer_free(bytes, size);
  }
  Block(const Block &) = delete;
  Block &operator=(const Block &) = delete;
  unsigned char *release()
  {
    unsigned char *out = bytes;
    bytes = nullptr;
    return out;
  }
};

} // namespace

extern "C" Raster_Bitmap *VLS_raster_bitmap_create(int32_t width, int32_t height,
                                                   unsigned char *bits, int32_t initialise,
                                                   int32_t value)
{
  const int32_t byte_length = byte_length_for(width, height);
  if (byte_length < 0)
    return nullptr;
  auto *bitmap = new (std::nothrow) Raster_Bitmap{width * height, byte_length, width, height, bits};
  if (bitmap == nullptr)
    return nullptr;
  if (bits == nullptr && byte_length > 0) {
    bitmap->bits = static_cast<unsigned char *>(VLS_buffer_alloc(byte_length));
    if (bitmap->bits == nullptr) {
      delete bitmap;
      return nullptr;
    }
    initialise = 1;
  }
  if (initialise != 0)
    VLS_raster_bitmap_reset(bitmap, value);
  return bitmap;
}

extern "C" VL_ERROR_CODE VLS_raster_bitmap_reset(Raster_Bitmap *bitmap, int32_t value)
{
  if (bitmap->byte_length > 0)
    memset(bitmap->bits, value != 0 ? 0xFF : 0x00, static_cast<size_t>(bitmap->byte_length));
  return 0;
}

extern "C" void VLS_raster_bitmap_destroy(Raster_Bitmap *bitmap, int32_t free_bits)
{
  if (bitmap == nullptr)
    return;
  if (free_bits != 0 && bitmap->bits != nullptr && bitmap->byte_length > 0)
    VLS_buffer_free(bitmap->bits, bitmap->byte_length);
  delete bitmap;
}

extern "C" VL_ERROR_CODE VLS_raster_bitmap_set_buffer(Raster_Bitmap *bitmap, unsigned char *bits,
                                                      int32_t size)
{
  if (bitmap == nullptr || bits == nullptr || size < bitmap->byte_length) {
    fputs("VLS_raster_bitmap_set_buffer() failed.\n", stderr);
    return -1;
  }
  bitmap->bits = bits;
  return 0;
}

extern "C" int32_t VLS_raster_bitmap_test(const Raster_Bitmap *bitmap, int32_t x, int32_t y)
{
  if (bitmap == nullptr || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height)
    return 0;
  const int64_t bit = int64_t{y} * bitmap->width + x;
  return bitmap->bits[bit / 8] & mask_of(bit);
}

extern "C" VL_ERROR_CODE VLS_raster_bitmap_set(Raster_Bitmap *bitmap, int32_t x, int32_t y,
                                               int32_t value)
{
  if (bitmap == nullptr)
    return -1;
  const int64_t bit = int64_t{y} * bitmap->width + x;
  if (bit < 0 || bit >= bitmap->bit_count)
    return -1;
  put_bit(bitmap->bits, bit, value != 0);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_raster_bitmap_set_range(Raster_Bitmap *bitmap,
                                                     const int64_t rectangle[4], int32_t value)
{
  if (bitmap == nullptr || rectangle == nullptr)
    return -65;
  const int64_t min_x = std::max<int64_t>(rectangle[0], 0);
  const int64_t min_y = std::max<int64_t>(rectangle[1], 0);
  const int64_t max_x = std::min<int64_t>(rectangle[2], int64_t{bitmap->width} - 1);
  const int64_t max_y = std::min<int64_t>(rectangle[3], int64_t{bitmap->height} - 1);
  const unsigned char whole = value != 0 ? 0xFF : 0x00;
  for (int64_t y = min_y; y <= max_y; ++y) {
    const int64_t row = y * bitmap->width;
    int64_t x = min_x;
    while (x <= max_x) {
      const int64_t bit = row + x;
      const int64_t left = max_x - x + 1;
      if (bit % 8 == 0 && left >= 8) {
        const int64_t bytes = left / 8;
        memset(bitmap->bits + bit / 8, whole, static_cast<size_t>(bytes));
        x += bytes * 8;
      } else {
        put_bit(bitmap->bits, bit, value != 0);
        ++x;
      }
    }
  }
  return 0;
}

extern "C" VL_ERROR_CODE VLS_raster_bitmap_copy(Raster_Bitmap *destination,
                                                const Raster_Bitmap *source, int32_t x, int32_t y)
{
  if (destination == nullptr || source == nullptr)
    return -65;
  if (x < 0 || y < 0)
    return -66;
  for (int64_t r = 0; r < source->height && y + r < destination->height; ++r) {
    const int64_t from_row = r * source->width;
    const int64_t to_row = (y + r) * destination->width;
    int64_t c = 0;
    while (c < source->width && x + c < destination->width) {
      const int64_t from = from_row + c;
      const int64_t to = to_row + x + c;
      const int64_t run = std::min<int64_t>(source->width - c, destination->width - x - c);
      if (from % 8 == 0 && to % 8 == 0 && run >= 8) {
        const int64_t bytes = run / 8;
        memcpy(destination->bits + to / 8, source->bits + from / 8, static_cast<size_t>(bytes));
        c += bytes * 8;
      } else {
        put_bit(destination->bits, to, get_bit(source->bits, from));
        ++c;
      }
    }
  }
  return 0;
}

extern "C" int32_t VLS_raster_bitmap_is_full(const Raster_Bitmap *bitmap)
{
  return all_bits(bitmap, true) ? 1 : 0;
}

extern "C" int32_t VLS_raster_bitmap_is_empty(const Raster_Bitmap *bitmap)
{
  return all_bits(bitmap, false) ? 1 : 0;
}

extern "C" int32_t VLS_raster_bitmap_get_serialized_length(int32_t width, int32_t height)
{
  if (width < 1 || height < 1)
    return 0;
  const int32_t bytes = byte_length_for(width, height);
  return bytes < 0 || bytes > INT32_MAX - HEADER ? 0 : bytes + HEADER;
}

namespace
{

void write_serialized(const Raster_Bitmap *bitmap, unsigned char *at)
{
  put_int32(at, bitmap->bit_count);
  put_int32(at + 4, bitmap->byte_length);
  put_int32(at + 8, bitmap->width);
  put_int32(at + 12, bitmap->height);
  put_int32(at + 16, 0);
  if (bitmap->byte_length > 0)
    memcpy(at + HEADER, bitmap->bits, static_cast<size_t>(bitmap->byte_length));
}

// The room zlib may need for s bytes.
int32_t deflate_bound(int32_t s)
{
  return static_cast<int32_t>(1.001 * s + 12.5);
}

} // namespace

extern "C" VL_ERROR_CODE VLS_raster_bitmap_serialize(const Raster_Bitmap *bitmap,
                                                     unsigned char **block, int32_t *length)
{
  if (bitmap == nullptr || block == nullptr || length == nullptr)
    return -65;
  *block = nullptr;
  *length = 0;
  const int32_t size = bitmap->byte_length + HEADER;
  Block out(size);
  if (out.bytes == nullptr)
    return VLS_NO_MEMORY_INTERNAL;
  write_serialized(bitmap, out.bytes);
  *length = size;
  *block = out.release();
  return 0;
}

extern "C" Raster_Bitmap *VLS_raster_bitmap_deserialize(const unsigned char *block, int32_t length,
                                                        int32_t width, int32_t height)
{
  if (block == nullptr || length < HEADER)
    return nullptr;
  const int32_t byte_length = get_int32(block + 4);
  if (get_int32(block + 8) != width || get_int32(block + 12) != height ||
      byte_length != byte_length_for(width, height) || int64_t{byte_length} + HEADER != length ||
      get_int32(block) != width * height)
    return nullptr;
  Raster_Bitmap *bitmap = VLS_raster_bitmap_create(width, height, nullptr, 0, 0);
  if (bitmap != nullptr && byte_length > 0)
    memcpy(bitmap->bits, block + HEADER, static_cast<size_t>(byte_length));
  return bitmap;
}

extern "C" int32_t VLS_raster_bitmap_get_encoded_length(int32_t width, int32_t height)
{
  const int32_t s = VLS_raster_bitmap_get_serialized_length(width, height);
  return s == 0 ? 0 : deflate_bound(s) + 4;
}

extern "C" VL_ERROR_CODE VLS_raster_bitmap_encode(const Raster_Bitmap *bitmap,
                                                  unsigned char **block, int32_t *block_size,
                                                  int32_t *encoded_length)
{
  if (bitmap == nullptr || block == nullptr || block_size == nullptr || encoded_length == nullptr)
    return -65;
  *block = nullptr;
  *block_size = 0;
  *encoded_length = 0;
  const int32_t s = bitmap->byte_length + HEADER;
  if (s <= VLS_RASTER_BITMAP_PLAIN_LIMIT) {
    Block out(s);
    if (out.bytes == nullptr)
      return VLS_NO_MEMORY_INTERNAL;
    write_serialized(bitmap, out.bytes);
    *block_size = *encoded_length = s;
    *block = out.release();
    return 0;
  }
  // The serialized form sits behind the room of the deflated one.
  const int32_t bound = deflate_bound(s);
  Block out(s + bound + 4);
  if (out.bytes == nullptr)
    return VLS_NO_MEMORY_INTERNAL;
  write_serialized(bitmap, out.bytes + bound + 4);
  VLS_ZSTREAM *deflater = nullptr;
  const VL_ERROR_CODE made = VLS_deflate_init(&deflater);
  if (made != 0)
    return made;
  int32_t packed = bound;
  const VL_ERROR_CODE status =
      VLS_deflate(deflater, out.bytes + 4, &packed, out.bytes + bound + 4, s);
  VLS_deflate_end(deflater);
  if (status != 0) {
    VLS_print_debug(stderr, "VLS_deflate: %d\n", status);
    return -1;
  }
  put_int32(out.bytes, packed);
  *block_size = out.size;
  *encoded_length = packed + 4;
  *block = out.release();
  return 0;
}

extern "C" Raster_Bitmap *VLS_raster_bitmap_decode(const unsigned char *block, int32_t length,
                                                   int32_t width, int32_t height)
{
  if (block == nullptr || length < 4)
    return nullptr;
  const int32_t first = get_int32(block);
  if (int64_t{first} == int64_t{width} * height)
    return VLS_raster_bitmap_deserialize(block, length, width, height);
  const int32_t s = VLS_raster_bitmap_get_serialized_length(width, height);
  if (s == 0 || first < 0 || first > length - 4)
    return nullptr;
  Block serialized(s);
  if (serialized.bytes == nullptr)
    return nullptr;
  VLS_ZSTREAM *inflater = nullptr;
  if (VLS_inflate_init(&inflater) != 0)
    return nullptr;
  int32_t produced = s;
  const VL_ERROR_CODE status = VLS_inflate(inflater, serialized.bytes, &produced, block + 4, first);
  VLS_inflate_end(inflater);
  if (status != 0) {
    VLS_print_debug(stderr, "VLS_inflate: %d\n", status);
    return nullptr;
  }
  if (produced != s)
    return nullptr;
  return VLS_raster_bitmap_deserialize(serialized.bytes, s, width, height);
}
