// Raster services of export files: tile statistics of a raster cell, the
// statistics of a raster column over a file, the band list and the
// description a raster attribute takes from its bands.
#include "raster/records/tests/listed_connection.h"
#include "vlm_export_rasters.h"
#include "vlm_pixel_codec.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_column_api.h"
#include "vlm_raster_requests_api.h"

#include <gtest/gtest.h>

#include <cstring>

namespace export_rasters_test
{

namespace
{

struct Attr {
  VL_RASTERATTR record{};
  Attr(int32_t raster_id, int32_t bands, int32_t width, int32_t height)
  {
    EXPECT_EQ(VLS_initialize_rasterattr(&record, 0), 0);
    record.rascol_id = 5;
    record.raster_id = raster_id;
    record.num_bands = bands;
    record.band_width = width;
    record.band_height = height;
    record.tile_width = 128;
    record.tile_height = 64;
    record.pixel_type = 8;
    record.extent = VL_ENVELOPE{0, 0, double(width - 1), double(height - 1)};
  }
  ~Attr()
  {
    std::free(record.raster_info);
    VL_rasterband_free_info_list(record.num_bands, record.band_list);
  }
};

VLS_RASATTRSTATS tiles(const VL_RASTERATTR &attr, int32_t count, int32_t first_length)
{
  VLS_RASATTRSTATS stats{};
  EXPECT_EQ(VLS_rasattrstats_init(&stats, &attr), 0);
  for (int32_t i = 0; i < count; ++i) {
    VL_RASTILEINFO tile{};
    tile.data_length = first_length + i;
    EXPECT_EQ(VLS_rasattrstats_update_tileinfo(&stats, &tile), 0);
  }
  EXPECT_EQ(VLS_rasattrstats_calculate(&stats), 0);
  return stats;
}

TEST(ExportRasters, ColumnStatisticsAddUpTheCellsAndTheirTiles)
{
  VL_RASCOLINFO column{};
  EXPECT_EQ(VLS_rascolstats_init(nullptr, &column), -65);
  VLS_RASCOLSTATS stats{};
  EXPECT_EQ(VLS_rascolstats_init(&stats, &column), -244);
  ASSERT_EQ(VLS_initialize_rascolinfo(&column), 0);
  column.rastercolumn_id = 5;
  ASSERT_EQ(VLS_rascolstats_init(&stats, &column), 0);

  Attr three(7, 3, 1000, 600);
  Attr one(9, 1, 200, 100);
  const VLS_RASATTRSTATS twelve = tiles(three.record, 12, 100);
  EXPECT_EQ(twelve.tile_bytes_max, 111u);
  EXPECT_EQ(twelve.tile_bytes_min, 100u);
  EXPECT_EQ(twelve.tile_bytes_mean, 105.5);
  EXPECT_EQ(twelve.bits_per_pixel, 1);
  const VLS_RASATTRSTATS two = tiles(one.record, 2, 10);
  ASSERT_EQ(VLS_rascolstats_update_rasterattr(&stats, &three.record, &twelve, 0), 0);
  ASSERT_EQ(VLS_rascolstats_update_rasterattr(&stats, &one.record, nullptr, 1), 0);
  ASSERT_EQ(VLS_rascolstats_update_rasterattr(&stats, &one.record, &two, 0), 0);
  // Tile statistics of another column add no tiles.
  VLS_RASATTRSTATS foreign = two;
  foreign.rascol_id = 6;
  VLS_RASCOLSTATS copy = stats;
  ASSERT_EQ(VLS_rascolstats_update_rasterattr(&copy, &one.record, &foreign, 0), 0);
  EXPECT_EQ(copy.tiles_per_band.sum, 14);
  ASSERT_EQ(VLS_rascolstats_calculate(&stats), 0);

  EXPECT_EQ(stats.num_rasters, 2);
  EXPECT_EQ(stats.num_null_rasters, 1);
  EXPECT_EQ(stats.bands.sum, 4);
  EXPECT_EQ(stats.tiles_per_band.sum, 14);
  EXPECT_EQ(stats.tiles_per_band.max, 4);
  EXPECT_EQ(stats.tiles_per_band.min, 2);
  EXPECT_EQ(stats.tiles_per_band.mean, 3.5);
  EXPECT_EQ(stats.bands.mean, 2.0);
  EXPECT_EQ(stats.max_raster_id, 9);
  EXPECT_EQ(stats.min_raster_id, 7);
  EXPECT_EQ(stats.tile_bytes_max, 111u);
  EXPECT_EQ(stats.tile_bytes_min, 10u);
  EXPECT_EQ(stats.image_width.mean, 600.0);
  EXPECT_EQ(stats.extent.maxx, 999);
}

TEST(ExportRasters, AColumnOfNullCellsKeepsAnEmptyExtent)
{
  VL_RASCOLINFO column{};
  ASSERT_EQ(VLS_initialize_rascolinfo(&column), 0);
  column.rastercolumn_id = 5;
  VLS_RASCOLSTATS stats{};
  ASSERT_EQ(VLS_rascolstats_init(&stats, &column), 0);
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(VLS_rascolstats_update_rasterattr(&stats, nullptr, nullptr, 1), 0);
  ASSERT_EQ(VLS_rascolstats_calculate(&stats), 0);
  EXPECT_EQ(stats.num_rasters, 0);
  EXPECT_EQ(stats.num_null_rasters, 3);
  EXPECT_EQ(stats.bands.mean, 0);
  EXPECT_GT(stats.extent.minx, stats.extent.maxx);
}

TEST(ExportRasters, TileStatisticsOfAnInvalidCellAreRefusedInOrder)
{
  VLS_RASATTRSTATS stats{};
  EXPECT_EQ(VLS_rasattrstats_ok(nullptr), -65);
  EXPECT_EQ(VLS_rasattrstats_ok(&stats), -227);
  stats.rascol_id = 1;
  EXPECT_EQ(VLS_rasattrstats_ok(&stats), -229);
  stats.raster_id = 1;
  EXPECT_EQ(VLS_rasattrstats_ok(&stats), -246);
  VL_RASTILEINFO tile{};
  EXPECT_EQ(VLS_rasattrstats_update_tileinfo(&stats, &tile), -246);
  EXPECT_EQ(stats.num_tiles, 0);
  VL_RASTERATTR untagged{};
  EXPECT_EQ(VLS_rasattrstats_init(&stats, &untagged), -297);
}

TEST(ExportRasters, BandListsHaveAnEvenNumberOfSlots)
{
  VL_RASBANDINFO **list = reinterpret_cast<VL_RASBANDINFO **>(0x1);
  EXPECT_EQ(VLS_rasterband_alloc(0, &list), 0);
  EXPECT_EQ(list, reinterpret_cast<VL_RASBANDINFO **>(0x1));
  EXPECT_EQ(VLS_rasterband_alloc(3, nullptr), -65);
  ASSERT_EQ(VLS_rasterband_alloc(3, &list), 0);
  EXPECT_EQ(list[3], nullptr);
  EXPECT_EQ(reinterpret_cast<void *>(list[0]), reinterpret_cast<void *>(list + 4));
  EXPECT_EQ(list[2], list[0] + 2);
  EXPECT_EQ(std::memcmp(list[2]->tag, "BnD", 4), 0);
  VL_rasterband_free_info_list(3, list);
}

void band(VL_RASBANDINFO &b, double origin_x)
{
  b.rastercolumn_id = 5;
  b.band_width = 100;
  b.band_height = 50;
  b.tile_width = 32;
  b.tile_height = 32;
  b.band_types = VLS_PIXEL_WORD(16, 1);
  b.band_flags = (2 << 16) | 0x4000 | 2;
  b.extent = VL_ENVELOPE{10, 0, 109, 49};
  b.block_origin_x = origin_x;
  b.block_origin_y = 49;
}

TEST(ExportRasters, DescriptionFromTheBandsMovesABlockOriginOffTheCornerToTheTileOrigin)
{
  Attr attr(7, 2, 0, 0);
  ASSERT_EQ(VLS_rasterband_alloc(2, &attr.record.band_list), 0);
  // Grid aligned 3 pixels left of the image: the tile origin is x = 7.
  band(*attr.record.band_list[0], 7);
  band(*attr.record.band_list[1], 7 - 32 * 4);
  ASSERT_EQ(VLS_rasterattr_set_info_from_rasterbands(&attr.record, 1), 0);
  EXPECT_EQ(attr.record.block_origin_x, 7);
  EXPECT_EQ(attr.record.band_list[1]->block_origin_x, 7 - 32 * 4);
  ASSERT_EQ(VLS_rasterattr_set_info_from_rasterbands(&attr.record, 0), 0);
  EXPECT_EQ(attr.record.band_list[1]->block_origin_x, 7);
  EXPECT_EQ(attr.record.tile_origin_x, 7);
  EXPECT_EQ(attr.record.band_width, 100);
  EXPECT_EQ(attr.record.tile_height, 32);
  EXPECT_EQ(attr.record.pixel_type, 16);
  EXPECT_EQ(attr.record.compression, 1u);
  EXPECT_EQ(attr.record.max_level, 2);
  EXPECT_EQ(attr.record.interpolation, 2);
  EXPECT_EQ(attr.record.flags & VL_RASTERATTR_SKIP_LEVEL_ONE, 1u);

  attr.record.band_list[1]->band_types = VLS_PIXEL_WORD(8, 1);
  EXPECT_EQ(VLS_rasterattr_set_info_from_rasterbands(&attr.record, 0), -296);
}

} // namespace

} // namespace export_rasters_test
