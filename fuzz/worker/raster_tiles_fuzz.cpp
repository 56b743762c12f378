// Tiles a raster load reads from the client: byte 0 picks the routine (even:
// a tile merged over a stored one, odd: a pyramid tile resampled), bytes 1-4
// its mode or method, pixel depth or type, and tile size; the rest is the
// tiles' bytes (for a merge, byte 5 splits them between stored and
// incoming; for a resample, byte 5 marks the missing and masked sources).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "streams/raster_load/pyramid_resample.h"
#include "streams/raster_load/tile_merge.h"
#include "vlm_pixel_codec.h"

namespace
{

constexpr int32_t kDepths[] = {1, 2, 4, 8, 12, 16, 32, 64};
constexpr int32_t kTypes[] = {VLS_PIXEL_TYPE_1BIT,
                              VLS_PIXEL_TYPE_4BIT,
                              VLS_PIXEL_TYPE_UCHAR,
                              VLS_PIXEL_TYPE_CHAR,
                              VLS_PIXEL_TYPE_USHORT,
                              VLS_PIXEL_TYPE_SHORT,
                              VLS_PIXEL_TYPE_ULONG,
                              VLS_PIXEL_TYPE_LONG,
                              VLS_PIXEL_TYPE_FLOAT,
                              VLS_PIXEL_TYPE_DOUBLE,
                              99};

void merge(const uint8_t *data, size_t size)
{
  const int32_t mode = data[1] % 4;
  const int32_t depth = kDepths[data[2] % 8];
  const int32_t width = 1 + data[3] % 16, height = 1 + data[4] % 16;
  const size_t split = std::min<size_t>(data[5], size - 6);
  const uint8_t *bytes = data + 6;
  std::vector<uint8_t> stored(bytes, bytes + split);
  const int64_t count = static_cast<int64_t>(width) * height;
  const auto room = static_cast<size_t>((count * 64 + 7) / 8 + (count + 7) / 8);
  std::vector<uint8_t> incoming(bytes + split, bytes + (size - 6));
  auto length = static_cast<int32_t>(incoming.size());
  incoming.resize(std::max(room, incoming.size()));
  const VL_ERROR_CODE status =
      S_merge_tile(mode, depth, width, height, stored.data(), static_cast<int32_t>(stored.size()),
                   incoming.data(), &length, nullptr);
  if (status == 0 && (length < 0 || static_cast<size_t>(length) > incoming.size()))
    std::abort();
}

void resample(const uint8_t *data, size_t size)
{
  const int32_t method = data[1] % 5;
  const int32_t type = kTypes[data[2] % 11];
  SV_PYRAMID_TILES tiles{};
  tiles.pixel_type = type;
  tiles.tile_width = 1 + data[3] % 8;
  tiles.tile_height = 1 + data[4] % 8;
  const int32_t count = tiles.tile_width * tiles.tile_height;
  const auto pixel_bytes = static_cast<size_t>((count * 64 + 7) / 8);
  const auto mask_bytes = static_cast<size_t>((count + 7) / 8);
  std::vector<uint8_t> pool(16 * (pixel_bytes + mask_bytes), 0);
  const size_t given = std::min(pool.size(), size - 6);
  std::memcpy(pool.data(), data + 6, given);
  for (int32_t slot = 0; slot < 16; ++slot) {
    uint8_t *block = pool.data() + static_cast<size_t>(slot) * (pixel_bytes + mask_bytes);
    const bool missing = (data[5] >> (slot % 8)) & 1;
    tiles.pixels[slot] = missing && slot < 8 ? nullptr : block;
    tiles.masks[slot] = slot >= 8 && missing ? block + pixel_bytes : nullptr;
  }
  std::vector<uint8_t> out(pixel_bytes), out_mask(mask_bytes);
  tiles.out_pixels = out.data();
  tiles.out_mask = out_mask.data();
  S_pyramid_resample(method, &tiles);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 6)
    return 0;
  if (data[0] % 2 == 0)
    merge(data, size);
  else
    resample(data, size);
  return 0;
}
