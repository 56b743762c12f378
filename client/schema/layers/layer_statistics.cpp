// A layer's shape statistics, over the whole layer or the rows a stream's
// query selects, and the statistics of its grid spatial index.
#include "connection/request_frame.h"
#include "schema/layers/layer_names.h"
#include "schema/layers/stream_query_checks.h"
#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"
#include "vlm_command.h"
#include "vlm_layer_api.h"

using namespace request_frame;

extern "C" {

VL_ERROR_CODE VL_layer_get_statistics_API(VL_CONNECTION *handle, const char *table,
                                          const char *column, VL_LAYER_STATS *stats)
{
  return run(
      handle, LayerStatistics,
      [&] {
        if (stats == nullptr)
          return invalid_pointer;
        return layer_names::checked(table, column);
      },
      [&](CHANLSYS *channel) { return layer_names::sent(channel, table, column); },
      [&](CHANLSYS *channel) { return sent(CH_read_vl_layer_stats(channel, stats)); });
}

VL_ERROR_CODE VL_layer_get_si_statistics_API(VL_CONNECTION *handle, const char *table,
                                             const char *column, VL_SI_STATS *stats)
{
  return run(
      handle, LayerSiStatistics,
      [&] {
        const VL_ERROR_CODE status = layer_names::checked(table, column);
        return status != 0 ? status : stats == nullptr ? invalid_pointer : 0;
      },
      [&](CHANLSYS *channel) { return layer_names::sent(channel, table, column); },
      [&](CHANLSYS *channel) { return sent(CH_read_vl_si_stats(channel, stats)); });
}

VL_ERROR_CODE VL_stream_calculate_layer_statistics_API(VL_STREAM *stream,
                                                       const VL_QUERYINFO *query_info,
                                                       VL_LAYER_STATS *stats)
{
  return stream_query::run(
      stream, StreamCalcLayerStats, query_info,
      [&] {
        if (const VL_ERROR_CODE status = stream_query::tables_ok(query_info); status != 0)
          return status;
        if (stats == nullptr)
          return invalid_pointer;
        return stream_query::idle(*stream);
      },
      [&](CHANLSYS *channel) { return sent(CH_read_vl_layer_stats(channel, stats)); });
}

} // extern "C"
