// The stored pyramid levels a load keeps: a whole replacement keeps those
// up to the new maximum, an extension inside the stored grid redoes the
// new tiles' range, anything else hides every stored level.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "streams/raster_load/pyramid_save.h"

namespace pyramid_save_test
{
namespace
{

// A band of 1000 x 1000 pixels over (0, 0)-(999, 999), tiles of 100.
VL_RASBANDINFO band(int32_t levels, int32_t interpolation, bool origin = false, double minx = 0,
                    double maxy = 999)
{
  VL_RASBANDINFO b{};
  b.band_flags = (levels << 16) | interpolation | (origin ? SV_BAND_IMAGE_ORIGIN : 0);
  b.band_width = 1000;
  b.band_height = 1000;
  b.tile_width = 100;
  b.tile_height = 100;
  b.extent = {minx, maxy - 999, minx + 999, maxy};
  b.block_origin_x = 0;
  b.block_origin_y = 999;
  return b;
}

TEST(PyramidSave, WhatALoadKeepsOfTheStoredLevels)
{
  const int64_t stored_range[4] = {2, 4, 9, 9};
  const int64_t new_range[4] = {6, 8, 12, 13};
  const struct {
    const char *name;
    VL_RASBANDINFO stored, loaded;
    int32_t partial;
    SV_PYRAMID_SAVE plan;
  } cases[] = {
      {"fewer stored levels: all kept", band(2, 1), band(4, 1), 0, {3, 0, {0, 0, 0, 0}, 0}},
      {"more stored levels: those above hidden",
       band(5, 1),
       band(3, 1),
       0,
       {4, 2, {0, 0, 0, 0}, 4}},
      {"another method: all hidden", band(3, 1), band(3, 2), 0, {1, 2, {0, 0, 0, 0}, 0}},
      // (6 - 2) >> 1, (8 - 4) >> 1, (12 - 2) >> 1, (13 - 4) >> 1
      {"extension inside", band(3, 2), band(4, 2, false, 10, 900), 1, {4, 1, {2, 2, 5, 4}, 4}},
      {"extension left of the stored image",
       band(3, 2),
       band(4, 2, false, -10, 900),
       1,
       {1, 2, {0, 0, 0, 0}, 0}},
      {"extension above the stored image",
       band(3, 2),
       band(4, 2, false, 10, 1000),
       1,
       {1, 2, {0, 0, 0, 0}, 0}},
      {"origins on both: the new range halved",
       band(3, 2, true),
       band(2, 2, true),
       1,
       {3, 1, {3, 4, 6, 6}, 3}},
      // Blocks 0..9 both ways, halved: 0..4.
      {"origin on the stored band only: its blocks at every level",
       band(3, 2, true),
       band(2, 2),
       1,
       {1, 1, {0, 0, 4, 4}, 0}},
  };
  for (const auto &c : cases) {
    SV_PYRAMID_SAVE plan{};
    ASSERT_EQ(S_pyramid_save_plan(&c.stored, &c.loaded, c.partial, stored_range, new_range, &plan),
              0)
        << c.name;
    EXPECT_EQ(plan.first_level, c.plan.first_level) << c.name;
    EXPECT_EQ(plan.hide, c.plan.hide) << c.name;
    EXPECT_EQ(plan.level, c.plan.level) << c.name;
    if (c.plan.hide == 1)
      EXPECT_EQ(std::vector<int64_t>(plan.range, plan.range + 4),
                std::vector<int64_t>(c.plan.range, c.plan.range + 4))
          << c.name;
  }
}

TEST(PyramidSave, ANullOutOrMissingRangesAreRefused)
{
  const VL_RASBANDINFO b = band(2, 1);
  EXPECT_EQ(S_rasterband_save_pyramid(nullptr, &b, &b, 0, nullptr, nullptr, nullptr, nullptr), -65);
  SV_PYRAMID_SAVE plan{};
  EXPECT_EQ(S_pyramid_save_plan(&b, &b, 1, nullptr, nullptr, &plan), -65);
  // Ranges whose difference leaves 64 bits hide every stored level.
  const int64_t low[4] = {INT64_MIN, INT64_MIN, 0, 0};
  const int64_t high[4] = {INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX};
  const VL_RASBANDINFO loaded = band(2, 1, false, 10, 900);
  ASSERT_EQ(S_pyramid_save_plan(&b, &loaded, 1, low, high, &plan), 0);
  EXPECT_EQ(plan.hide, 2);
  EXPECT_EQ(plan.level, 0);
  EXPECT_EQ(plan.first_level, 1);
  // Nothing to hide: the database is not reached.
  int32_t first = 0;
  const VL_RASBANDINFO more = band(4, 1);
  EXPECT_EQ(S_rasterband_save_pyramid(nullptr, &b, &more, 0, nullptr, nullptr, &first, nullptr), 0);
  EXPECT_EQ(first, 3);
}

} // namespace
} // namespace pyramid_save_test
