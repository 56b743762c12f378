// The figures of a band's statistics: sums of the valid pixels, the bin
// layout chosen for them and the bin each value counts in.
#pragma once

#include <stdint.h>

#include "vlm_raster_blocks.h"

namespace rasters
{

constexpr int32_t kBinAutomatic = 1;
constexpr int32_t kBinPerValue = 2;
constexpr int32_t kBinLinear = 3;
constexpr int32_t kBinLogarithmic = 4;
constexpr int32_t kBinExplicit = 5;

// Count, range and sums of the values seen.
struct PixelSums {
  int64_t count = 0;
  long double sum = 0, squares = 0;
  double min = 0, max = 0;

  void add(double value)
  {
    if (count == 0) {
      min = max = value;
    } else if (value < min) {
      min = value;
    } else if (value > max) {
      max = value;
    }
    ++count;
    sum += value;
    squares += static_cast<long double>(value) * value;
  }
  void add(double value, int64_t times);
};

// Minimum, maximum, mean and standard deviation into the record (count
// above 0); one value has deviation 0.
void finish_figures(const PixelSums &sums, VL_RASSTATS *stats);

// Bits per pixel of a pixel type: 1, 4, 8, 16, 32 or 64; 0 for none of the
// ten types.
int32_t pixel_type_bits(int32_t pixel_type);
// 1-bit, 4-bit and 8-bit pixels count into a bin per possible value.
bool is_small_type(int32_t pixel_type);
// The bin of a small type's value: 0 to 255.
int32_t small_type_bin(int32_t pixel_type, double value);

// The layout for the range found: bin function 1 becomes 2 with a bin per
// value for integer types spanning at most 256 values, else 3 with 256
// bins. Other functions keep their bin count.
void choose_layout(int32_t pixel_type, VL_RASSTATS *stats);
// The bin a value counts in, from 0 to num_bins - 1; -1 for a bin function
// that counts nothing.
int32_t histogram_bin(const VL_RASSTATS &stats, double value);

} // namespace rasters
