// The column description that follows a successful insert or update
// set-up, and the stream made ready for the rows that follow.
#include "connection/stream/stream_members.h"

#include "gk_coordref.h"
#include "vlm_anno.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_client_routines.h"
#include "vlm_compressed_feature.h"
#include "vlm_shape_api.h"
#include "vlm_stream_ops.h"
#include "vlm_write_ops.h"

#include <cstdlib>

namespace
{

constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE out_of_memory = -13;

VL_ERROR_CODE wire_status(int status)
{
  if (status == 0)
    return 0;
  return status == VLS_NO_MEMORY_INTERNAL ? out_of_memory : network_error;
}

VL_ERROR_CODE read_columns(VL_STREAM &stream)
{
  CHANLSYS *channel = stream.connection->channel;
  Row_Pointers &row = stream.row;
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  if (const int status = CH_read_column_def(channel, &count, &columns); status != 0) {
    std::free(columns);
    return wire_status(status);
  }
  row.columns = columns;
  row.num_columns = count > 0 ? count : 0;
  stream.raster_column_id = 0;
  for (int16_t i = 0; i < row.num_columns; ++i)
    if (columns[i].vlm_type == VL_RASTER_TYPE)
      return CH_read_long(channel, &stream.raster_column_id) == 0 ? 0 : network_error;
  return 0;
}

// The shape-type mask and coordinate reference of shape column `i`.
VL_ERROR_CODE read_shape_column(VL_STREAM &stream, int16_t i)
{
  CHANLSYS *channel = stream.connection->channel;
  VL_COORDREF *&slot = stream.column_coordrefs[i];
  if (const GK_ERROR_CODE status = GkCoordRefCreate(&slot); status != GK_SUCCESS)
    return VLS_map_shape_error_to_client(status);
  if (CH_read_long(channel, &stream.column_shape_flags[i]) != 0)
    return network_error;
  if (const VL_ERROR_CODE status = wire_status(CH_read_coordref(channel, slot)); status != 0)
    return status;
  return VLS_rebuild_transmitted_coordsys(slot);
}

// The stored shape of a column whose layer carries annotation or CAD
// data gets the records they travel in.
VL_ERROR_CODE prepare_shape_storage(VL_SHAPE &shape, int32_t flags)
{
  if ((flags & VL_ENTITY_ANNOTATION) != 0 && shape.anno == nullptr) {
    shape.anno = static_cast<VL_ANNO *>(std::calloc(1, sizeof(VL_ANNO)));
    if (shape.anno == nullptr)
      return out_of_memory;
    if (const VL_ERROR_CODE status = VLS_initialize_anno(shape.anno); status != 0)
      return status;
  }
  if ((flags & VL_ENTITY_CAD) != 0 && shape.cad == nullptr)
    return VL_cad_create(&shape.cad);
  return 0;
}

VL_ERROR_CODE prepare_row(VL_STREAM &stream)
{
  Row_Pointers &row = stream.row;
  if (const VL_ERROR_CODE status = VLS_allocate_row_pointers(&row, 0); status != 0)
    return status == VLS_NO_MEMORY_INTERNAL ? out_of_memory : status;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    row.values[i] = row.storage[i];
    row.indicators[i] = VL_IND_NULL;
    if (row.columns[i].vlm_type == VL_SHAPE_TYPE)
      if (const VL_ERROR_CODE status = prepare_shape_storage(
              *static_cast<VL_SHAPE *>(row.storage[i]), stream.column_shape_flags[i]);
          status != 0)
        return status;
  }
  return 0;
}

bool writes_rows(int32_t operation)
{
  return operation == VL_STREAM_OP_INSERT || operation == VL_STREAM_OP_UPDATE_BY_ID ||
         operation == VL_STREAM_OP_SET_ROW || operation == VL_STREAM_OP_UPDATE_WHERE;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_init_insert_update(VL_STREAM *stream, int32_t operation)
{
  streams::release_result(*stream);
  if (const VL_ERROR_CODE status = read_columns(*stream); status != 0)
    return status;
  if (writes_rows(operation))
    if (const VL_ERROR_CODE status = VLS_stream_get_buffers(stream, VLS_BUFFERS_FILL); status != 0)
      return status;
  Row_Pointers &row = stream->row;
  const auto slots = static_cast<size_t>(row.num_columns > 0 ? row.num_columns : 1);
  stream->column_shape_flags = static_cast<int32_t *>(std::calloc(slots, sizeof(int32_t)));
  stream->column_coordrefs = static_cast<VL_COORDREF **>(std::calloc(slots, sizeof(VL_COORDREF *)));
  if (stream->column_shape_flags == nullptr || stream->column_coordrefs == nullptr)
    return out_of_memory;
  row.entity_flags = stream->column_shape_flags;
  for (int16_t i = 0; i < row.num_columns; ++i)
    if (row.columns[i].vlm_type == VL_SHAPE_TYPE)
      if (const VL_ERROR_CODE status = read_shape_column(*stream, i); status != 0)
        return status;
  if (const VL_ERROR_CODE status = prepare_row(*stream); status != 0)
    return status;
  stream->bind_info = static_cast<Column_Bind *>(std::calloc(slots, sizeof(Column_Bind)));
  if (stream->bind_info == nullptr)
    return out_of_memory;
  // Only a stream made whole takes rows; the close frees a partial one.
  stream->operation = operation;
  stream->state = VL_STREAM_STATE_SET_UP;
  return 0;
}
