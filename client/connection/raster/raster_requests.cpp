// Raster requests: create, delete, one raster by id, adding a band to a
// raster and dropping it, and the bands of a raster.
#include "connection/raster/band_list.h"
#include "connection/raster/raster_record_checks.h"
#include "connection/request_frame.h"
#include "vlm_channel_records.h"
#include "vlm_command.h"
#include "vlm_raster_requests_api.h"

using request_frame::all_sent;
using request_frame::nothing;
using request_frame::run;

namespace
{

constexpr VL_ERROR_CODE kRasterColumnOutOfRange = -227;
constexpr VL_ERROR_CODE kRasterOutOfRange = -229;

// The raster and band checks of adding and dropping: a band of another
// raster column is refused; a dropped band must be the raster's or in none.
VL_ERROR_CODE check_band_of(const VL_RASTERINFO *raster, const VL_RASBANDINFO *band, bool dropping)
{
  if (const VL_ERROR_CODE status = raster_checks::raster(raster); status != 0)
    return status;
  if (const VL_ERROR_CODE status = raster_checks::band(band); status != 0)
    return status;
  if (band->rastercolumn_id != raster->rastercolumn_id)
    return kRasterColumnOutOfRange;
  if (dropping && band->raster_id != 0 && band->raster_id != raster->raster_id)
    return kRasterOutOfRange;
  return 0;
}

// The worker reads the raster before the band.
VL_ERROR_CODE change_band(VL_CONNECTION *handle, CH_COMMAND_CODE code, const VL_RASTERINFO *raster,
                          const VL_RASBANDINFO *band)
{
  return run(
      handle, code, [&] { return check_band_of(raster, band, code == RasterDropBand); },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_long(channel, raster->rastercolumn_id) == 0 &&
                        CH_write_long(channel, raster->raster_id) == 0 &&
                        CH_write_long(channel, band->band_id) == 0);
      },
      nothing);
}

} // namespace

extern "C" VL_ERROR_CODE VL_raster_create_API(VL_CONNECTION *handle, const VL_RASTERINFO *raster,
                                              int32_t *raster_id)
{
  return run(
      handle, RasterCreate,
      [&] {
        if (raster_id == nullptr)
          return request_frame::invalid_pointer;
        const VL_ERROR_CODE status = raster_checks::raster(raster);
        if (status != kRasterOutOfRange)
          return status;
        // A raster to be made has no number yet.
        return raster->rastercolumn_id < 1 ? kRasterColumnOutOfRange : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) { return request_frame::sent(CH_write_raster(channel, raster)); },
      [&](CHANLSYS *channel) { return request_frame::sent(CH_read_long(channel, raster_id)); });
}

extern "C" VL_ERROR_CODE VL_raster_delete_API(VL_CONNECTION *handle, const VL_RASTERINFO *raster)
{
  return run(
      handle, RasterDelete, [&] { return raster_checks::raster(raster); },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_long(channel, raster->rastercolumn_id) == 0 &&
                        CH_write_long(channel, raster->raster_id) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_raster_get_info_by_id_API(VL_CONNECTION *handle,
                                                      int32_t rastercolumn_id, int32_t raster_id,
                                                      VL_RASTERINFO *raster)
{
  return run(
      handle, RasterGetById,
      [&] {
        if (const VL_ERROR_CODE status = VLS_raster_info_ok(raster); status != 0)
          return status;
        if (rastercolumn_id < 1)
          return kRasterColumnOutOfRange;
        return raster_id < 1 ? kRasterOutOfRange : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_long(channel, rastercolumn_id) == 0 &&
                        CH_write_long(channel, raster_id) == 0);
      },
      [&](CHANLSYS *channel) {
        VL_RASTERINFO read = *raster;
        if (CH_read_raster(channel, &read) != 0)
          return request_frame::network_error;
        *raster = read;
        return VL_ERROR_CODE{0};
      });
}

extern "C" VL_ERROR_CODE VL_raster_add_band_API(VL_CONNECTION *handle, const VL_RASTERINFO *raster,
                                                const VL_RASBANDINFO *band)
{
  return change_band(handle, RasterAddBand, raster, band);
}

extern "C" VL_ERROR_CODE VL_raster_drop_band_API(VL_CONNECTION *handle,
                                                 const VL_RASTERINFO *raster,
                                                 const VL_RASBANDINFO *band)
{
  return change_band(handle, RasterDropBand, raster, band);
}

extern "C" VL_ERROR_CODE VL_raster_get_bands_API(VL_CONNECTION *handle, const VL_RASTERINFO *raster,
                                                 VL_RASBANDINFO ***band_list, int32_t *count)
{
  return run(
      handle, RasterBandGetList,
      [&] {
        if (const VL_ERROR_CODE status = raster_checks::raster(raster); status != 0)
          return status;
        if (band_list == nullptr || count == nullptr)
          return request_frame::invalid_pointer;
        *band_list = nullptr;
        *count = 0;
        return VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        return band_list::send_ids(channel, raster->rastercolumn_id, raster->raster_id);
      },
      [&](CHANLSYS *) { return band_list::read(handle, band_list, count); });
}
