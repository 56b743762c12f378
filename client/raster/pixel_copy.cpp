// Runs of packed pixels copied between blocks, most significant bit first.
#include "vlm_raster_load.h"

#include <cstdio>
#include <cstring>

namespace
{

bool bit_of(const unsigned char *bytes, int64_t bit)
{
  return (bytes[bit / 8] & (0x80u >> (bit % 8))) != 0;
}

void put_bit(unsigned char *bytes, int64_t bit, bool value)
{
  const auto mask = static_cast<unsigned char>(0x80u >> (bit % 8));
  if (value)
    bytes[bit / 8] |= mask;
  else
    bytes[bit / 8] &= static_cast<unsigned char>(~mask);
}

} // namespace

extern "C" VL_ERROR_CODE VLS_copy_pixels(unsigned char *target, int64_t target_index,
                                         const unsigned char *source, int64_t source_index,
                                         int64_t count, int32_t bits_per_pixel)
{
  const int64_t b = bits_per_pixel;
  if (b % 8 == 0) {
    std::memmove(target + target_index * b / 8, source + source_index * b / 8,
                 static_cast<size_t>(count * b / 8));
    return 0;
  }
  if (b > 7) {
    std::fprintf(stderr, "Unsupported pixel depth: %d.\n", bits_per_pixel);
    return -1;
  }
  int64_t from = source_index * b;
  int64_t to = target_index * b;
  int64_t left = count * b;
  while (left > 0) {
    if (from % 8 == 0 && to % 8 == 0 && left >= 8) {
      const int64_t bytes = left / 8;
      std::memmove(target + to / 8, source + from / 8, static_cast<size_t>(bytes));
      from += bytes * 8;
      to += bytes * 8;
      left -= bytes * 8;
      continue;
    }
    put_bit(target, to++, bit_of(source, from++));
    --left;
  }
  return 0;
}

extern "C" VL_ERROR_CODE VLS_copy_mask_bits(unsigned char *target, int64_t target_index,
                                            const unsigned char *source, int64_t source_index,
                                            int64_t count)
{
  return VLS_copy_pixels(target, target_index, source, source_index, count, 1);
}
