// Resampling of pyramid tiles: nearest, average and cubic. Sources are
// addressed as one mosaic of the source tiles; an invalid or missing
// source pixel takes no part.
#include "streams/raster_load/pyramid_resample.h"

#include <cmath>
#include <cstring>

#include "vlm_pixel_codec.h"

namespace
{

constexpr VL_ERROR_CODE kBadArgument = -66;
constexpr VL_ERROR_CODE kNoSourceTile = -1004;

using Reader = void (*)(const void *, int32_t, double *);
using Writer = void (*)(void *, int32_t, double);

struct PixelAccess {
  Reader read = nullptr;
  Writer write = nullptr;
  bool integer = true;
};

PixelAccess access_of(int32_t type)
{
  switch (type) {
  case VLS_PIXEL_TYPE_1BIT:
    return {VLS_pixel_read_1bit, VLS_pixel_write_1bit, true};
  case VLS_PIXEL_TYPE_4BIT:
    return {VLS_pixel_read_4bit, VLS_pixel_write_4bit, true};
  case VLS_PIXEL_TYPE_UCHAR:
    return {VLS_pixel_read_uchar, VLS_pixel_write_uchar, true};
  case VLS_PIXEL_TYPE_CHAR:
    return {VLS_pixel_read_char, VLS_pixel_write_char, true};
  case VLS_PIXEL_TYPE_USHORT:
    return {VLS_pixel_read_ushort, VLS_pixel_write_ushort, true};
  case VLS_PIXEL_TYPE_SHORT:
    return {VLS_pixel_read_short, VLS_pixel_write_short, true};
  case VLS_PIXEL_TYPE_ULONG:
    return {VLS_pixel_read_ulong, VLS_pixel_write_ulong, true};
  case VLS_PIXEL_TYPE_LONG:
    return {VLS_pixel_read_long, VLS_pixel_write_long, true};
  case VLS_PIXEL_TYPE_FLOAT:
    return {VLS_pixel_read_float, VLS_pixel_write_float, false};
  case VLS_PIXEL_TYPE_DOUBLE:
    return {VLS_pixel_read_double, VLS_pixel_write_double, false};
  default:
    return {};
  }
}

bool bit_set(const uint8_t *mask, int32_t index)
{
  return (mask[index / 8] & (0x80 >> (index % 8))) != 0;
}

// The source tiles seen as one mosaic of span x span tiles.
class Mosaic
{
public:
  Mosaic(const SV_PYRAMID_TILES &tiles, int32_t span, const PixelAccess &access)
      : tiles_(tiles), span_(span), access_(access)
  {
  }

