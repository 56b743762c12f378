// Program variables bound to result columns: the binding, and the copy
// of each fetched row's values into them.
#include "connection/fetch/fetch_steps.h"

#include "vlm_fetch_api.h"
#include "vlm_fetch_ops.h"
#include "vlm_raster_attr.h"
#include "vlm_request.h"
#include "vlm_shape_api.h"

using namespace fetchsteps;

namespace
{

bool reads_rows(int32_t operation)
{
  return operation == VL_STREAM_OP_FILE_QUERY || operation == VL_STREAM_OP_QUERY ||
         operation == VL_STREAM_OP_LOG_QUERY || operation == VL_STREAM_OP_PREPARED_SQL ||
         operation == VL_STREAM_OP_PLUGIN_CALL;
}

VL_ERROR_CODE bind(VL_STREAM &stream, int16_t column, void *data, int16_t *indicator)
{
  if (data == nullptr || indicator == nullptr)
    return invalid_pointer;
  if (stream.state != VL_STREAM_STATE_SET_UP && stream.state != VL_STREAM_STATE_EXECUTED)
    return out_of_sequence;
  if (!reads_rows(stream.operation))
    return invalid_operation;
  if (column < 1 || column > stream.row.num_columns || stream.bind_info == nullptr)
    return invalid_value;
  if (stream.row.columns[column - 1].vlm_type == VL_SHAPE_TYPE &&
      !VLS_shape_is_live(static_cast<VL_SHAPE *>(data)))
    return invalid_shape_handle;
  stream.bind_info[column - 1] = Column_Bind{VL_COLUMN_BIND_BOUND, data, indicator};
  return 0;
}

// A raster value of a peer before release 90000: only the ids.
void fill_older_raster(VL_STREAM &stream, VL_RASTERATTR *attribute, const void *value)
{
  VLS_rasterattr_clear(attribute);
  const auto *raster = static_cast<const VL_ROW_RASTER *>(value);
  attribute->raster_id = raster->num_bands > 0 ? raster->bands[0].raster_id : 0;
  attribute->rascol_id = stream.raster_column_id;
  attribute->connection = stream.connection;
  attribute->refreshed = 0;
}

VL_ERROR_CODE fill_column(VL_STREAM &stream, int32_t i, const Column_Bind &bind)
{
  const Row_Pointers &row = stream.row;
  if (row.indicators[i] == VL_IND_NULL || row.values[i] == nullptr) {
    *bind.indicator = VL_IND_NULL;
    return 0;
  }
  *bind.indicator = VL_IND_VALUE;
  const VL_COLUMN_DEF &column = row.columns[i];
  switch (column.vlm_type) {
  case VL_SHAPE_TYPE:
    return shape_into(stream, i, static_cast<VL_SHAPE *>(bind.data));
  case VL_BLOB_TYPE:
  case VL_CLOB_TYPE:
  case VL_NCLOB_TYPE: {
    auto *lob = static_cast<VL_BLOB_INFO *>(bind.data);
    const VL_ERROR_CODE status = VLS_stream_get_lob(&stream, i, lob);
    if (status == 0 && lob->blob_length == 0)
      *bind.indicator = VL_IND_NULL;
    return status;
  }
  case VL_RASTER_TYPE:
    if (stream.connection->release.release < release_90) {
      fill_older_raster(stream, static_cast<VL_RASTERATTR *>(bind.data), row.values[i]);
      return 0;
    }
    return VLS_stream_fill_rasterattr(&stream, i, static_cast<VL_RASTERATTR *>(bind.data));
  case VL_XML_TYPE:
    return VLS_stream_get_xml_value(&stream, i, static_cast<VL_XMLDOC *>(bind.data));
  default:
    copy_simple(column.vlm_type, row.values[i], column.size, bind.data);
    return 0;
  }
}

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_fill_bound_columns(VL_STREAM *stream)
{
  if (stream->bind_info == nullptr)
    return 0;
  for (int32_t i = 0; i < stream->row.num_columns; ++i) {
    const Column_Bind &bind = stream->bind_info[i];
    if (bind.kind != VL_COLUMN_BIND_BOUND)
      continue;
    if (const VL_ERROR_CODE status = fill_column(*stream, i, bind); status != 0)
      return status;
  }
  return 0;
}

extern "C" VL_ERROR_CODE VL_stream_bind_output_column_API(VL_STREAM *stream, int16_t column,
                                                          void *data, int16_t *indicator)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream, bind(*stream, column, data, indicator), 1);
}
