// A loaded tile merged with the stored tile it overlaps: new pixels over
// old ones, or the stored pixels clipped to the new tile's valid ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "streams/raster_load/tile_merge.h"

namespace tile_merge_test
{
namespace
{

using Bytes = std::vector<uint8_t>;

// Merges 8-bit 4 x 2 tiles: 8 pixel bytes, then one mask byte.
VL_ERROR_CODE merge(int32_t mode, const Bytes &stored, Bytes &incoming, int32_t depth = 8,
                    int32_t width = 4)
{
  auto length = static_cast<int32_t>(incoming.size());
  incoming.resize(incoming.size() + 8);
  const VL_ERROR_CODE status =
      S_merge_tile(mode, depth, width, 2, stored.data(), static_cast<int32_t>(stored.size()),
                   incoming.data(), &length, nullptr);
  incoming.resize(static_cast<size_t>(length));
  return status;
}

const Bytes kStored{1, 2, 3, 4, 5, 6, 7, 8};

TEST(TileMerge, NewPixelsGoOverStoredOnes)
{
  const struct {
    const char *name;
    Bytes stored;
    Bytes incoming;
    Bytes result;
  } cases[] = {
      {"no mask replaces", kStored, {9, 9, 9, 9, 9, 9, 9, 9}, {9, 9, 9, 9, 9, 9, 9, 9}},
      {"holes filled, mask dropped",
       kStored,
       {9, 0, 9, 0, 9, 0, 9, 0, 0xAA},
       {9, 2, 9, 4, 9, 6, 9, 8}},
      {"stored holes stay holes",
       {1, 2, 3, 4, 5, 6, 7, 8, 0x0F},
       {9, 0, 9, 0, 9, 0, 9, 0, 0xAA},
       {9, 0, 9, 0, 9, 6, 9, 8, 0xAF}},
  };
  for (const auto &c : cases) {
    Bytes incoming = c.incoming;
    EXPECT_EQ(merge(1, c.stored, incoming), 0) << c.name;
    EXPECT_EQ(incoming, c.result) << c.name;
  }
}

TEST(TileMerge, ClipKeepsStoredPixelsWhereTheNewTileIsValid)
{
  const struct {
    const char *name;
    Bytes stored;
    Bytes incoming;
    Bytes result;
  } cases[] = {
      {"unmasked stored", kStored, {0, 0, 0, 0, 0, 0, 0, 0, 0xF0}, {1, 2, 3, 4, 0, 0, 0, 0, 0xF0}},
      {"masked stored",
       {1, 2, 3, 4, 5, 6, 7, 8, 0x3C},
       {0, 0, 0, 0, 0, 0, 0, 0, 0xF0},
       {0, 0, 3, 4, 0, 0, 0, 0, 0x30}},
      {"nothing left", {1, 2, 3, 4, 5, 6, 7, 8, 0x0F}, {0, 0, 0, 0, 0, 0, 0, 0, 0xF0}, {}},
  };
  for (const auto &c : cases) {
    Bytes incoming = c.incoming;
    EXPECT_EQ(merge(SV_MOSAIC_CLIP, c.stored, incoming), 0) << c.name;
    EXPECT_EQ(incoming, c.result) << c.name;
  }
  // A fully valid new tile changes nothing.
  Bytes full{9, 9, 9, 9, 9, 9, 9, 9};
  EXPECT_EQ(merge(SV_MOSAIC_CLIP, kStored, full), -1);
}

TEST(TileMerge, LengthsAndDepthsOutsideTheTileAreRefused)
{
  Bytes short_tile{1, 2, 3};
  EXPECT_EQ(merge(1, kStored, short_tile), -1);
  Bytes incoming{0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(merge(1, Bytes{1, 2, 3}, incoming), -1);
  Bytes twelve(12 + 1, 0);
  EXPECT_EQ(merge(1, Bytes(12, 1), twelve, 12), -1);
  uint8_t to = 0;
  EXPECT_EQ(S_copy_pixel(&to, &to, 0, 12, nullptr), -1);
}

TEST(TileMerge, SubBytePixelsAreMergedByTheirBits)
{
  // 4-bit pixels, 4 x 2: four pixel bytes and a mask byte.
  Bytes incoming{0xA0, 0x0B, 0x00, 0x00, 0x90};
  EXPECT_EQ(merge(1, Bytes{0x12, 0x34, 0x56, 0x78}, incoming, 4), 0);
  EXPECT_EQ(incoming, (Bytes{0xA2, 0x3B, 0x56, 0x78}));
  // 1-bit pixels, 8 x 2: two pixel bytes and two mask bytes.
  uint8_t to[2] = {0x00, 0xFF};
  const uint8_t from[2] = {0xFF, 0x00};
  for (int32_t index : {0, 7, 8, 15})
    EXPECT_EQ(S_copy_pixel(from, to, index, 1, nullptr), 0);
  EXPECT_EQ(to[0], 0x81);
  EXPECT_EQ(to[1], 0x7E);
}

} // namespace
} // namespace tile_merge_test
