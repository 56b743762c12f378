// The raster column list: every raster column the user may see, read into
// one list block with the coordinate systems rebuilt, and its release.
#include "connection/list_drain.h"
#include "connection/record_list_read.h"
#include "connection/request_frame.h"
#include "gk_coordref.h"
#include "vlm_channel_records.h"
#include "vlm_client_routines.h"
#include "vlm_command.h"
#include "vlm_raster_column_api.h"
#include "vlm_raster_requests_api.h"

namespace
{

void drop_coordref(VL_RASCOLINFO *rascol)
{
  if (rascol->coordref != nullptr)
    GkCoordRefFree(rascol->coordref);
  rascol->coordref = nullptr;
}

VL_ERROR_CODE read_one(CHANLSYS *channel, VL_RASCOLINFO *rascol)
{
  const VL_ERROR_CODE status = CH_read_rastercolumn(channel, rascol);
  drop_coordref(rascol);
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE VL_rastercolumn_get_info_list_API(VL_CONNECTION *handle,
                                                           VL_RASCOLINFO ***rascol_list,
                                                           int32_t *count)
{
  return request_frame::run(
      handle, RasterColumnGetList,
      [&] {
        if (rascol_list == nullptr || count == nullptr)
          return request_frame::invalid_pointer;
        *rascol_list = nullptr;
        *count = 0;
        return VL_ERROR_CODE{0};
      },
      [](CHANLSYS *) { return VL_ERROR_CODE{0}; },
      [&](CHANLSYS *channel) {
        const VL_ERROR_CODE status = record_list::read_announced(
            channel, VLS_initialize_rascolinfo,
            [channel](VL_RASCOLINFO *records, int32_t *received) {
              return CH_read_rastercolumn_list(channel, records, received);
            },
            [channel](int32_t announced) {
              return list_drain::plain(channel, announced, read_one);
            },
            [](VL_RASCOLINFO *) {}, drop_coordref, rascol_list, count);
        if (status != 0)
          return status;
        for (int32_t i = 0; i < *count; ++i) {
          VL_COORDREF *coordref = (*rascol_list)[i]->coordref;
          if (coordref == nullptr)
            continue;
          if (const VL_ERROR_CODE rebuilt = VLS_rebuild_transmitted_coordsys(coordref);
              rebuilt != 0) {
            // A failed request hands out no list.
            VL_rastercolumn_free_info_list_API(*count, *rascol_list);
            *rascol_list = nullptr;
            *count = 0;
            return rebuilt;
          }
        }
        return VL_ERROR_CODE{0};
      });
}

extern "C" void VL_rastercolumn_free_info_list_API(int32_t count, VL_RASCOLINFO **rascol_list)
{
  if (rascol_list == nullptr || count < 1)
    return;
  for (int32_t i = 0; i < count; ++i)
    drop_coordref(rascol_list[i]);
  record_list::release(rascol_list, count);
}
