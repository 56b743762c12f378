// The tile origin of a band: the corner of the tile that holds its upper-
// left pixel on the grid aligned on the block origin.
#include "raster/records/record_access.h"
#include "vlm_raster_band_api.h"

#include <cmath>

using namespace raster_record;

namespace
{

constexpr VL_ERROR_CODE kNoCoordref = -278;

// The size of one cell across `pixels` corner positions `span` apart; 0
// for a band one pixel across or of no extent, which then lies on the grid
// line.
double cell_size(double span, int32_t pixels)
{
  const double cell = pixels > 1 ? span / (pixels - 1) : 0;
  return std::isfinite(cell) ? cell : 0;
}

// Cells from the grid line to the pixel, halves away from zero, as a
// position in 0 .. cells - 1 of its tile. Computed in doubles so that no
// offset overflows an integer.
double cell_in_tile(double distance, double cell, int32_t cells)
{
  if (!(cell > 0))
    return 0;
  const double offset = distance / cell;
  if (!std::isfinite(offset))
    return 0;
  const double rounded = offset >= 0 ? std::trunc(offset + 0.5) : std::trunc(offset - 0.5);
  const double position = std::fmod(rounded, cells);
  return position < 0 ? position + cells : position;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_rasbandinfo_get_tile_origin(const VL_RASBANDINFO *band, double *x,
                                                         double *y)
{
  if (const VL_ERROR_CODE status = VLS_rasterband_info_ok(band); status != 0)
    return status;
  if (x == nullptr || y == nullptr)
    return kInvalidPointer;
  const VL_ENVELOPE &e = band->extent;
  if (e.minx > e.maxx || e.miny > e.maxy)
    return kNoCoordref;
  if (band->tile_width < 1 || band->tile_height < 1 || band->band_width < 1 ||
      band->band_height < 1)
    return kInvalidValue;
  const double cx = cell_size(e.maxx - e.minx, band->band_width);
  const double cy = cell_size(e.maxy - e.miny, band->band_height);
  const double i = cell_in_tile(e.minx - band->block_origin_x, cx, band->tile_width);
  const double j = cell_in_tile(band->block_origin_y - e.maxy, cy, band->tile_height);
  *x = e.minx - cx * i;
  *y = e.maxy + cy * j;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_tile_origin_API(const VL_RASBANDINFO *band, double *x,
                                                            double *y)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return VLS_rasbandinfo_get_tile_origin(band, x, y);
}

extern "C" VL_ERROR_CODE VLS_rasbandinfo_get_block_origin(const VL_RASBANDINFO *band, double *x,
                                                          double *y)
{
  if (const VL_ERROR_CODE status = VLS_rasterband_info_ok(band); status != 0)
    return status;
  if (x == nullptr || y == nullptr)
    return kInvalidPointer;
  *x = band->block_origin_x;
  *y = band->block_origin_y;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_rasbandinfo_set_block_origin(VL_RASBANDINFO *band, double x, double y)
{
  if (const VL_ERROR_CODE status = VLS_rasterband_info_ok(band); status != 0)
    return status;
  band->block_origin_x = x;
  band->block_origin_y = y;
  return 0;
}
