#include "schema/rasters/band_histogram.h"

#include <cmath>

#include "vlm_pixel_codec.h"

namespace rasters
{

void PixelSums::add(double value, int64_t times)
{
  if (times <= 0)
    return;
  if (count == 0 || value < min)
    min = value;
  if (count == 0 || value > max)
    max = value;
  count += times;
  sum += static_cast<long double>(value) * times;
  squares += static_cast<long double>(value) * value * times;
}

void finish_figures(const PixelSums &sums, VL_RASSTATS *stats)
{
  const long double n = static_cast<long double>(sums.count);
  stats->min = sums.min;
  stats->max = sums.max;
  stats->mean = static_cast<double>(sums.sum / n);
  const long double spread = sums.count > 1 ? (sums.squares - sums.sum * sums.sum / n) / (n - 1) : 0;
  stats->stddev = spread > 0 ? static_cast<double>(std::sqrt(spread)) : 0.0;
}

int32_t pixel_type_bits(int32_t pixel_type)
{
  return VLS_pixel_type_is_valid(pixel_type) ? pixel_type / 8 : 0;
}

bool is_small_type(int32_t pixel_type)
{
  const int32_t bits = pixel_type_bits(pixel_type);
  return bits > 0 && bits <= 8;
}

int32_t small_type_bin(int32_t pixel_type, double value)
{
  const int64_t shifted =
      static_cast<int64_t>(pixel_type == VLS_PIXEL_TYPE_CHAR ? value + 128 : value);
  return static_cast<int32_t>(((shifted % 256) + 256) % 256);
}

void choose_layout(int32_t pixel_type, VL_RASSTATS *stats)
{
  if (stats->bin_function != kBinAutomatic)
    return;
  const bool integer = pixel_type == VLS_PIXEL_TYPE_USHORT || pixel_type == VLS_PIXEL_TYPE_SHORT ||
                       pixel_type == VLS_PIXEL_TYPE_ULONG || pixel_type == VLS_PIXEL_TYPE_LONG;
  const double range = stats->max - stats->min + 1;
  if (integer && range <= 256) {
    stats->bin_function = kBinPerValue;
    stats->num_bins = static_cast<int32_t>(range);
  } else {
    stats->bin_function = kBinLinear;
    stats->num_bins = 256;
  }
}

int32_t histogram_bin(const VL_RASSTATS &stats, double value)
{
  const int32_t last = stats.num_bins - 1;
  if (stats.bin_function == kBinExplicit) {
    for (int32_t i = 0; i < last; ++i) {
      if (value < stats.bin_table[i])
        return i;
    }
    return last;
  }
  if (stats.bin_function < kBinPerValue || stats.bin_function > kBinLogarithmic)
    return -1;
  if (stats.max == stats.min)
    return 0;
  double position = 0;
  switch (stats.bin_function) {
  case kBinPerValue:
    position = value - stats.min;
    break;
  case kBinLinear:
    position = (value - stats.min) / (stats.max - stats.min) * stats.num_bins;
    break;
  default:
    position = std::log2(value + 1 - stats.min) / std::log2(stats.max - stats.min + 1) *
               stats.num_bins;
    break;
  }
  if (!(position >= 0))
    return 0;
  return position >= last ? last : static_cast<int32_t>(position);
}

} // namespace rasters
