// Band statistics and their histogram as a big-endian block.
#include "raster/blocks/block_allocation.h"
#include "raster/blocks/block_bytes.h"
#include "vlm_errlog.h"
#include "vlm_raster_blocks.h"

#include <cstdio>

using namespace band_block;

namespace
{

constexpr int64_t kHead = 44; // length, four doubles, bin function, bin count

int64_t break_count(int32_t bin_function, int32_t bins)
{
  return bin_function == VLS_BIN_FUNCTION_EXPLICIT ? int64_t{bins} - 1 : 0;
}

double *new_values(int64_t count)
{
  return static_cast<double *>(
      std::calloc(static_cast<size_t>(count > 0 ? count : 1), sizeof(double)));
}

VL_RASSTATS *refused()
{
  VLS_print_debug(stderr, "VLS_rasterband_stats_deserialize: invalid length.\n");
  return nullptr;
}

bool read_values(Reader &in, double *values, int64_t count)
{
  for (int64_t i = 0; i < count; ++i)
    if (!in.f64(&values[i]))
      return false;
  return true;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_rasterband_stats_serialize(const VL_RASSTATS *stats, void **block,
                                                        int32_t *length)
{
  if (stats == nullptr || block == nullptr || length == nullptr || stats->histogram == nullptr ||
      (stats->bin_function == VLS_BIN_FUNCTION_EXPLICIT && stats->bin_table == nullptr))
    return -65;
  *block = nullptr;
  *length = 0;
  const int32_t bins = stats->num_bins;
  const int64_t breaks = break_count(stats->bin_function, bins);
  if (bins < 0 || breaks < 0)
    return -66;
  const int64_t size = kHead + 8 * (breaks + bins);
  if (VL_ERROR_CODE rc = allocate(size, block, length); rc != 0)
    return rc;
  Writer out(static_cast<unsigned char *>(*block));
  out.u32(static_cast<uint32_t>(size));
  out.f64(stats->min);
  out.f64(stats->max);
  out.f64(stats->mean);
  out.f64(stats->stddev);
  out.i32(stats->bin_function);
  out.i32(bins);
  for (int64_t i = 0; i < breaks; ++i)
    out.f64(stats->bin_table[i]);
  for (int32_t i = 0; i < bins; ++i)
    out.f64(stats->histogram[i]);
  *length = static_cast<int32_t>(size);
  return 0;
}

extern "C" VL_RASSTATS *VLS_rasterband_stats_deserialize(const void *block, int32_t length)
{
  if (block == nullptr)
    return nullptr;
  Reader in(block, length);
  uint32_t stated = 0;
  VL_RASSTATS head{};
  if (!in.u32(&stated) || stated > static_cast<uint32_t>(length))
    return refused();
  if (!in.f64(&head.min) || !in.f64(&head.max) || !in.f64(&head.mean) || !in.f64(&head.stddev) ||
      !in.i32(&head.bin_function) || !in.i32(&head.num_bins))
    return refused();
  const int64_t breaks = break_count(head.bin_function, head.num_bins);
  // The counts must fill the rest exactly before anything is allocated.
  if (head.num_bins < 0 || breaks < 0 || 8 * (breaks + head.num_bins) != in.left())
    return refused();
  auto *stats = static_cast<VL_RASSTATS *>(std::calloc(1, sizeof(VL_RASSTATS)));
  if (stats == nullptr)
    return nullptr;
  *stats = head;
  if (head.bin_function == VLS_BIN_FUNCTION_EXPLICIT &&
      (stats->bin_table = new_values(breaks)) == nullptr) {
    VLS_rasterband_stats_free(stats);
    return nullptr;
  }
  if ((stats->histogram = new_values(head.num_bins)) == nullptr) {
    VLS_rasterband_stats_free(stats);
    return nullptr;
  }
  if ((stats->bin_table != nullptr && !read_values(in, stats->bin_table, breaks)) ||
      !read_values(in, stats->histogram, head.num_bins) || in.left() != 0) {
    VLS_rasterband_stats_free(stats);
    return refused();
  }
  return stats;
}

extern "C" void VLS_rasterband_stats_free(VL_RASSTATS *stats)
{
  if (stats == nullptr)
    return;
  std::free(stats->bin_table);
  std::free(stats->histogram);
  std::free(stats);
}