  // The pixel at mosaic (x, y), when present and valid.
  bool value(int32_t x, int32_t y, double *value) const
  {
    const int32_t w = tiles_.tile_width, h = tiles_.tile_height;
    if (x < 0 || y < 0 || x >= w * span_ || y >= h * span_)
      return false;
    const int32_t slot = (y / h) * span_ + x / w;
    const void *pixels = tiles_.pixels[slot];
    if (!pixels)
      return false;
    const int32_t index = (y % h) * w + x % w;
    const uint8_t *mask = tiles_.masks[slot];
    if (mask && !bit_set(mask, index))
      return false;
    access_.read(pixels, index, value);
    return true;
  }

private:
  const SV_PYRAMID_TILES &tiles_;
  int32_t span_;
  const PixelAccess &access_;
};

// Writes the output pixel, or clears it and its mask bit.
void put(SV_PYRAMID_TILES &tiles, const PixelAccess &access, int32_t index, bool valid,
         double value)
{
  const auto bit = static_cast<uint8_t>(0x80 >> (index % 8));
  access.write(tiles.out_pixels, index, valid ? value : 0.0);
  uint8_t &byte = tiles.out_mask[index / 8];
  byte = static_cast<uint8_t>(valid ? byte | bit : byte & ~bit);
}

// Visits every output pixel with its 2 x 2 sources' top-left mosaic
// corner; a centred mosaic has a ring of one tile around the sources.
template <typename Pixel>
void each_output(SV_PYRAMID_TILES &tiles, bool centred, const Pixel &pixel)
{
  const int32_t w = tiles.tile_width, h = tiles.tile_height;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      pixel(y * w + x, (centred ? w : 0) + 2 * x, (centred ? h : 0) + 2 * y);
}

void resample_nearest(SV_PYRAMID_TILES &tiles, const PixelAccess &access)
{
  const Mosaic mosaic(tiles, 2, access);
  each_output(tiles, false, [&](int32_t index, int32_t sx, int32_t sy) {
    static constexpr int32_t kOrder[4][2] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
    double value = 0;
    bool valid = false;
    for (const auto &d : kOrder)
      if ((valid = mosaic.value(sx + d[0], sy + d[1], &value)))
        break;
    put(tiles, access, index, valid, value);
  });
}

// The mean of the valid sources; integers rounded down (the sum of four
// shifted right by two).
void resample_average(SV_PYRAMID_TILES &tiles, const PixelAccess &access)
{
  const Mosaic mosaic(tiles, 2, access);
  each_output(tiles, false, [&](int32_t index, int32_t sx, int32_t sy) {
    double sum = 0;
    int32_t count = 0;
    for (int32_t dy = 0; dy < 2; ++dy)
      for (int32_t dx = 0; dx < 2; ++dx) {
        double value = 0;
        if (mosaic.value(sx + dx, sy + dy, &value)) {
          sum += value;
          ++count;
        }
      }
    double mean = 0;
    if (count > 0)
      mean = access.integer ? std::floor(sum / count) : (count == 4 ? sum * 0.25 : sum / count);
    put(tiles, access, index, count > 0, mean);
  });
}

// The 4-tap filter across and down; the weights of invalid sources are
// left out and the rest scaled to one. The writer rounds and clamps.
void resample_cubic(SV_PYRAMID_TILES &tiles, const PixelAccess &access)
{
  static constexpr double kWeights[4] = {1.0 / 48, 23.0 / 48, 23.0 / 48, 1.0 / 48};
  const Mosaic mosaic(tiles, 4, access);
  each_output(tiles, true, [&](int32_t index, int32_t sx, int32_t sy) {
    double total = 0, weight = 0;
    bool own = false;
    for (int32_t j = 0; j < 4; ++j)
      for (int32_t i = 0; i < 4; ++i) {
        double value = 0;
        if (!mosaic.value(sx - 1 + i, sy - 1 + j, &value))
          continue;
        own = own || ((i == 1 || i == 2) && (j == 1 || j == 2));
        total += kWeights[i] * kWeights[j] * value;
        weight += kWeights[i] * kWeights[j];
      }
    put(tiles, access, index, own, own ? total / weight : 0.0);
  });
}

} // namespace

extern "C" VL_ERROR_CODE S_pyramid_resample(int32_t method, SV_PYRAMID_TILES *tiles)
{
  const PixelAccess access = access_of(tiles ? tiles->pixel_type : 0);
  if (!tiles || !access.read || method < SV_PYRAMID_NEAREST || method > SV_PYRAMID_CUBIC ||
      tiles->tile_width < 1 || tiles->tile_height < 1)
    return kBadArgument;
  // The output's own sources: slots 0-3, or the middle four of sixteen.
  static constexpr int32_t kOwn[2][4] = {{0, 1, 2, 3}, {5, 6, 9, 10}};
  const int32_t *own = kOwn[method == SV_PYRAMID_CUBIC ? 1 : 0];
  bool any = false;
  for (int32_t k = 0; k < 4; ++k)
    any = any || tiles->pixels[own[k]] != nullptr;
  if (!any)
    return kNoSourceTile;
  switch (method) {
  case SV_PYRAMID_NEAREST:
    resample_nearest(*tiles, access);
    break;
  case SV_PYRAMID_AVERAGE:
    resample_average(*tiles, access);
    break;
  default:
    resample_cubic(*tiles, access);
    break;
  }
  return 0;
}
