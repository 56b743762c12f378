// Pyramid tiles on load: the automatic number of levels and the three
// resampling methods over the tiles of the level below.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "streams/raster_load/pyramid_levels.h"
#include "streams/raster_load/pyramid_resample.h"
#include "vlm_pixel_codec.h"

namespace pyramid_tiles_test
{
namespace
{

TEST(PyramidLevels, TheAutomaticLevelFollowsTheImageSides)
{
  const struct {
    int32_t width, height, level;
  } cases[] = {
      {64, 64, 1},         // small sides get one level
      {2000, 100, 4},      // 4 and 1: the larger
      {4096, 4096, 5},     // trunc(12 - 7 + 0.5)
      {1, 100000, 5},      // 1 and 9 differ by 8: the smaller plus 4
      {100000, 65, 4},     // 9 and 0: the smaller plus 4
      {1024, 1025, 4},     // the size classes meet: 4 and 3
      {102401, 102400, 9}, // 8 and 9
  };
  for (const auto &c : cases) {
    int32_t level = -1;
    EXPECT_EQ(S_pyramid_auto_level(c.width, c.height, &level), 0);
    EXPECT_EQ(level, c.level) << c.width << " x " << c.height;
  }
  EXPECT_EQ(S_pyramid_auto_level(10, 10, nullptr), -65);
}

// Four source tiles of w x h pixels of one type, each filled by a rule,
// and an output tile.
template <typename T> struct Sources {
  Sources(int32_t type, int32_t w, int32_t h, int32_t span = 2)
  {
    tiles.pixel_type = type;
    tiles.tile_width = w;
    tiles.tile_height = h;
    blocks.assign(static_cast<size_t>(span * span), std::vector<T>(static_cast<size_t>(w * h)));
    masks.assign(blocks.size(), std::vector<uint8_t>(static_cast<size_t>((w * h + 7) / 8), 0xFF));
    for (size_t s = 0; s < blocks.size(); ++s)
      tiles.pixels[s] = blocks[s].data();
    out.assign(static_cast<size_t>(w * h), T{});
    out_mask.assign(static_cast<size_t>((w * h + 7) / 8), 0);
    tiles.out_pixels = out.data();
    tiles.out_mask = out_mask.data();
  }
  void masked(size_t slot, int32_t index)
  {
    masks[slot][static_cast<size_t>(index / 8)] &= static_cast<uint8_t>(~(0x80 >> (index % 8)));
    tiles.masks[slot] = masks[slot].data();
  }
  bool valid(int32_t index) const
  {
    return (out_mask[index / 8] & (0x80 >> (index % 8))) != 0;
  }

  SV_PYRAMID_TILES tiles{};
  std::vector<std::vector<T>> blocks;
  std::vector<std::vector<uint8_t>> masks;
  std::vector<T> out;
  std::vector<uint8_t> out_mask;
};

TEST(PyramidResample, TheAverageOfFourIsRoundedDownForIntegers)
{
  Sources<uint8_t> bytes(VLS_PIXEL_TYPE_UCHAR, 2, 2);
  Sources<float> floats(VLS_PIXEL_TYPE_FLOAT, 2, 2);
  Sources<int16_t> shorts(VLS_PIXEL_TYPE_SHORT, 2, 2);
  // Output pixel 0 covers pixels 0, 1, 2, 3 of the first tile.
  for (int32_t i = 0; i < 4; ++i) {
    bytes.blocks[0][static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
    floats.blocks[0][static_cast<size_t>(i)] = static_cast<float>(i + 1);
    shorts.blocks[0][static_cast<size_t>(i)] = static_cast<int16_t>(i == 0 ? -1 : -2);
  }
  ASSERT_EQ(S_pyramid_resample(SV_PYRAMID_AVERAGE, &bytes.tiles), 0);
  ASSERT_EQ(S_pyramid_resample(SV_PYRAMID_AVERAGE, &floats.tiles), 0);
  ASSERT_EQ(S_pyramid_resample(SV_PYRAMID_AVERAGE, &shorts.tiles), 0);
  EXPECT_EQ(bytes.out[0], 2);
  EXPECT_EQ(floats.out[0], 2.5f);
  EXPECT_EQ(shorts.out[0], -2); // -7 shifted right by two
  // Only valid sources count: 2 and 4 of the float tile.
  floats.masked(0, 0);
  floats.masked(0, 2);
  ASSERT_EQ(S_pyramid_resample(SV_PYRAMID_AVERAGE, &floats.tiles), 0);
  EXPECT_EQ(floats.out[0], 3.0f);
}

TEST(PyramidResample, EachOutputPixelComesFromItsOwnTile)
{
  Sources<uint16_t> s(VLS_PIXEL_TYPE_USHORT, 2, 2);
  for (size_t slot = 0; slot < 4; ++slot)
    for (auto &pixel : s.blocks[slot])
      pixel = static_cast<uint16_t>(1000 * (slot + 1));
  for (int32_t method : {SV_PYRAMID_NEAREST, SV_PYRAMID_AVERAGE}) {
    ASSERT_EQ(S_pyramid_resample(method, &s.tiles), 0);
    EXPECT_EQ(s.out, (std::vector<uint16_t>{1000, 2000, 3000, 4000})) << method;
    EXPECT_EQ(s.out_mask[0] & 0xF0, 0xF0);
  }
}

TEST(PyramidResample, NearestTakesTheFirstValidOfItsFourSources)
{
  Sources<int32_t> s(VLS_PIXEL_TYPE_LONG, 2, 2);
  for (int32_t i = 0; i < 4; ++i)
    s.blocks[0][static_cast<size_t>(i)] = 10 + i; // (0,0)=10 (1,0)=11 (0,1)=12 (1,1)=13
  const struct {
    std::vector<int32_t> invalid;
    bool valid;
    int32_t value;
  } cases[] = {
      {{}, true, 13},        {{3}, true, 12},          {{3, 2}, true, 11},
      {{3, 2, 1}, true, 10}, {{3, 2, 1, 0}, false, 0},
  };
  for (const auto &c : cases) {
    s.masks[0].assign(1, 0xFF);
    for (int32_t index : c.invalid)
      s.masked(0, index);
    ASSERT_EQ(S_pyramid_resample(SV_PYRAMID_NEAREST, &s.tiles), 0);
    EXPECT_EQ(s.valid(0), c.valid) << c.invalid.size();
    EXPECT_EQ(s.out[0], c.value) << c.invalid.size();
  }
}

TEST(PyramidResample, CubicKeepsAnEvenFieldAndSpansMissingNeighbours)
{
  Sources<double> s(VLS_PIXEL_TYPE_DOUBLE, 2, 2, 4);
  for (auto &block : s.blocks)
    for (auto &pixel : block)
      pixel = 7.25;
  ASSERT_EQ(S_pyramid_resample(SV_PYRAMID_CUBIC, &s.tiles), 0);
  for (double pixel : s.out)
    EXPECT_NEAR(pixel, 7.25, 1e-12);
  // Only the output's own four tiles: the ring's weights are left out.
  for (size_t slot : {0, 1, 2, 3, 4, 7, 8, 11, 12, 13, 14, 15})
    s.tiles.pixels[slot] = nullptr;
  ASSERT_EQ(S_pyramid_resample(SV_PYRAMID_CUBIC, &s.tiles), 0);
  for (double pixel : s.out)
    EXPECT_NEAR(pixel, 7.25, 1e-12);
}

TEST(PyramidResample, CubicWeighsTheNearPixelsMostAndClampsIntegers)
{
  // Columns alternate 0 and 48, every row alike.
  Sources<uint8_t> s(VLS_PIXEL_TYPE_UCHAR, 2, 2, 4);
  for (auto &block : s.blocks)
    for (size_t i = 0; i < block.size(); ++i)
      block[i] = (i % 2 == 0) ? 0 : 48;
  ASSERT_EQ(S_pyramid_resample(SV_PYRAMID_CUBIC, &s.tiles), 0);
  // Taps 2x-1 .. 2x+2 see 48, 0, 48, 0: (48 + 23 x 48) / 48 = 24.
  EXPECT_EQ(s.out[0], 24);
  for (auto &block : s.blocks)
    for (auto &pixel : block)
      pixel = 255;
  ASSERT_EQ(S_pyramid_resample(SV_PYRAMID_CUBIC, &s.tiles), 0);
  EXPECT_EQ(s.out[3], 255);
}

TEST(PyramidResample, MissingSourcesGiveNoTileAndUnknownMethodsAreRefused)
{
  Sources<uint8_t> s(VLS_PIXEL_TYPE_UCHAR, 2, 2);
  for (const void *&pixels : s.tiles.pixels)
    pixels = nullptr;
  EXPECT_EQ(S_pyramid_resample(SV_PYRAMID_AVERAGE, &s.tiles), -1004);
  EXPECT_EQ(S_pyramid_resample(SV_PYRAMID_NEAREST, &s.tiles), -1004);
  // One tile of four: the others' output pixels are invalid.
  s.tiles.pixels[3] = s.blocks[3].data();
  ASSERT_EQ(S_pyramid_resample(SV_PYRAMID_AVERAGE, &s.tiles), 0);
  EXPECT_EQ(s.out_mask[0] & 0xF0, 0x10);
  EXPECT_EQ(S_pyramid_resample(0, &s.tiles), -66);
  EXPECT_EQ(S_pyramid_resample(4, &s.tiles), -66);
  s.tiles.pixel_type = 99;
  EXPECT_EQ(S_pyramid_resample(SV_PYRAMID_AVERAGE, &s.tiles), -66);
}

TEST(PyramidResample, SubBytePixelsAreReadAndWrittenInPlace)
{
  // 4-bit tiles of 2 x 2: two bytes each, high nibble first.
  Sources<uint8_t> s(VLS_PIXEL_TYPE_4BIT, 2, 2);
  for (auto &block : s.blocks)
    block.assign(2, 0);
  s.blocks[0] = {0x3F, 0x1F}; // 3, 15, 1, 15: mean 8.5 -> 8
  s.blocks[1] = {0x22, 0x22};
  for (size_t slot = 0; slot < 4; ++slot)
    s.tiles.pixels[slot] = s.blocks[slot].data();
  s.out.assign(2, 0);
  s.tiles.out_pixels = s.out.data();
  ASSERT_EQ(S_pyramid_resample(SV_PYRAMID_AVERAGE, &s.tiles), 0);
  EXPECT_EQ(s.out[0], 0x82);
  EXPECT_EQ(s.out[1], 0x00);
}

} // namespace
} // namespace pyramid_tiles_test
