// Raster band records through their public operations: a new record, the
// setters' limits, the tile origin, and copies that own nothing twice.
#include "listed_connection.h"
#include "vlm_raster_band_api.h"
#include "vlm_raster_blocks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

constexpr double kTwoTo63 = 9223372036854775808.0;

struct Band {
  VL_RASBANDINFO *record = nullptr;
  Band()
  {
    EXPECT_EQ(VL_rasbandinfo_create(&record), 0);
  }
  ~Band()
  {
    VL_rasbandinfo_free(record);
  }
};

TEST(BandRecord, WithoutAConnectionEveryOperationButFreeIsRefused)
{
  VL_RASBANDINFO *band = nullptr;
  EXPECT_EQ(VL_rasbandinfo_create(nullptr), -65);
  EXPECT_EQ(VL_rasbandinfo_create(&band), -5);
  VL_RASBANDINFO stack{};
  int32_t id = 0;
  EXPECT_EQ(VL_rasbandinfo_get_id(&stack, &id), -5);
  double x, y;
  EXPECT_EQ(VL_rasbandinfo_get_tile_origin(&stack, &x, &y), -5);
  VL_rasbandinfo_free(nullptr);
}

TEST(BandRecord, ANewRecordIsEmpty)
{
  ListedConnection listed;
  Band band;
  VL_ENVELOPE extent{};
  ASSERT_EQ(VL_rasbandinfo_get_extent(band.record, &extent), 0);
  EXPECT_EQ(extent.minx, kTwoTo63);
  EXPECT_EQ(extent.miny, kTwoTo63);
  EXPECT_EQ(extent.maxx, 0);
  EXPECT_EQ(extent.maxy, 0);
  double x, y;
  EXPECT_EQ(VL_rasbandinfo_get_tile_origin(band.record, &x, &y), -278);
  int32_t raster_id = -1;
  EXPECT_EQ(VL_rasbandinfo_get_raster_id(band.record, &raster_id), -242);
  EXPECT_EQ(raster_id, 0);
  struct tm time;
  std::memset(&time, 0x7F, sizeof time);
  EXPECT_EQ(VL_rasbandinfo_get_time(band.record, 1, &time), 0);
  EXPECT_EQ(time.tm_year, 0);
  EXPECT_EQ(time.tm_mday, 0);
  EXPECT_EQ(VL_rasbandinfo_get_time(band.record, 3, &time), -66);
  EXPECT_EQ(VL_rasbandinfo_get_id(band.record, nullptr), -65);
  VL_RASBANDINFO untagged{};
  int32_t id;
  EXPECT_EQ(VL_rasbandinfo_get_id(&untagged, &id), -243);
}

TEST(BandRecord, SettersKeepToTheirLimits)
{
  ListedConnection listed;
  Band band;
  VL_RASBANDINFO *b = band.record;
  const std::string longest(63, 'n');
  EXPECT_EQ(VL_rasbandinfo_set_band_name(b, longest.c_str()), 0);
  EXPECT_EQ(VL_rasbandinfo_set_band_name(b, (longest + "n").c_str()), -66);
  EXPECT_EQ(VL_rasbandinfo_set_band_name(b, ""), -66);
  char name[64];
  ASSERT_EQ(VL_rasbandinfo_get_band_name(b, name), 0);
  EXPECT_EQ(name, longest);

  ASSERT_EQ(VL_rasbandinfo_set_compression_type(b, 2), 0);
  EXPECT_EQ(VL_rasbandinfo_set_pixel_type(b, 514), -66);
  ASSERT_EQ(VL_rasbandinfo_set_pixel_type(b, 512), 0);
  int32_t value = 0;
  ASSERT_EQ(VL_rasbandinfo_get_compression_type(b, &value), 0);
  EXPECT_EQ(value, 2);
  ASSERT_EQ(VL_rasbandinfo_set_compression_type(b, 5), 0);
  EXPECT_EQ(VL_rasbandinfo_get_compression_type(b, &value), -316);
  EXPECT_EQ(VL_rasbandinfo_set_compression_type(b, 64), -66);
  ASSERT_EQ(VL_rasbandinfo_get_pixel_type(b, &value), 0);
  EXPECT_EQ(value, 512);

  b->band_flags = 0x2000 | 0x3;
  ASSERT_EQ(VL_rasbandinfo_set_max_level(b, 65535, 1), 0);
  EXPECT_EQ(VL_rasbandinfo_set_max_level(b, 65536, 0), -66);
  EXPECT_EQ(VL_rasbandinfo_set_max_level(b, -1, 0), -66);
  int32_t level = 0, skip = 0;
  ASSERT_EQ(VL_rasbandinfo_get_max_level(b, &level, &skip), 0);
  EXPECT_EQ(level, 65535);
  EXPECT_EQ(skip, 1);
  EXPECT_EQ(b->band_flags & 0xFFFF, 0x2000 | 0x4000 | 0x3);

  ASSERT_EQ(VL_rasbandinfo_set_tile_size(b, 128, 64), 0);
  EXPECT_EQ(VL_rasbandinfo_set_tile_size(b, 0, 64), -66);
  EXPECT_EQ(VL_rasbandinfo_set_band_size(b, 10, -1), -66);
  EXPECT_EQ(VL_rasbandinfo_set_band_number(b, 0), -66);
  EXPECT_EQ(VL_rasbandinfo_set_rascol_id(b, 0), -66);
  int32_t width = 0, height = 0;
  ASSERT_EQ(VL_rasbandinfo_get_tile_size(b, &width, &height), 0);
  EXPECT_EQ(width, 128);
  EXPECT_EQ(height, 64);
  EXPECT_EQ(VL_rasbandinfo_get_tile_size(b, &width, nullptr), -65);
}

