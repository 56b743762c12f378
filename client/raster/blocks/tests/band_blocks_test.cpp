// Statistics, colour map and metadata blocks: exact bytes and sizes, round
// trips, and blocks one byte short or long refused without a read past them.
#include "vlm_raster_blocks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

Bytes take(void *block, int32_t length)
{
  Bytes bytes(static_cast<unsigned char *>(block), static_cast<unsigned char *>(block) + length);
  std::free(block);
  return bytes;
}

Bytes stats_block(VL_RASSTATS stats)
{
  void *block = nullptr;
  int32_t length = 0;
  EXPECT_EQ(VLS_rasterband_stats_serialize(&stats, &block, &length), 0);
  return take(block, length);
}

Bytes colormap_block(VL_RASCOLORMAP colormap)
{
  void *block = nullptr;
  int32_t length = 0;
  EXPECT_EQ(VLS_rasterband_colormap_serialize(&colormap, &block, &length), 0);
  return take(block, length);
}

TEST(BandBlocks, StatisticsBytesAndSizes)
{
  double histogram[4] = {100, 156, 3, 4};
  double breaks[3] = {1, 2, 3};
  const Bytes two_bins = stats_block({0, 255, 127.5, 1, 3, 2, nullptr, histogram});
  const Bytes expected = {
      0x00, 0x00, 0x00, 0x3C, 0,    0,    0, 0, 0,    0,    0, 0, 0x40, 0x6F, 0xE0, 0, 0, 0, 0, 0,
      0x40, 0x5F, 0xE0, 0,    0,    0,    0, 0, 0x3F, 0xF0, 0, 0, 0,    0,    0,    0, 0, 0, 0, 3,
      0,    0,    0,    2,    0x40, 0x59, 0, 0, 0,    0,    0, 0, 0x40, 0x63, 0x80, 0, 0, 0, 0, 0};
  EXPECT_EQ(two_bins, expected);
  EXPECT_EQ(stats_block({0, 1, 0, 0, 1, 1, nullptr, histogram}).size(), 52u);
  EXPECT_EQ(stats_block({0, 1, 0, 0, 5, 4, breaks, histogram}).size(), 100u);
}

