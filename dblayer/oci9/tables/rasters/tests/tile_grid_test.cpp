// The tile grid of a band and the slices of a row of tiles.
#include <gtest/gtest.h>

#include <vector>

#include "tables/rasters/tile_grid.h"
#include "tables/rasters/tile_slices.h"
#include "vlm_dbrasters.h"

namespace
{

VL_RASBANDINFO band_of(int32_t width, int32_t height, int32_t tile, int32_t bits)
{
  VL_RASBANDINFO band{};
  band.band_width = width;
  band.band_height = height;
  band.tile_width = band.tile_height = tile;
  band.band_types = (bits * 8) << 16;
  band.extent = {1, 1, 0, 0}; // not valid
  return band;
}

TEST(TileGrid, TilesPerStatementFillOneMebibyte)
{
  const struct {
    int32_t tile, bits;
    int64_t step;
  } cases[] = {{128, 1, 256}, {128, 8, 56}, {256, 32, 3}, {4096, 64, 1}};
  for (const auto &c : cases)
    EXPECT_EQ(db_tiles_per_statement(band_of(1024, 1024, c.tile, c.bits)), c.step) << c.tile;
}

TEST(TileGrid, InvalidExtentEndsAtTheLastTile)
{
  const struct {
    int32_t width, height;
    TileRange grid;
  } cases[] = {{1024, 1024, {0, 0, 7, 7}}, {1025, 100, {0, 0, 8, 0}}, {1, 1, {0, 0, 0, 0}}};
  for (const auto &c : cases) {
    const TileRange grid = db_band_tile_grid(band_of(c.width, c.height, 128, 8), true);
    EXPECT_EQ(grid.last_column, c.grid.last_column) << c.width;
    EXPECT_EQ(grid.last_row, c.grid.last_row) << c.height;
  }
}

TEST(TileGrid, ValidExtentShiftsUnlessTheImageOriginIsGiven)
{
  VL_RASBANDINFO band = band_of(512, 256, 128, 8);
  band.extent = {256, -256, 767, -1};
  band.block_origin_x = 0;
  band.block_origin_y = 0;
  const TileRange absolute = db_band_tile_grid(band, false);
  EXPECT_EQ(absolute.first_column, 2);
  EXPECT_EQ(absolute.last_column, 5);
  const TileRange shifted = db_band_tile_grid(band, true);
  EXPECT_EQ(shifted.first_column, 0);
  EXPECT_EQ(shifted.last_column, 3);
  EXPECT_EQ(shifted.last_row - shifted.first_row, absolute.last_row - absolute.first_row);
  band.band_flags = DB_RASBAND_IMAGE_ORIGIN;
  EXPECT_EQ(db_band_tile_grid(band, true).first_column, 2);
}

TEST(TileGrid, LevelsHalveKeepingAllBits)
{
  const TileRange next = db_next_level({-3, 5, int64_t{1} << 40, 7});
  EXPECT_EQ(next.first_column, -2);
  EXPECT_EQ(next.first_row, 2);
  EXPECT_EQ(next.last_column, int64_t{1} << 39);
  EXPECT_EQ(next.last_row, 3);
  EXPECT_TRUE(db_ranges_meet({0, 0, 3, 3}, {3, 3, 9, 9}));
  EXPECT_FALSE(db_ranges_meet({0, 0, 3, 3}, {4, 0, 9, 9}));
}

TEST(TileSlices, WindowsGrowByTheStepUpToTheLastColumn)
{
  const struct {
    int64_t first, last, step;
    std::vector<int64_t> windows;
  } cases[] = {{0, 9, 4, {4, 8, 9}}, {0, 8, 4, {4, 8}}, {5, 6, 256, {6}}, {3, 3, 1, {3}}};
  for (const auto &c : cases) {
    std::vector<int64_t> seen;
    EXPECT_EQ(db_for_each_column_slice(c.first, c.last, c.step,
                                       [&](int64_t last) {
                                         seen.push_back(last);
                                         return 0;
                                       }),
              0);
    EXPECT_EQ(seen, c.windows) << c.first << ".." << c.last;
  }
  EXPECT_EQ(db_for_each_column_slice(0, 9, 1, [](int64_t) { return -51; }), -51);
}

} // namespace
