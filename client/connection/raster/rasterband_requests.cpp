// Band requests: create, delete, one band by id, the bands of a raster
// column, and the release of a band list.
#include "connection/raster/band_list.h"
#include "connection/raster/raster_record_checks.h"
#include "connection/record_list_block.h"
#include "connection/request_frame.h"
#include "vlm_channel_records.h"
#include "vlm_command.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_band_attachments.h"
#include "vlm_raster_blocks.h"
#include "vlm_raster_requests_api.h"

#include <cstdlib>

using request_frame::all_sent;
using request_frame::nothing;
using request_frame::run;

namespace
{

constexpr VL_ERROR_CODE kRasterColumnOutOfRange = -227;
constexpr VL_ERROR_CODE kBandOutOfRange = -246;
constexpr int32_t kEveryRaster = -1;

} // namespace

extern "C" VL_ERROR_CODE VL_rasterband_create_API(VL_CONNECTION *handle, const VL_RASBANDINFO *band,
                                                  int32_t *band_id)
{
  void *colormap = nullptr;
  int32_t colormap_length = 0;
  const VL_ERROR_CODE status = run(
      handle, RasterBandCreate,
      [&] {
        if (band_id == nullptr)
          return request_frame::invalid_pointer;
        if (const VL_ERROR_CODE checked = raster_checks::band(band); checked != 0)
          return checked;
        if ((band->band_flags & VL_RASBAND_COLORMAP) == 0)
          return VL_ERROR_CODE{0};
        const VL_ERROR_CODE made =
            VLS_rasterband_colormap_serialize(band->colormap, &colormap, &colormap_length);
        return made == request_frame::no_memory_internal ? request_frame::client_memory : made;
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_rasterband(channel, band) == 0 &&
                        (colormap == nullptr ||
                         (CH_write_long(channel, colormap_length) == 0 &&
                          CH_write_block(channel, colormap, colormap_length) == 0)));
      },
      [&](CHANLSYS *channel) { return request_frame::sent(CH_read_long(channel, band_id)); });
  std::free(colormap);
  return status;
}

extern "C" VL_ERROR_CODE VL_rasterband_delete_API(VL_CONNECTION *handle, const VL_RASBANDINFO *band)
{
  return run(
      handle, RasterBandDelete, [&] { return raster_checks::band(band); },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_long(channel, band->rastercolumn_id) == 0 &&
                        CH_write_long(channel, band->band_id) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_rasterband_get_info_by_id_API(VL_CONNECTION *handle,
                                                          int32_t rastercolumn_id,
                                                          int32_t rasterband_id,
                                                          VL_RASBANDINFO *band)
{
  return run(
      handle, RasterBandGetById,
      [&] {
        if (const VL_ERROR_CODE status = VLS_rasterband_info_ok(band); status != 0)
          return status;
        if (rastercolumn_id < 1)
          return kRasterColumnOutOfRange;
        return rasterband_id < 1 ? kBandOutOfRange : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_long(channel, rastercolumn_id) == 0 &&
                        CH_write_long(channel, rasterband_id) == 0);
      },
      [&](CHANLSYS *channel) {
        // Read aside, so that a failed read leaves the caller's record.
        VL_RASBANDINFO read{};
        VLS_initialize_rasbandinfo(&read);
        if (CH_read_rasterband(channel, &read) != 0)
          return request_frame::network_error;
        VLS_rasbandinfo_release_attachments(band);
        *band = read;
        band->connection = handle;
        return VL_ERROR_CODE{0};
      });
}

extern "C" VL_ERROR_CODE VL_rasterband_get_info_list_API(VL_CONNECTION *handle,
                                                         int32_t rastercolumn_id,
                                                         VL_RASBANDINFO ***band_list,
                                                         int32_t *count)
{
  return run(
      handle, RasterBandGetList,
      [&] {
        if (band_list == nullptr || count == nullptr)
          return request_frame::invalid_pointer;
        *band_list = nullptr;
        *count = 0;
        return rastercolumn_id < 1 ? kRasterColumnOutOfRange : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        return band_list::send_ids(channel, rastercolumn_id, kEveryRaster);
      },
      [&](CHANLSYS *) { return band_list::read(handle, band_list, count); });
}

extern "C" void VL_rasterband_free_info_list_API(int32_t count, VL_RASBANDINFO **band_list)
{
  if (band_list == nullptr || count < 1)
    return;
  for (int32_t i = 0; i < count; ++i)
    VLS_rasbandinfo_release_attachments(band_list[i]);
  record_list::release(band_list, count);
}
