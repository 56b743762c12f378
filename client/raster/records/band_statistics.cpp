// A band's statistics and histogram: the getters that fetch them on first
// use, the bin function the program asks the worker to compute with, and
// the internal setters of computed values.
#include "raster/records/record_access.h"
#include "vlm_raster_band_api.h"
#include "vlm_raster_band_attachments.h"
#include "vlm_raster_blocks.h"

#include <cstdlib>

using namespace raster_record;

namespace
{

constexpr VL_ERROR_CODE kNotAllowed = -296;
constexpr VL_ERROR_CODE kNoStatistics = -284;

bool bin_function_changed(const VL_RASBANDINFO *band)
{
  return (band->update_mask & VL_RASBAND_CHANGED_STATISTICS) != 0;
}

// The tests every statistics getter runs, then the fetch when nothing is
// held.
VL_ERROR_CODE loaded(VL_RASBANDINFO *band, bool outputs_given)
{
  if (const VL_ERROR_CODE status = usable(VLS_rasterband_info_ok, band); status != 0)
    return status;
  if (!outputs_given)
    return kInvalidPointer;
  if (band->connection == nullptr)
    return kNotAllowed;
  if ((band->band_flags & VL_RASBAND_STATISTICS) == 0 || bin_function_changed(band))
    return kNoStatistics;
  return VLS_rasterband_get_stats(band);
}

VL_ERROR_CODE copy_value(VL_RASBANDINFO *band, double *out, double VL_RASSTATS::*field)
{
  if (const VL_ERROR_CODE status = loaded(band, out != nullptr); status != 0)
    return status;
  *out = band->statistics->*field;
  return 0;
}

// The band's statistics, made empty when none is held; nullptr when memory
// runs out.
VL_RASSTATS *held_statistics(VL_RASBANDINFO *band)
{
  if (band->statistics == nullptr)
    band->statistics = static_cast<VL_RASSTATS *>(std::calloc(1, sizeof(VL_RASSTATS)));
  return band->statistics;
}

// A copy of `count` doubles, or nullptr when memory runs out.
double *copy_of(const double *values, int32_t count)
{
  auto *copy = static_cast<double *>(std::malloc(sizeof(double) * static_cast<size_t>(count)));
  if (copy != nullptr)
    std::memcpy(copy, values, sizeof(double) * static_cast<size_t>(count));
  return copy;
}

bool bin_combination_valid(int32_t bin_function, int32_t num_bins, const double *bin_table)
{
  switch (bin_function) {
  case VL_BIN_FUNCTION_AUTOMATIC:
    return num_bins <= 0 && bin_table == nullptr;
  case VL_BIN_FUNCTION_NO_BINS:
    return num_bins == 0 && bin_table == nullptr;
  case VL_BIN_FUNCTION_EXPLICIT:
    return num_bins >= 2 && bin_table != nullptr;
  default:
    return num_bins >= 2 && bin_table == nullptr;
  }
}

VL_ERROR_CODE set_value(VL_RASBANDINFO *band, double value, double VL_RASSTATS::*field)
{
  VL_RASSTATS *stats = held_statistics(band);
  if (stats == nullptr)
    return kClientMemory;
  stats->*field = value;
  band->band_flags |= VL_RASBAND_STATISTICS;
  band->update_mask |= VL_RASBAND_CHANGED_STATISTICS_BLOCK;
  return 0;
}

} // namespace