struct Origin {
  const char *what;
  VL_ENVELOPE extent;
  int32_t band_width, band_height, tile_width, tile_height;
  double block_x, block_y;
  VL_ERROR_CODE status;
  double x, y;
};

TEST(BandRecord, TileOriginAlignsOnTheBlockOrigin)
{
  ListedConnection listed;
  const Origin cases[] = {
      {"example", {100, 0, 199, 99}, 100, 100, 128, 128, 0, 128, 0, 0, 128},
      {"origin on the corner", {100, 0, 199, 99}, 100, 100, 128, 128, 100, 99, 0, 100, 99},
      {"one cell right of a line", {101, 0, 200, 99}, 100, 100, 10, 10, 0, 99, 0, 100, 99},
      {"block origin far right", {0, 0, 99, 99}, 100, 100, 16, 16, 1000, 99, 0, -8, 99},
      {"equal corners", {5, 5, 5, 5}, 2, 2, 4, 4, 0, 0, 0, 5, 5},
      {"one pixel across", {5, 5, 5, 5}, 1, 1, 4, 4, 0, 0, 0, 5, 5},
      {"no tile size", {100, 0, 199, 99}, 100, 100, 0, 128, 0, 128, -66, 0, 0},
      {"no band size", {100, 0, 199, 99}, 0, 100, 128, 128, 0, 128, -66, 0, 0},
      {"minimum above maximum", {1, 0, 0, 5}, 2, 2, 4, 4, 0, 0, -278, 0, 0},
  };
  for (const Origin &c : cases) {
    SCOPED_TRACE(c.what);
    Band band;
    band.record->extent = c.extent;
    band.record->band_width = c.band_width;
    band.record->band_height = c.band_height;
    band.record->tile_width = c.tile_width;
    band.record->tile_height = c.tile_height;
    ASSERT_EQ(VLS_rasbandinfo_set_block_origin(band.record, c.block_x, c.block_y), 0);
    double x = -1, y = -1;
    ASSERT_EQ(VL_rasbandinfo_get_tile_origin(band.record, &x, &y), c.status);
    if (c.status != 0)
      continue;
    EXPECT_DOUBLE_EQ(x, c.x);
    EXPECT_DOUBLE_EQ(y, c.y);
  }
}

TEST(BandRecord, CopiesHoldNoAttachmentsAndEachIsFreedOnce)
{
  ListedConnection listed;
  Band source, target;
  double histogram[1] = {7};
  VL_RASSTATS stats{0, 1, 0, 0, 1, 1, nullptr, histogram};
  void *block = nullptr;
  int32_t length = 0;
  ASSERT_EQ(VLS_rasterband_stats_serialize(&stats, &block, &length), 0);
  source.record->statistics = VLS_rasterband_stats_deserialize(block, length);
  target.record->statistics = VLS_rasterband_stats_deserialize(block, length);
  std::free(block);
  source.record->metadata = static_cast<VL_RASMETADATA_S *>(std::malloc(8));
  source.record->update_mask = 0x04;
  int connection = 0;
  source.record->connection = &connection;
  source.record->band_id = 9;

  ASSERT_EQ(VL_rasbandinfo_duplicate(source.record, target.record), 0);
  EXPECT_EQ(target.record->band_id, 9);
  EXPECT_EQ(target.record->update_mask, 0x04u);
  EXPECT_EQ(target.record->connection, &connection);
  EXPECT_EQ(target.record->statistics, nullptr);
  EXPECT_EQ(target.record->metadata, nullptr);
  EXPECT_NE(source.record->statistics, nullptr);
  VL_RASBANDINFO untagged{};
  EXPECT_EQ(VL_rasbandinfo_duplicate(&untagged, target.record), -243);
}

} // namespace
