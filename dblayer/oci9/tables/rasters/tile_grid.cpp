#include "tables/rasters/tile_grid.h"

#include <algorithm>

#include "vlm_dbrasters.h"
#include "vlm_record_checks.h"

namespace
{

constexpr int64_t kSliceBytes = 1048576;

int64_t bytes_for_bits(int64_t bits)
{
  return (bits + 7) / 8;
}

TileRange grid_from_size(const VL_RASBANDINFO &band)
{
  const int64_t width = std::max<int64_t>(band.tile_width, 1);
  const int64_t height = std::max<int64_t>(band.tile_height, 1);
  return {0, 0, std::max<int64_t>(band.band_width - 1, 0) / width,
          std::max<int64_t>(band.band_height - 1, 0) / height};
}

} // namespace

TileRange db_tile_range(const int64_t *range)
{
  return {range[0], range[1], range[2], range[3]};
}

bool db_band_extent_valid(const VL_RASBANDINFO &band)
{
  return band.extent.minx <= band.extent.maxx && band.extent.miny <= band.extent.maxy;
}

TileRange db_band_tile_grid(const VL_RASBANDINFO &band, bool shift)
{
  if (!db_band_extent_valid(band))
    return grid_from_size(band);
  const double cell_width = (band.extent.maxx - band.extent.minx) / (band.band_width - 1);
  const double cell_height = (band.extent.maxy - band.extent.miny) / (band.band_height - 1);
  TileRange grid{};
  if (VLS_get_block_extent(&band.extent, band.block_origin_x, band.block_origin_y, cell_width,
                           cell_height, band.tile_width, band.tile_height, &grid.first_column,
                           &grid.first_row, &grid.last_column, &grid.last_row) != 0) {
    return grid_from_size(band);
  }
  if (shift && (band.band_flags & DB_RASBAND_IMAGE_ORIGIN) == 0) {
    grid.last_column -= grid.first_column;
    grid.last_row -= grid.first_row;
    grid.first_column = grid.first_row = 0;
  }
  return grid;
}

TileRange db_next_level(const TileRange &range)
{
  return {range.first_column >> 1, range.first_row >> 1, range.last_column >> 1,
          range.last_row >> 1};
}

bool db_ranges_meet(const TileRange &a, const TileRange &b)
{
  return a.last_column >= b.first_column && a.last_row >= b.first_row &&
         a.first_column <= b.last_column && a.first_row <= b.last_row;
}

int64_t db_tiles_per_statement(const VL_RASBANDINFO &band)
{
  const int64_t pixels = static_cast<int64_t>(std::max(band.tile_width, 1)) *
                         std::max(band.tile_height, 1);
  const int64_t bits_per_pixel = (static_cast<uint32_t>(band.band_types) >> 16) / 8;
  const int64_t tile_bytes = bytes_for_bits(pixels * bits_per_pixel) + bytes_for_bits(pixels);
  return std::max<int64_t>(kSliceBytes / tile_bytes, 1);
}
