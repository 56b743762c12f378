// Merging a loaded tile with the stored tile it overlaps.
#include "streams/raster_load/tile_merge.h"

#include <cstring>

namespace
{

constexpr VL_ERROR_CODE kFailed = -1;

bool bit_set(const uint8_t *mask, int32_t index)
{
  return (mask[index / 8] & (0x80 >> (index % 8))) != 0;
}

void set_bit(uint8_t *mask, int32_t index, bool on)
{
  const auto bit = static_cast<uint8_t>(0x80 >> (index % 8));
  mask[index / 8] = static_cast<uint8_t>(on ? mask[index / 8] | bit : mask[index / 8] & ~bit);
}

// Zeroes pixel `index` of a supported depth.
void clear_pixel(uint8_t *pixels, int32_t index, int32_t depth)
{
  if (depth >= 8) {
    std::memset(pixels + static_cast<int64_t>(index) * (depth / 8), 0,
                static_cast<size_t>(depth / 8));
    return;
  }
  const int64_t first = static_cast<int64_t>(index) * depth;
  for (int64_t b = first; b < first + depth; ++b)
    pixels[b / 8] = static_cast<uint8_t>(pixels[b / 8] & ~(0x80 >> (b % 8)));
}

bool depth_supported(int32_t depth)
{
  return depth > 0 && (depth < 8 || depth % 8 == 0);
}

} // namespace

extern "C" {

VL_ERROR_CODE S_copy_pixel(const uint8_t *from, uint8_t *to, int32_t index, int32_t depth,
                           VLS_ERROR_LOG *log)
{
  if (!depth_supported(depth)) {
    if (log)
      VLS_print_vlmerr(log, 0, "Unsupported pixel depth: %d.\n", depth);
    return kFailed;
  }
  if (depth >= 8) {
    const int64_t offset = static_cast<int64_t>(index) * (depth / 8);
    std::memcpy(to + offset, from + offset, static_cast<size_t>(depth / 8));
    return 0;
  }
  const int64_t first = static_cast<int64_t>(index) * depth;
  for (int64_t b = first; b < first + depth; ++b) {
    const auto bit = static_cast<uint8_t>(0x80 >> (b % 8));
    to[b / 8] = static_cast<uint8_t>((from[b / 8] & bit) ? to[b / 8] | bit : to[b / 8] & ~bit);
  }
  return 0;
}

VL_ERROR_CODE S_merge_tile(int32_t mode, int32_t depth, int32_t tile_width, int32_t tile_height,
                           const uint8_t *stored, int32_t stored_length, uint8_t *incoming,
                           int32_t *incoming_length, VLS_ERROR_LOG *log)
{
  if (!depth_supported(depth)) {
    if (log)
      VLS_print_vlmerr(log, 0, "Unsupported pixel depth: %d.\n", depth);
    return kFailed;
  }
  if (tile_width < 1 || tile_height < 1)
    return kFailed;
  const int64_t count64 = static_cast<int64_t>(tile_width) * tile_height;
  const int64_t pixel_bytes64 = (count64 * depth + 7) / 8;
  const int64_t mask_bytes64 = (count64 + 7) / 8;
  if (pixel_bytes64 + mask_bytes64 > INT32_MAX)
    return kFailed;
  const auto count = static_cast<int32_t>(count64);
  const auto pixel_bytes = static_cast<int32_t>(pixel_bytes64);
  const auto mask_bytes = static_cast<int32_t>(mask_bytes64);
  const int32_t length = *incoming_length;
  if (length == pixel_bytes)
    return mode == SV_MOSAIC_CLIP ? kFailed : 0;
  if (length != pixel_bytes + mask_bytes ||
      (stored_length != pixel_bytes && stored_length != pixel_bytes + mask_bytes))
    return kFailed;
  uint8_t *mask = incoming + pixel_bytes;
  const uint8_t *stored_mask = stored_length == pixel_bytes ? nullptr : stored + pixel_bytes;
  bool any = false, all = true;
  if (mode == SV_MOSAIC_CLIP) {
    std::memcpy(incoming, stored, static_cast<size_t>(pixel_bytes));
    for (int32_t i = 0; i < count; ++i) {
      const bool valid = bit_set(mask, i) && (!stored_mask || bit_set(stored_mask, i));
      if (!valid)
        clear_pixel(incoming, i, depth);
      set_bit(mask, i, valid);
      any = any || valid;
    }
    *incoming_length = any ? length : 0;
    return 0;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (!bit_set(mask, i) && (!stored_mask || bit_set(stored_mask, i))) {
      S_copy_pixel(stored, incoming, i, depth, log);
      set_bit(mask, i, true);
    }
    all = all && bit_set(mask, i);
  }
  *incoming_length = all ? pixel_bytes : length;
  return 0;
}

} // extern "C"
