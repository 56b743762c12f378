// Band objects: blocks by type, statistics and the block mask.
#include <cstdlib>

#include "tables/rasters/tests/database/raster_fixture.h"
#include "vlm_raster_blocks.h"

namespace vlmdb::test
{
namespace
{

using BandObjects = RasterFixture;

// A block of `length` bytes that starts with its length.
std::string block_of(int32_t length, char fill)
{
  std::string block(length, fill);
  for (int i = 0; i < 4; ++i)
    block[i] = static_cast<char>((static_cast<uint32_t>(length) >> (24 - 8 * i)) & 0xFF);
  return block;
}

TEST_F(BandObjects, BlocksAreStoredOnceAndReadWhole)
{
  const std::string small = block_of(100, 'a'), large = block_of(10000, 'b');
  ASSERT_EQ(DB_rasterband_set_serialized_object(db.get(), kColumn, 5, 3, small.data(), 100, 1), 0)
      << log.text();
  ASSERT_EQ(DB_rasterband_set_serialized_object(db.get(), kColumn, 5, 3, large.data(), 10000, 1),
            0)
      << log.text();
  EXPECT_EQ(value("SELECT COUNT(*) FROM vlm_aux_7"), "1");
  void *bytes = nullptr;
  int32_t length = 0;
  ASSERT_EQ(DB_rasterband_get_serialized_object(db.get(), kColumn, 5, 3, &bytes, &length), 0)
      << log.text();
  ASSERT_EQ(length, 10000) << "read again at the length of its head";
  EXPECT_EQ(std::string(static_cast<char *>(bytes), length), large);
  std::free(bytes);

  EXPECT_EQ(DB_rasterband_get_serialized_object(db.get(), kColumn, 5, 4, &bytes, &length), 0);
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(length, 0);
  for (int32_t type : {1, 7}) {
    EXPECT_EQ(DB_rasterband_set_serialized_object(db.get(), kColumn, 5, type, small.data(), 100, 1),
              -66);
    EXPECT_EQ(DB_rasterband_get_serialized_object(db.get(), kColumn, 5, type, &bytes, &length),
              -66);
  }
}

TEST_F(BandObjects, StatisticsRoundTrip)
{
  VL_RASBANDINFO band = band_of(5, 1, 2);
  EXPECT_EQ(DB_rasterband_get_stats(db.get(), &band), -311);
  double histogram[3] = {1, 2, 3};
  VL_RASSTATS stats{0, 255, 12.5, 3.25, 1, 3, nullptr, histogram};
  band.statistics = &stats;
  ASSERT_EQ(DB_rasterband_set_stats(db.get(), &band, 1), 0) << log.text();
  band.statistics = nullptr;
  ASSERT_EQ(DB_rasterband_get_stats(db.get(), &band), 0) << log.text();
  ASSERT_NE(band.statistics, nullptr);
  EXPECT_EQ(band.statistics->mean, 12.5);
  EXPECT_EQ(band.statistics->histogram[2], 3);
  VLS_rasterband_stats_free(band.statistics);
}

TEST_F(BandObjects, MaskRoundTripAndTheLargeMaskReadAsNone)
{
  VL_RASBANDINFO band = band_of(5, 1, 10);
  Raster_Bitmap *mask = nullptr;
  int32_t width = 0, height = 0;
  EXPECT_EQ(DB_rasterband_set_bitmap_mask(db.get(), &band, nullptr), 0) << "nothing to delete";
  ASSERT_EQ(DB_rasterband_get_bitmap_mask(db.get(), &band, &mask, &width, &height), 0);
  EXPECT_EQ(mask, nullptr);
  EXPECT_EQ(width, 10);

  for (int32_t size : {10, 300}) { // a plain and a deflated encoding
    band = band_of(5, 1, size);
    Raster_Bitmap *stored = VLS_raster_bitmap_create(size, size, nullptr, 0, 0);
    VLS_raster_bitmap_set(stored, 3, 2, 1);
    ASSERT_EQ(DB_rasterband_set_bitmap_mask(db.get(), &band, stored), 0) << log.text();
    ASSERT_EQ(DB_rasterband_get_bitmap_mask(db.get(), &band, &mask, &width, &height), 0)
        << log.text();
    ASSERT_NE(mask, nullptr) << size;
    EXPECT_EQ(width, size);
    EXPECT_TRUE(VLS_raster_bitmap_test(mask, 3, 2));
    EXPECT_FALSE(VLS_raster_bitmap_test(mask, 2, 3));
    VLS_raster_bitmap_destroy(mask, 1);
    VLS_raster_bitmap_destroy(stored, 1);
  }
  EXPECT_EQ(value("SELECT COUNT(*) FROM vlm_aux_7 WHERE type = 1"), "1");

  band.tile_width = band.tile_height = 1;
  band.band_width = band.band_height = 10000; // 12.5 MB of bits
  EXPECT_EQ(DB_rasterband_get_bitmap_mask(db.get(), &band, &mask, &width, &height), 0);
  EXPECT_EQ(mask, nullptr);
  EXPECT_EQ(DB_rasterband_set_bitmap_mask(db.get(), &band, nullptr), 0);
  EXPECT_EQ(value("SELECT COUNT(*) FROM vlm_aux_7"), "0");
}

} // namespace
} // namespace vlmdb::test