extern "C" int32_t VL_rasbandinfo_has_stats_API(const VL_RASBANDINFO *band)
{
  return usable(VLS_rasterband_info_ok, band) == 0 &&
         (band->band_flags & VL_RASBAND_STATISTICS) != 0 && !bin_function_changed(band);
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_stats_min_API(VL_RASBANDINFO *band, double *min)
{
  return copy_value(band, min, &VL_RASSTATS::min);
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_stats_max_API(VL_RASBANDINFO *band, double *max)
{
  return copy_value(band, max, &VL_RASSTATS::max);
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_stats_mean_API(VL_RASBANDINFO *band, double *mean)
{
  return copy_value(band, mean, &VL_RASSTATS::mean);
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_stats_stddev_API(VL_RASBANDINFO *band, double *stddev)
{
  return copy_value(band, stddev, &VL_RASSTATS::stddev);
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_stats_histogram_API(VL_RASBANDINFO *band,
                                                                int32_t *bin_function,
                                                                int32_t *num_bins,
                                                                double **bin_table,
                                                                double **histogram)
{
  const bool given =
      bin_function != nullptr && num_bins != nullptr && bin_table != nullptr && histogram != nullptr;
  if (const VL_ERROR_CODE status = loaded(band, given); status != 0)
    return status;
  const VL_RASSTATS &stats = *band->statistics;
  *bin_function = stats.bin_function;
  *num_bins = stats.num_bins;
  *bin_table = nullptr;
  *histogram = nullptr;
  if (stats.num_bins < 2 || stats.histogram == nullptr)
    return 0;
  const size_t bins = static_cast<size_t>(stats.num_bins);
  auto *block = static_cast<double *>(std::malloc(sizeof(double) * (2 * bins - 1)));
  if (block == nullptr)
    return kClientMemory;
  std::memcpy(block, stats.histogram, sizeof(double) * bins);
  if (stats.bin_table != nullptr) {
    std::memcpy(block + bins, stats.bin_table, sizeof(double) * (bins - 1));
    *bin_table = block + bins;
  }
  *histogram = block;
  return 0;
}

extern "C" void VL_rasbandinfo_free_stats_histogram_API(double *, double *histogram)
{
  std::free(histogram);
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_set_bin_function_API(VL_RASBANDINFO *band,
                                                             int32_t bin_function,
                                                             int32_t num_bins,
                                                             const double *bin_table)
{
  if (const VL_ERROR_CODE status = usable(VLS_rasterband_info_ok, band); status != 0)
    return status;
  if (bin_function == VL_BIN_FUNCTION_NONE) {
    VLS_rasterband_stats_free(band->statistics);
    band->statistics = nullptr;
    band->band_flags &= ~VL_RASBAND_STATISTICS;
    band->update_mask |= VL_RASBAND_CHANGED_STATISTICS;
    return 0;
  }
  if (!bin_combination_valid(bin_function, num_bins, bin_table))
    return kInvalidValue;
  double *table = nullptr;
  if (bin_function == VL_BIN_FUNCTION_EXPLICIT && (table = copy_of(bin_table, num_bins - 1)) == nullptr)
    return kClientMemory;
  VL_RASSTATS *stats = held_statistics(band);
  if (stats == nullptr) {
    std::free(table);
    return kClientMemory;
  }
  if (table != nullptr) {
    std::free(stats->bin_table);
    stats->bin_table = table;
  }
  stats->bin_function = bin_function;
  stats->num_bins = num_bins;
  band->band_flags |= VL_RASBAND_STATISTICS;
  band->update_mask |= VL_RASBAND_CHANGED_STATISTICS;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_rasbandinfo_set_stats_min(VL_RASBANDINFO *band, double min)
{
  return set_value(band, min, &VL_RASSTATS::min);
}

extern "C" VL_ERROR_CODE VLS_rasbandinfo_set_stats_max(VL_RASBANDINFO *band, double max)
{
  return set_value(band, max, &VL_RASSTATS::max);
}

extern "C" VL_ERROR_CODE VLS_rasbandinfo_set_stats_mean(VL_RASBANDINFO *band, double mean)
{
  return set_value(band, mean, &VL_RASSTATS::mean);
}

extern "C" VL_ERROR_CODE VLS_rasbandinfo_set_stats_stddev(VL_RASBANDINFO *band, double stddev)
{
  return set_value(band, stddev, &VL_RASSTATS::stddev);
}

extern "C" VL_ERROR_CODE VLS_rasbandinfo_set_stats_histogram(VL_RASBANDINFO *band,
                                                             int32_t bin_function,
                                                             int32_t num_bins,
                                                             const double *bin_table,
                                                             const double *histogram)
{
  if (histogram == nullptr)
    return kInvalidPointer;
  const bool explicit_bins = bin_function == VL_BIN_FUNCTION_EXPLICIT;
  if (explicit_bins ? num_bins < 2 || bin_table == nullptr : bin_function == 0 || num_bins < 1)
    return kInvalidValue;
  double *table = explicit_bins ? copy_of(bin_table, num_bins - 1) : nullptr;
  double *values = copy_of(histogram, num_bins);
  VL_RASSTATS *stats = (values != nullptr && (table != nullptr || !explicit_bins))
                           ? held_statistics(band)
                           : nullptr;
  if (stats == nullptr) {
    std::free(table);
    std::free(values);
    return kClientMemory;
  }
  std::free(stats->bin_table);
  std::free(stats->histogram);
  stats->bin_table = table;
  stats->histogram = values;
  stats->bin_function = bin_function;
  stats->num_bins = num_bins;
  band->band_flags |= VL_RASBAND_STATISTICS;
  band->update_mask |= VL_RASBAND_CHANGED_STATISTICS_BLOCK;
  return 0;
}
