// The result description of a query as the worker sends it after its
// status 0.
#include "connection/query/query_steps.h"
#include "connection/stream/stream_members.h"

#include "gk_coordref.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_client_routines.h"
#include "vlm_stream_ops.h"

#include <cstdlib>

using namespace querysteps;

namespace
{

// The shape-type mask and the coordinate reference of shape column `i`.
VL_ERROR_CODE read_shape_column(VL_STREAM &stream, int16_t i)
{
  CHANLSYS *channel = stream.connection->channel;
  if (CH_read_long(channel, &stream.column_shape_flags[i]) != 0)
    return network_error;
  VL_COORDREF *&slot = stream.column_coordrefs[i];
  if (const GK_ERROR_CODE status = GkCoordRefCreate(&slot); status != GK_SUCCESS)
    return VLS_map_shape_error_to_client(status);
  if (const VL_ERROR_CODE status = wire_status(CH_read_coordref(channel, slot)); status != 0)
    return status;
  return VLS_rebuild_transmitted_coordsys(slot);
}

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_read_result_columns(VL_STREAM *stream, int32_t raster_ids)
{
  streams::release_result(*stream);
  CHANLSYS *channel = stream->connection->channel;
  Row_Pointers &row = stream->row;
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  if (const int status = CH_read_column_def(channel, &count, &columns); status != 0) {
    std::free(columns);
    return status == VLS_NO_MEMORY_INTERNAL ? out_of_memory : operation_failed;
  }
  row.columns = columns;
  row.num_columns = count > 0 ? count : 0;
  if (const VL_ERROR_CODE status = VLS_stream_get_buffers(stream, VLS_BUFFERS_READ); status != 0)
    return status;
  const auto slots = static_cast<size_t>(row.num_columns > 0 ? row.num_columns : 1);
  stream->column_shape_flags = static_cast<int32_t *>(std::calloc(slots, sizeof(int32_t)));
  stream->column_coordrefs = static_cast<VL_COORDREF **>(std::calloc(slots, sizeof(VL_COORDREF *)));
  if (stream->column_shape_flags == nullptr || stream->column_coordrefs == nullptr)
    return out_of_memory;
  row.entity_flags = stream->column_shape_flags;
  stream->raster_column_id = 0;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    VL_ERROR_CODE status = 0;
    if (columns[i].vlm_type == VL_SHAPE_TYPE)
      status = read_shape_column(*stream, i);
    else if (columns[i].vlm_type == VL_RASTER_TYPE && raster_ids != 0 &&
             CH_read_long(channel, &stream->raster_column_id) != 0)
      status = network_error;
    if (status != 0)
      return status;
  }
  stream->bind_info = static_cast<Column_Bind *>(std::calloc(slots, sizeof(Column_Bind)));
  return stream->bind_info != nullptr ? 0 : out_of_memory;
}
