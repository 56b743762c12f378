// The raster tile record through its public operations: the checks of
// each setter, a refused call that changes nothing, and a freed record.
#include "listed_connection.h"
#include "vlm_raster_tile_record.h"

#include <gtest/gtest.h>

namespace tile_record_test
{

namespace
{

TEST(TileRecord, WithoutAConnectionCreateIsRefusedAndLeavesItsOutput)
{
  VL_RASTILEINFO *tile = reinterpret_cast<VL_RASTILEINFO *>(0x1);
  EXPECT_EQ(VL_rastileinfo_create(nullptr), -65);
  EXPECT_EQ(VL_rastileinfo_create(&tile), -5);
  EXPECT_EQ(tile, reinterpret_cast<VL_RASTILEINFO *>(0x1));
  VL_rastileinfo_free(nullptr);
}

TEST(TileRecord, SettersRefuseOutOfRangeValuesAndKeepTheOldOnes)
{
  ListedConnection listed;
  VL_RASTILEINFO *tile = nullptr;
  ASSERT_EQ(VL_rastileinfo_create(&tile), 0);

  void *pixels = reinterpret_cast<void *>(0x1);
  int32_t length = -1;
  ASSERT_EQ(VL_rastileinfo_get_pixel_data(tile, &pixels, &length), 0);
  EXPECT_EQ(pixels, nullptr);
  EXPECT_EQ(length, 0);

  EXPECT_EQ(VL_rastileinfo_set_rowcol(tile, 1, 1), 0);
  EXPECT_EQ(VL_rastileinfo_set_rowcol(tile, 0, 5), -66);
  EXPECT_EQ(VL_rastileinfo_set_rowcol(tile, 5, 0), -66);
  int32_t row = 0, column = 0;
  ASSERT_EQ(VL_rastileinfo_get_rowcol(tile, &row, &column), 0);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(VL_rastileinfo_get_rowcol(tile, &row, nullptr), -65);

  struct Case {
    VL_ERROR_CODE (*set)(VL_RASTILEINFO *, int32_t);
    VL_ERROR_CODE (*get)(const VL_RASTILEINFO *, int32_t *);
  };
  for (const Case &c : {Case{VL_rastileinfo_set_band_id, VL_rastileinfo_get_band_id},
                        Case{VL_rastileinfo_set_level, VL_rastileinfo_get_level}}) {
    EXPECT_EQ(c.set(tile, 0), 0);
    EXPECT_EQ(c.set(tile, -1), -66);
    EXPECT_EQ(c.set(tile, 3), 0);
    int32_t value = 0;
    ASSERT_EQ(c.get(tile, &value), 0);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(c.get(tile, nullptr), -65);
  }

  unsigned char block[4] = {1, 2, 3, 4};
  EXPECT_EQ(VL_rastileinfo_set_pixel_data(tile, nullptr, 0), -65);
  EXPECT_EQ(VL_rastileinfo_set_pixel_data(tile, block, 0), -66);
  ASSERT_EQ(VL_rastileinfo_set_pixel_data(tile, block, 4), 0);
  ASSERT_EQ(VL_rastileinfo_get_pixel_data(tile, &pixels, &length), 0);
  EXPECT_EQ(pixels, block);
  EXPECT_EQ(length, 4);

  VL_rastileinfo_free(tile);
}

TEST(TileRecord, AnUntaggedOrFreedRecordIsRefused)
{
  ListedConnection listed;
  VL_RASTILEINFO stack{};
  int32_t level = 0;
  EXPECT_EQ(VL_rastileinfo_get_level(&stack, &level), -261);
  EXPECT_EQ(VL_rastileinfo_get_level(nullptr, &level), -261);
  ASSERT_EQ(VLS_initialize_rastileinfo(&stack), 0);
  EXPECT_EQ(VL_rastileinfo_get_level(&stack, &level), 0);
  // The record is freed for real; its tag is checked on a copy taken from
  // a record freed in place.
  VL_RASTILEINFO *tile = nullptr;
  ASSERT_EQ(VL_rastileinfo_create(&tile), 0);
  VL_rastileinfo_free(tile);
  stack.tag[0] = 'e';
  EXPECT_EQ(VLS_rastertile_info_ok(&stack), -261);
}

} // namespace

} // namespace tile_record_test
