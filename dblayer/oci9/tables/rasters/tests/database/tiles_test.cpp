// Tiles deleted by range, level and mask, and pyramid tiles hidden and
// restored.
#include "tables/rasters/tests/database/raster_fixture.h"

namespace vlmdb::test
{
namespace
{

using Tiles = RasterFixture;

TEST_F(Tiles, RangeDeletesTakeCurrentOrHiddenTilesOfTheRange)
{
  const VL_RASBANDINFO band = band_of(5, 1, 4);
  for (int64_t row = 0; row < 3; ++row) {
    for (int64_t column = 0; column < 3; ++column) {
      put_tile(5, 0, row, column, "c");
      put_tile(-5, 0, row, column, "h");
    }
  }
  const int64_t range[4] = {1, 1, 2, 2};
  EXPECT_EQ(DB_rasterband_delete_tiles(db.get(), &band, nullptr, nullptr, 0, 0, 0, 0), -65);
  EXPECT_EQ(DB_rasterband_delete_tiles(db.get(), &band, range, nullptr, 0, 0, 0, 1), 0);
  EXPECT_EQ(count("1 = 1"), 18) << "mask 0 with hidden 1 does nothing";
  ASSERT_EQ(DB_rasterband_delete_tiles(db.get(), &band, range, nullptr, 0, 0, 0, 0), 0)
      << log.text();
  EXPECT_EQ(count("rasterband_id = 5"), 5);
  ASSERT_EQ(DB_rasterband_delete_tiles(db.get(), &band, range, nullptr, 0, 0, 1, 1), 0)
      << log.text();
  EXPECT_EQ(count("rasterband_id = -5"), 5);
  EXPECT_EQ(count("row_nbr >= 1 AND col_nbr >= 1"), 0);
}

TEST_F(Tiles, MaskModeUndoesAnUpdate)
{
  const VL_RASBANDINFO band = band_of(5, 1, 4);
  // (0,0) existed, was replaced and hidden; (0,1) existed and was kept;
  // (0,2) is new.
  put_tile(5, 0, 0, 0, "new");
  put_tile(-5, 0, 0, 0, "old");
  put_tile(5, 0, 0, 1, "kept");
  put_tile(5, 0, 0, 2, "new");
  Raster_Bitmap *mask = VLS_raster_bitmap_create(4, 4, nullptr, 0, 0);
  ASSERT_NE(mask, nullptr);
  VLS_raster_bitmap_set(mask, 0, 0, 1);
  VLS_raster_bitmap_set(mask, 1, 0, 1);
  const int64_t range[4] = {0, 0, 2, 0};
  EXPECT_EQ(DB_rasterband_delete_tiles(db.get(), &band, range, nullptr, 0, 0, 1, 0), -65);
  ASSERT_EQ(DB_rasterband_delete_tiles(db.get(), &band, range, mask, 0, 0, 1, 0), 0) << log.text();
  VLS_raster_bitmap_destroy(mask, 1);
  // The hidden "old" is back at (0, 0), "kept" stays at (0, 1).
  EXPECT_EQ(tiles(), (std::vector<std::string>{"5/0/0/0=6F6C64", "5/0/0/1=6B657074"}));
}

TEST_F(Tiles, SavedPyramidComesBackByteEqual)
{
  const VL_RASBANDINFO flat = band_of(5, 1, 8);
  EXPECT_EQ(DB_rasterband_save_pyramid(db.get(), &flat, nullptr, 1), 0) << "no pyramid";
  const VL_RASBANDINFO band = band_of(5, 1, 8, 2 << 16);
  for (int64_t row = 0; row < 4; ++row) {
    for (int64_t column = 0; column < 4; ++column)
      put_tile(5, 1, row, column, "L1-" + std::to_string(row * 4 + column));
  }
  for (int64_t row = 0; row < 2; ++row) {
    for (int64_t column = 0; column < 2; ++column)
      put_tile(5, 2, row, column, "L2-" + std::to_string(row * 2 + column));
  }
  put_tile(5, 0, 0, 0, "base");
  const std::vector<std::string> before = tiles();
  ASSERT_EQ(DB_rasterband_save_pyramid(db.get(), &band, nullptr, 1), 0) << log.text();
  EXPECT_EQ(count("rasterband_id = -5"), 20);
  ASSERT_EQ(DB_rasterband_restore_pyramid(db.get(), &band, nullptr, 1), 0) << log.text();
  EXPECT_EQ(tiles(), before);

  // Level 2 as a whole, level 1 inside the caller's area only.
  const int64_t area[4] = {0, 0, 1, 0};
  ASSERT_EQ(DB_rasterband_save_pyramid(db.get(), &band, area, 2), 0) << log.text();
  EXPECT_EQ(count("rasterband_id = -5 AND rrd_factor = 1"), 2);
  EXPECT_EQ(count("rasterband_id = -5 AND rrd_factor = 2"), 4);
  ASSERT_EQ(DB_rasterband_restore_pyramid(db.get(), &band, area, 2), 0) << log.text();
  EXPECT_EQ(tiles(), before);
}

TEST_F(Tiles, PyramidDeletesByLevelAndSkipLevelOneWhenNotStored)
{
  const VL_RASBANDINFO band = band_of(5, 1, 8, (2 << 16) | VL_RASBAND_AUTO_PYRAMID);
  for (int32_t level : {0, 1, 2}) {
    put_tile(5, level, 0, 0, "c");
    put_tile(-5, level, 0, 0, "h");
  }
  ASSERT_EQ(DB_rasterband_delete_pyramid(db.get(), &band, nullptr, 2, 0), 0) << log.text();
  EXPECT_EQ(count("rasterband_id = -5"), 2) << "hidden level 2 only";
  ASSERT_EQ(DB_rasterband_delete_pyramid(db.get(), &band, nullptr, 1, 1), 0) << log.text();
  EXPECT_EQ(count("rasterband_id = 5"), 2) << "level 0 and the level 1 not stored stay";

  VL_RASBANDINFO whole = band;
  ASSERT_EQ(DB_rasterband_def_insert(db.get(), &whole), 0);
  ASSERT_EQ(DB_rasterband_def_delete(db.get(), &whole), 0) << log.text();
  EXPECT_EQ(count("rasterband_id = 5"), 1) << "with flag 0x4000 level 1 is never touched";
  EXPECT_EQ(count("rasterband_id = 5 AND rrd_factor = 1"), 1);
}

TEST_F(Tiles, BandDeleteFindsTheTilesOfAGridAwayFromTheOrigin)
{
  // Tiles 2..5 by 2..3 of the block origin's grid, stored from 0 as a band
  // without an image origin stores them.
  VL_RASBANDINFO band = band_of(5, 1, 4);
  band.band_height = 256;
  band.extent = {256, -256, 767, -1};
  band.block_origin_y = 255;
  ASSERT_EQ(DB_rasterband_def_insert(db.get(), &band), 0);
  for (int64_t row = 0; row < 2; ++row) {
    for (int64_t column = 0; column < 4; ++column)
      put_tile(5, 0, row, column, "t");
  }
  ASSERT_EQ(DB_rasterband_def_delete(db.get(), &band), 0) << log.text();
  EXPECT_EQ(count("1 = 1"), 0);
}

} // namespace
} // namespace vlmdb::test
