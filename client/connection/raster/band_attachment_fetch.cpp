// The fetch of a band's statistics, colour map, transform list or TDB
// metadata from the worker through the connection the band was read from:
// one request on the band's raster column and band ids, one block back.
#include "connection/list_drain.h"
#include "connection/record_list_read.h"
#include "connection/request_frame.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_raster_band_attachments.h"
#include "vlm_raster_blocks.h"
#include "vlm_raster_transforms.h"

#include <cstdlib>
#include <memory>

namespace
{

constexpr VL_ERROR_CODE kNotAllowed = -296;
// Workers from this release on answer every kind through request 249.
constexpr int32_t kObjectRequestRelease = 90000;

struct Attachment {
  int32_t kind;
  CH_COMMAND_CODE older_code; // the request of older workers
  VL_ERROR_CODE invalid;      // a block that does not rebuild
};

constexpr Attachment kStatistics{VLS_BAND_OBJECT_STATISTICS, RasterBandGetStats, -311};
constexpr Attachment kColormap{VLS_BAND_OBJECT_COLORMAP, RasterBandGetColorMap, -312};
constexpr Attachment kTransforms{VLS_BAND_OBJECT_TRANSFORMS, RasterBandGetObject, -377};
constexpr Attachment kMetadata{VLS_BAND_OBJECT_METADATA, RasterBandGetObject, -404};

struct FreeBlock {
  void operator()(void *block) const
  {
    std::free(block);
  }
};
using Block = std::unique_ptr<void, FreeBlock>;

// The block length and the block after a status of 0: -10 a length that
// is negative or beyond what any answer carries, or a failed read; -13
// when no room can be had (the block read and dropped).
VL_ERROR_CODE read_block(CHANLSYS *channel, Block *block, int32_t *length)
{
  if (CH_read_long(channel, length) != 0 || *length < 0 ||
      *length > record_list::max_announced_block)
    return request_frame::network_error;
  block->reset(std::malloc(static_cast<size_t>(*length > 0 ? *length : 1)));
  if (*block == nullptr) {
    const VL_ERROR_CODE drained = list_drain::bytes(channel, *length);
    return drained != 0 ? drained : request_frame::client_memory;
  }
  return request_frame::sent(*length > 0 ? CH_read_block(channel, block->get(), *length) : 0);
}

// Sends the request of `attachment` on the band's connection and hands
// the block the worker answers to `rebuild`, which keeps what it makes in
// the band or gives the attachment's invalid status.
template <typename Rebuild>
VL_ERROR_CODE fetch(VL_RASBANDINFO *band, const Attachment &attachment, Rebuild rebuild)
{
  auto *connection = static_cast<VL_CONNECTION *>(band->connection);
  if (connection == nullptr)
    return kNotAllowed;
  const bool by_kind = attachment.older_code == RasterBandGetObject ||
                       connection->release.release >= kObjectRequestRelease;
  return request_frame::run(
      connection,
      by_kind ? static_cast<CH_COMMAND_CODE>(RasterBandGetObject) : attachment.older_code,
      request_frame::no_checks,
      [&](CHANLSYS *channel) {
        return request_frame::all_sent(CH_write_long(channel, band->rastercolumn_id) == 0 &&
                                       CH_write_long(channel, band->band_id) == 0 &&
                                       (!by_kind || CH_write_long(channel, attachment.kind) == 0));
      },
      [&](CHANLSYS *channel) {
        Block block;
        int32_t length = 0;
        if (const VL_ERROR_CODE status = read_block(channel, &block, &length); status != 0)
          return status;
        return rebuild(std::move(block), length) ? VL_ERROR_CODE{0} : attachment.invalid;
      });
}

} // namespace

extern "C" VL_ERROR_CODE VLS_rasterband_get_stats(VL_RASBANDINFO *band)
{
  if (band->statistics != nullptr)
    return 0;
  return fetch(band, kStatistics, [band](Block block, int32_t length) {
    band->statistics = VLS_rasterband_stats_deserialize(block.get(), length);
    return band->statistics != nullptr;
  });
}

extern "C" VL_ERROR_CODE VLS_rasterband_get_colormap(VL_RASBANDINFO *band)
{
  if (band->colormap != nullptr)
    return 0;
  return fetch(band, kColormap, [band](Block block, int32_t length) {
    band->colormap = VLS_rasterband_colormap_deserialize(block.get(), length);
    return band->colormap != nullptr;
  });
}

extern "C" VL_ERROR_CODE VLS_rasterband_get_transform_list(VL_RASBANDINFO *band)
{
  if (band->transforms != nullptr)
    return 0;
  return fetch(band, kTransforms, [band](Block block, int32_t length) {
    band->transforms = VLS_transform_list_deserialize(block.get(), length);
    return band->transforms != nullptr;
  });
}

extern "C" VL_ERROR_CODE VLS_rasterband_get_tdb_metadata(VL_RASBANDINFO *band)
{
  if (band->metadata != nullptr)
    return 0;
  return fetch(band, kMetadata, [band](Block block, int32_t length) {
    const void *data = nullptr;
    int32_t data_length = 0;
    if (VLS_rasterband_metadata_data(block.get(), length, &data, &data_length) != 0)
      return false;
    band->metadata = static_cast<VL_RASMETADATA_S *>(block.release());
    return true;
  });
}