TEST(BandBlocks, StatisticsRoundTrip)
{
  double histogram[4] = {1.5, -2, 3e100, 0};
  double breaks[3] = {10, 20, 30};
  const Bytes block = stats_block({-1, 2, 0.5, 0.25, 5, 4, breaks, histogram});
  VL_RASSTATS *back =
      VLS_rasterband_stats_deserialize(block.data(), static_cast<int32_t>(block.size()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->min, -1);
  EXPECT_EQ(back->stddev, 0.25);
  EXPECT_EQ(back->bin_function, 5);
  ASSERT_EQ(back->num_bins, 4);
  EXPECT_EQ(std::memcmp(back->bin_table, breaks, sizeof breaks), 0);
  EXPECT_EQ(std::memcmp(back->histogram, histogram, sizeof histogram), 0);
  VLS_rasterband_stats_free(back);
}

TEST(BandBlocks, ColourMapBytesSizesAndRoundTrip)
{
  unsigned char red[3] = {255, 0, 0};
  const Bytes one = colormap_block({1, 0, 1, red});
  EXPECT_EQ(one, (Bytes{0, 0, 0, 0x13, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0xFF, 0, 0}));
  EXPECT_EQ(VLS_rasterband_get_serialized_length(one.data()), 19u);
  EXPECT_EQ(VLS_rasterband_get_serialized_length(nullptr), 0u);

  std::vector<unsigned char> rgb(3 * 256);
  EXPECT_EQ(colormap_block({1, 0, 256, rgb.data()}).size(), 784u);
  std::vector<uint16_t> rgba(4 * 256);
  for (size_t i = 0; i < rgba.size(); ++i)
    rgba[i] = static_cast<uint16_t>(0x0102 + i);
  const Bytes shorts = colormap_block({2, 1, 256, rgba.data()});
  ASSERT_EQ(shorts.size(), 2064u);
  EXPECT_EQ(shorts[16], 0x01); // high byte first
  EXPECT_EQ(shorts[17], 0x02);
  VL_RASCOLORMAP *back =
      VLS_rasterband_colormap_deserialize(shorts.data(), static_cast<int32_t>(shorts.size()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->colormap_type, 2);
  EXPECT_EQ(back->count, 256);
  EXPECT_EQ(std::memcmp(back->entries, rgba.data(), rgba.size() * 2), 0);
  VLS_rasterband_colormap_free(back);
}

TEST(BandBlocks, MetadataBlockWrapsTheBytes)
{
  const char value[] = "0123456789";
  void *block = nullptr;
  int32_t length = 0;
  ASSERT_EQ(VLS_rasterband_metadata_serialize(value, 10, &block, &length), 0);
  const Bytes bytes = take(block, length);
  ASSERT_EQ(bytes.size(), 15u);
  EXPECT_EQ(VLS_rasterband_get_serialized_length(bytes.data()), 15u);
  EXPECT_EQ(bytes[4], 0);
  const void *data = nullptr;
  int32_t data_length = 0;
  ASSERT_EQ(VLS_rasterband_metadata_data(bytes.data(), 15, &data, &data_length), 0);
  EXPECT_EQ(data_length, 10);
  EXPECT_EQ(std::memcmp(data, value, 10), 0);
  EXPECT_EQ(VLS_rasterband_metadata_data(bytes.data(), 14, &data, &data_length), -1);
  EXPECT_EQ(VLS_rasterband_metadata_data(bytes.data(), 3, &data, &data_length), -1);
}

// Each block read from an exact copy of one byte fewer or more, so that a
// read past the end is caught by the address sanitizer.
TEST(BandBlocks, BlocksOneByteShortOrLongAreRefused)
{
  double histogram[2] = {1, 2};
  unsigned char entries[3] = {1, 2, 3};
  const Bytes blocks[] = {stats_block({0, 1, 0, 0, 1, 2, nullptr, histogram}),
                          colormap_block({1, 0, 1, entries})};
  for (size_t kind = 0; kind < 2; ++kind)
    for (int delta : {-1, 1}) {
      Bytes copy(blocks[kind]);
      copy.resize(copy.size() + delta);
      const auto length = static_cast<int32_t>(copy.size());
      void *exact = std::malloc(copy.size());
      std::memcpy(exact, copy.data(), copy.size());
      if (kind == 0)
        EXPECT_EQ(VLS_rasterband_stats_deserialize(exact, length), nullptr) << delta;
      else
        EXPECT_EQ(VLS_rasterband_colormap_deserialize(exact, length), nullptr) << delta;
      std::free(exact);
    }
}

TEST(BandBlocks, ForgedCountsAndBadRecordsAreRefused)
{
  double histogram[1] = {1};
  Bytes many_bins = stats_block({0, 1, 0, 0, 1, 1, nullptr, histogram});
  many_bins[43] = 0x7F; // bin count 127 in a block that holds one
  EXPECT_EQ(
      VLS_rasterband_stats_deserialize(many_bins.data(), static_cast<int32_t>(many_bins.size())),
      nullptr);
  unsigned char entries[3] = {};
  Bytes wide = colormap_block({1, 0, 1, entries});
  wide[11] = 7; // data type 7
  EXPECT_EQ(VLS_rasterband_colormap_deserialize(wide.data(), static_cast<int32_t>(wide.size())),
            nullptr);

  void *block = reinterpret_cast<void *>(1);
  int32_t length = 1;
  VL_RASSTATS no_histogram{};
  EXPECT_EQ(VLS_rasterband_stats_serialize(&no_histogram, &block, &length), -65);
  VL_RASSTATS no_breaks{0, 0, 0, 0, 5, 1, nullptr, histogram};
  EXPECT_EQ(VLS_rasterband_stats_serialize(&no_breaks, &block, &length), -65);
  VL_RASSTATS explicit_without_bins{0, 0, 0, 0, 5, 0, histogram, histogram};
  EXPECT_EQ(VLS_rasterband_stats_serialize(&explicit_without_bins, &block, &length), -66);
  EXPECT_EQ(block, nullptr);
  VL_RASCOLORMAP empty{1, 0, 0, entries};
  EXPECT_EQ(VLS_rasterband_colormap_serialize(&empty, &block, &length), -66);
}

} // namespace
