// The ids given to an insert's last row and to its last loaded raster.
#include "vlm_request.h"
#include "vlm_write_api.h"

namespace
{

constexpr VL_ERROR_CODE null_pointer = -65;
constexpr VL_ERROR_CODE out_of_sequence = -113;
constexpr VL_ERROR_CODE invalid_operation = -128;
constexpr VL_ERROR_CODE no_system_row_id = -169;
constexpr VL_ERROR_CODE not_registered = -220;
constexpr VL_ERROR_CODE not_allowed = -296;
constexpr int16_t system_row_id = 1;

// The state and operation both ids need.
VL_ERROR_CODE check_insert(const VL_STREAM &stream)
{
  if (stream.state != VL_STREAM_STATE_SET_UP && stream.state != VL_STREAM_STATE_EXECUTED)
    return out_of_sequence;
  return stream.operation == VL_STREAM_OP_INSERT ? 0 : invalid_operation;
}

bool has_column(const Row_Pointers &row, bool (*match)(const VL_COLUMN_DEF &))
{
  for (int16_t i = 0; i < row.num_columns; ++i)
    if (match(row.columns[i]))
      return true;
  return false;
}

VL_ERROR_CODE read_last_row_id(const VL_STREAM &stream, int32_t *out)
{
  if (const VL_ERROR_CODE status = check_insert(stream); status != 0)
    return status;
  if (stream.registration_id == 0)
    return not_registered;
  if (!has_column(stream.row,
                  [](const VL_COLUMN_DEF &c) { return c.row_id_type == system_row_id; }))
    return no_system_row_id;
  if (stream.next_rowid == 0)
    return out_of_sequence;
  *out = static_cast<int32_t>(stream.next_rowid - 1);
  return 0;
}

VL_ERROR_CODE read_last_raster_id(const VL_STREAM &stream, int32_t *out)
{
  if (const VL_ERROR_CODE status = check_insert(stream); status != 0)
    return status;
  if (!has_column(stream.row,
                  [](const VL_COLUMN_DEF &c) { return c.vlm_type == VL_RASTER_TYPE; }))
    return not_allowed;
  if (stream.last_raster_id <= 0)
    return out_of_sequence;
  *out = stream.last_raster_id;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_stream_last_inserted_row_id_API(VL_STREAM *stream, int32_t *last_row_id)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  return VLS_stream_return(stream, read_last_row_id(*stream, last_row_id), 1);
}

extern "C" VL_ERROR_CODE VL_stream_last_inserted_raster_id_API(VL_STREAM *stream,
                                                               int32_t *last_raster_id)
{
  if (last_raster_id == nullptr)
    return null_pointer;
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  return VLS_stream_return(stream, read_last_raster_id(*stream, last_raster_id), 1);
}
