// Statistics of the rasters of an export file: the tiles of one raster
// cell, and what every cell of a raster column adds up to.
#include "vlm_export_rasters.h"
#include "vlm_raster_attr_api.h"
#include "vlm_raster_column_api.h"

#include <algorithm>
#include <cstdint>

namespace
{

constexpr VL_ERROR_CODE kInvalidPointer = -65;
constexpr VL_ERROR_CODE kColumnOutOfRange = -227;
constexpr VL_ERROR_CODE kRasterOutOfRange = -229;
constexpr VL_ERROR_CODE kBandOutOfRange = -246;
constexpr int32_t kNullIndicator = 1;
constexpr int32_t kStartMinimum = 2147483647;
constexpr double kEmptyMinimum = 9.999e35;

void start(VLS_RASCOLSTATS_FIGURE &figure)
{
  figure = VLS_RASCOLSTATS_FIGURE{0, 0, kStartMinimum, 0};
}

// Sums of values read from a file stop at the ends of their range rather
// than wrap.
int32_t saturated_sum(int32_t sum, int32_t value)
{
  const int64_t wide = static_cast<int64_t>(sum) + value;
  return static_cast<int32_t>(std::clamp<int64_t>(wide, INT32_MIN, INT32_MAX));
}

void add(VLS_RASCOLSTATS_FIGURE &figure, int32_t value)
{
  figure.sum = saturated_sum(figure.sum, value);
  figure.max = std::max(figure.max, value);
  figure.min = std::min(figure.min, value);
}

double mean(int32_t sum, int32_t count)
{
  return static_cast<double>(sum) / count;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_rasattrstats_init(VLS_RASATTRSTATS *stats, const VL_RASTERATTR *attr)
{
  if (stats == nullptr)
    return kInvalidPointer;
  if (const VL_ERROR_CODE status = VLS_rasterattr_ok(attr); status != 0)
    return status;
  *stats = VLS_RASATTRSTATS{};
  stats->rascol_id = attr->rascol_id;
  stats->raster_id = attr->raster_id;
  stats->num_bands = attr->num_bands;
  stats->tile_width = attr->tile_width;
  stats->tile_height = attr->tile_height;
  stats->bits_per_pixel = attr->pixel_type >> 3;
  stats->tile_bytes_min = static_cast<uint32_t>(kStartMinimum);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_rasattrstats_ok(const VLS_RASATTRSTATS *stats)
{
  if (stats == nullptr)
    return kInvalidPointer;
  if (stats->rascol_id < 1)
    return kColumnOutOfRange;
  if (stats->raster_id < 1)
    return kRasterOutOfRange;
  return stats->num_bands < 1 ? kBandOutOfRange : 0;
}

extern "C" VL_ERROR_CODE VLS_rasattrstats_update_tileinfo(VLS_RASATTRSTATS *stats,
                                                          const VL_RASTILEINFO *tile)
{
  if (const VL_ERROR_CODE status = VLS_rasattrstats_ok(stats); status != 0)
    return status;
  if (tile == nullptr)
    return kInvalidPointer;
  const auto length = static_cast<uint32_t>(tile->data_length);
  stats->num_tiles = saturated_sum(stats->num_tiles, 1);
  stats->tile_bytes_total += tile->data_length;
  stats->tile_bytes_max = std::max(stats->tile_bytes_max, length);
  stats->tile_bytes_min = std::min(stats->tile_bytes_min, length);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_rasattrstats_calculate(VLS_RASATTRSTATS *stats)
{
  if (const VL_ERROR_CODE status = VLS_rasattrstats_ok(stats); status != 0)
    return status;
  if (stats->num_tiles >= 1)
    stats->tile_bytes_mean = stats->tile_bytes_total / stats->num_tiles;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_rascolstats_init(VLS_RASCOLSTATS *stats,
                                              const VL_RASCOLINFO *rascolinfo)
{
  if (stats == nullptr)
    return kInvalidPointer;
  if (const VL_ERROR_CODE status = VLS_rastercolumn_info_ok(rascolinfo); status != 0)
    return status;
  *stats = VLS_RASCOLSTATS{};
  stats->rascol_id = rascolinfo->rastercolumn_id;
  stats->min_raster_id = kStartMinimum;
  for (VLS_RASCOLSTATS_FIGURE *figure :
       {&stats->bands, &stats->image_width, &stats->image_height, &stats->tiles_per_band,
        &stats->bits_per_pixel, &stats->tile_width, &stats->tile_height})
    start(*figure);
  stats->tile_bytes_min = static_cast<uint32_t>(kStartMinimum);
  stats->extent = VL_ENVELOPE{kEmptyMinimum, kEmptyMinimum, -kEmptyMinimum, -kEmptyMinimum};
  return 0;
}

extern "C" VL_ERROR_CODE VLS_rascolstats_ok(const VLS_RASCOLSTATS *stats)
{
  if (stats == nullptr)
    return kInvalidPointer;
  return stats->rascol_id < 1 ? kColumnOutOfRange : 0;
}

extern "C" VL_ERROR_CODE VLS_rascolstats_update_rasterattr(VLS_RASCOLSTATS *stats,
                                                           const VL_RASTERATTR *attr,
                                                           const VLS_RASATTRSTATS *tile_stats,
                                                           int32_t indicator)
{
  if (const VL_ERROR_CODE status = VLS_rascolstats_ok(stats); status != 0)
    return status;
  if (indicator == kNullIndicator) {
    stats->num_null_rasters = saturated_sum(stats->num_null_rasters, 1);
    return 0;
  }
  if (attr == nullptr)
    return kInvalidPointer;
  stats->num_rasters = saturated_sum(stats->num_rasters, 1);
  stats->max_raster_id = std::max(stats->max_raster_id, attr->raster_id);
  stats->min_raster_id = std::min(stats->min_raster_id, attr->raster_id);
  add(stats->bands, attr->num_bands);
  add(stats->image_width, attr->band_width);
  add(stats->image_height, attr->band_height);
  add(stats->tile_width, attr->tile_width);
  add(stats->tile_height, attr->tile_height);
  add(stats->bits_per_pixel, attr->pixel_type >> 3);
  if (VLS_rasattrstats_ok(tile_stats) == 0 && tile_stats->rascol_id == stats->rascol_id) {
    const int32_t per_band = tile_stats->num_tiles / tile_stats->num_bands;
    stats->tiles_per_band.max = std::max(stats->tiles_per_band.max, per_band);
    stats->tiles_per_band.min = std::min(stats->tiles_per_band.min, per_band);
    stats->tiles_per_band.sum = saturated_sum(stats->tiles_per_band.sum, tile_stats->num_tiles);
    stats->tile_bytes_max = std::max(stats->tile_bytes_max, tile_stats->tile_bytes_max);
    stats->tile_bytes_min = std::min(stats->tile_bytes_min, tile_stats->tile_bytes_min);
    stats->tile_bytes_total += tile_stats->tile_bytes_total;
  }
  stats->extent.minx = std::min(stats->extent.minx, attr->extent.minx);
  stats->extent.miny = std::min(stats->extent.miny, attr->extent.miny);
  stats->extent.maxx = std::max(stats->extent.maxx, attr->extent.maxx);
  stats->extent.maxy = std::max(stats->extent.maxy, attr->extent.maxy);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_rascolstats_calculate(VLS_RASCOLSTATS *stats)
{
  if (const VL_ERROR_CODE status = VLS_rascolstats_ok(stats); status != 0)
    return status;
  const int32_t n = stats->num_rasters;
  if (n == 0)
    return 0;
  for (VLS_RASCOLSTATS_FIGURE *figure :
       {&stats->bands, &stats->image_width, &stats->image_height, &stats->bits_per_pixel,
        &stats->tile_width, &stats->tile_height})
    figure->mean = mean(figure->sum, n);
  if (stats->bands.sum > 0)
    stats->tiles_per_band.mean = mean(stats->tiles_per_band.sum, stats->bands.sum);
  if (stats->tiles_per_band.sum > 0)
    stats->tile_bytes_mean = stats->tile_bytes_total / stats->tiles_per_band.sum;
  return 0;
}
