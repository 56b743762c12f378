// What a pixel type word says about a block, and the byte work that the
// encoder and the decoder share.
#ifndef VLM_RASTER_PIXEL_FRAME_H
#define VLM_RASTER_PIXEL_FRAME_H

#include "vlm_pixel_codec.h"

#include <algorithm>
#include <cstdint>

namespace pixel_codec
{

// First byte of a JPEG or JPEG 2000 frame.
constexpr unsigned char kNoTrailingPart = 0;
constexpr unsigned char kWithTrailingPart = 255;
constexpr int32_t kFrameHeader = 5; // the marker and the stream's size
constexpr int32_t kHighestCompression = VL_COMPRESSION_JP2;

struct PixelWord {
  int32_t compression;
  int32_t type;
  int32_t bits;

  explicit PixelWord(int32_t word)
      : compression(VL_PIXEL_COMPRESSION(word)), type(VL_PIXEL_TYPE_CODE(word)), bits(type >> 3)
  {
  }
  // Pixels of 16, 32 or 64 bits, stored big-endian outside JPEG 2000.
  bool multi_byte() const
  {
    return bits == 16 || bits == 32 || bits == 64;
  }
  bool reversed() const
  {
    return multi_byte() && compression != VL_COMPRESSION_JP2;
  }
  int32_t pixel_size() const
  {
    return bits / 8;
  }
};

// Reverses the bytes of each whole pixel of `size` bytes among `count`.
inline void reverse_pixels(unsigned char *bytes, int64_t count, int32_t size)
{
  for (int64_t at = 0; at + size <= count; at += size)
    std::reverse(bytes + at, bytes + at + size);
}

inline void copy_reversed(unsigned char *to, const unsigned char *from, int64_t count, int32_t size)
{
  for (int64_t at = 0; at + size <= count; at += size)
    std::reverse_copy(from + at, from + at + size, to + at);
}

inline void put_le32(unsigned char *at, uint32_t value)
{
  for (int i = 0; i < 4; ++i)
    at[i] = static_cast<unsigned char>(value >> (8 * i));
}

inline uint32_t get_le32(const unsigned char *at)
{
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

} // namespace pixel_codec

#endif
