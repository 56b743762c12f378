// Band lists read from the worker.
#include "connection/raster/band_list.h"
#include "connection/list_drain.h"
#include "connection/record_list_read.h"
#include "vlm_channel_records.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_band_attachments.h"

VL_ERROR_CODE band_list::send_ids(CHANLSYS *channel, int32_t rastercolumn_id, int32_t raster_id)
{
  return request_frame::all_sent(CH_write_long(channel, rastercolumn_id) == 0 &&
                                 CH_write_long(channel, raster_id) == 0);
}

VL_ERROR_CODE band_list::read(VL_CONNECTION *connection, VL_RASBANDINFO ***list, int32_t *count)
{
  CHANLSYS *channel = connection->channel;
  return record_list::read_announced(
      channel, VLS_initialize_rasbandinfo,
      [channel](VL_RASBANDINFO *records, int32_t *received) {
        return CH_read_rasterband_list(channel, records, received);
      },
      [channel](int32_t announced) {
        return list_drain::plain(channel, announced, CH_read_rasterband);
      },
      [connection](VL_RASBANDINFO *band) { band->connection = connection; },
      VLS_rasbandinfo_release_attachments, list, count);
}
