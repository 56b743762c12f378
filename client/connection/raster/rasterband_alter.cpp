// The band alter request: the record, its update mask, then what the mask
// names in a fixed order: the colour map block, the statistics (a
// computation request by bin function, or the block of computed values),
// the transform list block and the metadata block. Workers below 90000
// take the colour map and computation requests only.
#include "connection/raster/raster_record_checks.h"
#include "connection/request_frame.h"
#include "vlm_channel_records.h"
#include "vlm_command.h"
#include "vlm_pixel_codec.h"
#include "vlm_raster_band_attachments.h"
#include "vlm_raster_blocks.h"
#include "vlm_raster_requests_api.h"
#include "vlm_raster_transforms.h"

#include <cstdlib>
#include <memory>

namespace
{

constexpr VL_ERROR_CODE kInvalidBinFunction = -310;
constexpr int32_t kBlocksRelease = 90000;

struct FreeBlock {
  void operator()(void *block) const
  {
    std::free(block);
  }
};

// One serialized attachment; empty when it is not sent.
struct Block {
  std::unique_ptr<void, FreeBlock> bytes;
  int32_t length = 0;
  const void *data = nullptr; // the bytes sent: owned ones or the held metadata
  explicit operator bool() const
  {
    return data != nullptr;
  }
};

bool changed(const VL_RASBANDINFO &band, uint32_t mask_bit, int32_t flag)
{
  return (band.update_mask & mask_bit) != 0 && (band.band_flags & flag) != 0;
}

bool computation_requested(const VL_RASBANDINFO &band)
{
  return changed(band, VL_RASBAND_CHANGED_STATISTICS, VL_RASBAND_STATISTICS);
}

// Pixels of 8 bits or fewer have no bins to choose: they take only "no
// bins"; wider pixels take any bin function but that one. Automatic bins
// suit every band.
VL_ERROR_CODE check_bin_function(const VL_RASBANDINFO &band)
{
  if (!computation_requested(band))
    return 0;
  const int32_t function = band.statistics->bin_function;
  if (function == VL_BIN_FUNCTION_AUTOMATIC)
    return 0;
  if (function == VL_BIN_FUNCTION_EXPLICIT && band.statistics->num_bins > 1 &&
      band.statistics->bin_table == nullptr)
    return kInvalidBinFunction;
  const int32_t bits = ((static_cast<uint32_t>(band.band_types) >> 16) & 0xFFFF) >> 3;
  const bool narrow = bits <= 8;
  return narrow == (function == VL_BIN_FUNCTION_NO_BINS) ? 0 : kInvalidBinFunction;
}

template <typename Object>
VL_ERROR_CODE serialize(VL_ERROR_CODE (*writer)(const Object *, void **, int32_t *),
                        const Object *object, Block *block)
{
  void *bytes = nullptr;
  const VL_ERROR_CODE status = writer(object, &bytes, &block->length);
  if (status != 0)
    return status == request_frame::no_memory_internal ? request_frame::client_memory : status;
  block->bytes.reset(bytes);
  block->data = bytes;
  return 0;
}

struct Blocks {
  Block colormap, statistics, transforms, metadata;
};

VL_ERROR_CODE make_blocks(const VL_RASBANDINFO &band, bool newer_worker, Blocks *blocks)
{
  if (changed(band, VL_RASBAND_CHANGED_COLORMAP, VL_RASBAND_COLORMAP))
    if (const VL_ERROR_CODE status =
            serialize(VLS_rasterband_colormap_serialize, band.colormap, &blocks->colormap);
        status != 0)
      return status;
  if (!newer_worker)
    return 0;
  // A computation request replaces the values: they are not sent.
  if (!computation_requested(band) &&
      changed(band, VL_RASBAND_CHANGED_STATISTICS_BLOCK, VL_RASBAND_STATISTICS))
    if (const VL_ERROR_CODE status =
            serialize(VLS_rasterband_stats_serialize, band.statistics, &blocks->statistics);
        status != 0)
      return status;
  if (changed(band, VL_RASBAND_CHANGED_TRANSFORMS, VL_RASBAND_TRANSFORMS))
    if (const VL_ERROR_CODE status =
            serialize(VLS_transform_list_serialize, band.transforms, &blocks->transforms);
        status != 0)
      return status;
  if (changed(band, VL_RASBAND_CHANGED_METADATA, VL_RASBAND_METADATA) && band.metadata != nullptr) {
    blocks->metadata.data = band.metadata;
    blocks->metadata.length =
        static_cast<int32_t>(VLS_rasterband_get_serialized_length(band.metadata));
  }
  return 0;
}

bool write_block(CHANLSYS *channel, const Block &block)
{
  return !block || (CH_write_long(channel, block.length) == 0 &&
                    CH_write_block(channel, block.data, block.length) == 0);
}

bool write_computation(CHANLSYS *channel, const VL_RASSTATS &stats)
{
  if (CH_write_long(channel, stats.bin_function) != 0 ||
      CH_write_long(channel, stats.num_bins) != 0)
    return false;
  if (stats.bin_function != VL_BIN_FUNCTION_EXPLICIT || stats.num_bins <= 1)
    return true;
  return CH_write_lfloat_array(channel, stats.bin_table, stats.num_bins - 1) == 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_rasterband_alter_API(VL_CONNECTION *handle, const VL_RASBANDINFO *band)
{
  Blocks blocks;
  return request_frame::run(
      handle, RasterBandAlter,
      [&] {
        if (const VL_ERROR_CODE status = raster_checks::band(band); status != 0)
          return status;
        if (const VL_ERROR_CODE status = check_bin_function(*band); status != 0)
          return status;
        return make_blocks(*band, handle->release.release >= kBlocksRelease, &blocks);
      },
      [&](CHANLSYS *channel) {
        return request_frame::all_sent(
            CH_write_rasterband(channel, band) == 0 &&
            CH_write_long(channel, static_cast<int32_t>(band->update_mask)) == 0 &&
            write_block(channel, blocks.colormap) &&
            (!computation_requested(*band) || write_computation(channel, *band->statistics)) &&
            write_block(channel, blocks.statistics) && write_block(channel, blocks.transforms) &&
            write_block(channel, blocks.metadata));
      },
      request_frame::nothing);
}
