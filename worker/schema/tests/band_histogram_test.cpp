// The bins a band's values count in, the layout chosen for bin function 1,
// and the figures of the values seen.
#include <gtest/gtest.h>

#include <cmath>

#include "schema/rasters/band_histogram.h"
#include "vlm_pixel_codec.h"

namespace band_histogram_test
{

using namespace rasters;

VL_RASSTATS layout(int32_t function, int32_t bins, double min, double max,
                   double *breaks = nullptr)
{
  VL_RASSTATS stats{};
  stats.bin_function = function;
  stats.num_bins = bins;
  stats.min = min;
  stats.max = max;
  stats.bin_table = breaks;
  return stats;
}

TEST(BandHistogram, ValuesCountInTheirBins)
{
  double breaks[] = {10, 20};
  struct Case {
    VL_RASSTATS stats;
    double value;
    int32_t bin;
  } cases[] = {
      {layout(kBinPerValue, 100, 1000, 1099), 1000, 0},
      {layout(kBinPerValue, 100, 1000, 1099), 1099, 99},
      {layout(kBinPerValue, 10, 0, 99), 50, 9}, // fewer bins than values
      {layout(kBinLinear, 256, 0, 999), 0, 0},
      {layout(kBinLinear, 256, 0, 999), 999, 255},
      {layout(kBinLinear, 256, 0, 999), 500, 128},
      {layout(kBinLinear, 4, 7, 7), 7, 0}, // no range
      {layout(kBinLogarithmic, 8, 0, 255), 0, 0},
      {layout(kBinLogarithmic, 8, 0, 255), 255, 7},
      {layout(kBinLogarithmic, 8, 0, 255), 15, 4}, // log2(16) / log2(256) x 8
      {layout(kBinLogarithmic, 8, 100, 355), 115, 4},
      {layout(kBinExplicit, 3, 0, 99, breaks), 5, 0},
      {layout(kBinExplicit, 3, 0, 99, breaks), 10, 1},
      {layout(kBinExplicit, 3, 0, 99, breaks), 15, 1},
      {layout(kBinExplicit, 3, 0, 99, breaks), 20, 2},
      {layout(kBinExplicit, 3, 0, 99, breaks), 99, 2},
      {layout(9, 3, 0, 99), 5, -1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(histogram_bin(c.stats, c.value), c.bin)
        << "function " << c.stats.bin_function << " value " << c.value;
}

TEST(BandHistogram, TheLogarithmicBinsSpanTheWholeRange)
{
  VL_RASSTATS stats = layout(kBinLogarithmic, 16, 0, 65535);
  int32_t used[16] = {};
  for (int32_t v = 0; v <= 65535; ++v)
    used[histogram_bin(stats, v)] = 1;
  for (int32_t bin = 0; bin < 16; ++bin)
    EXPECT_EQ(used[bin], 1) << bin;
}

TEST(BandHistogram, BinFunctionOneChoosesByTypeAndRange)
{
  struct Case {
    int32_t type;
    double min, max;
    int32_t function, bins;
  } cases[] = {
      {VLS_PIXEL_TYPE_USHORT, 1000, 1099, kBinPerValue, 100},
      {VLS_PIXEL_TYPE_SHORT, -128, 127, kBinPerValue, 256},
      {VLS_PIXEL_TYPE_USHORT, 0, 999, kBinLinear, 256},
      {VLS_PIXEL_TYPE_LONG, 0, 3, kBinPerValue, 4},
      {VLS_PIXEL_TYPE_FLOAT, 0, 3, kBinLinear, 256},
  };
  for (const Case &c : cases) {
    VL_RASSTATS stats = layout(kBinAutomatic, -1, c.min, c.max);
    choose_layout(c.type, &stats);
    EXPECT_EQ(stats.bin_function, c.function) << c.type << " " << c.max;
    EXPECT_EQ(stats.num_bins, c.bins) << c.type << " " << c.max;
  }
}

TEST(BandHistogram, SmallTypesCountByTheirValue)
{
  EXPECT_EQ(small_type_bin(VLS_PIXEL_TYPE_CHAR, -128), 0);
  EXPECT_EQ(small_type_bin(VLS_PIXEL_TYPE_CHAR, 127), 255);
  EXPECT_EQ(small_type_bin(VLS_PIXEL_TYPE_UCHAR, 200), 200);
  EXPECT_EQ(small_type_bin(VLS_PIXEL_TYPE_1BIT, 1), 1);
}

TEST(BandHistogram, FiguresAgreeWithADirectComputation)
{
  const double values[] = {3, -7.5, 12, 12, 40, 0.25};
  PixelSums sums;
  double sum = 0;
  for (double v : values) {
    sums.add(v);
    sum += v;
  }
  const double mean = sum / 6;
  double squares = 0;
  for (double v : values)
    squares += (v - mean) * (v - mean);
  VL_RASSTATS stats{};
  finish_figures(sums, &stats);
  EXPECT_EQ(stats.min, -7.5);
  EXPECT_EQ(stats.max, 40);
  EXPECT_NEAR(stats.mean, mean, 1e-12);
  EXPECT_NEAR(stats.stddev, std::sqrt(squares / 5), 1e-12);

  PixelSums one;
  one.add(5);
  finish_figures(one, &stats);
  EXPECT_EQ(stats.stddev, 0);
  EXPECT_EQ(stats.mean, 5);

  PixelSums counted;
  counted.add(2, 3);
  counted.add(4, 1);
  finish_figures(counted, &stats);
  EXPECT_EQ(stats.mean, 2.5);
  EXPECT_EQ(stats.min, 2);
  EXPECT_EQ(stats.max, 4);
}

} // namespace band_histogram_test
