// The result description of a defined read: its column count and the
// definition of each column.
#include "connection/query/query_steps.h"

#include "vlm_query_api.h"
#include "vlm_request.h"

#include <cstring>

using namespace querysteps;

namespace
{

// -113 before a read is defined, -112 for a result without columns.
VL_ERROR_CODE check_result(const VL_STREAM &stream)
{
  if (stream.state <= VL_STREAM_STATE_FRESH)
    return out_of_sequence;
  if (stream.operation == VL_STREAM_OP_NONE || stream.row.num_columns <= 0)
    return not_a_select;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_stream_num_result_columns_API(VL_STREAM *stream, int16_t *num_columns)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  if (num_columns == nullptr)
    return VLS_stream_return(stream, invalid_pointer, 1);
  const VL_ERROR_CODE status = check_result(*stream);
  *num_columns = status == 0 ? stream->row.num_columns : 0;
  return VLS_stream_return(stream, status, 1);
}

extern "C" VL_ERROR_CODE VL_stream_describe_column_API(VL_STREAM *stream, int16_t column,
                                                       VL_COLUMN_DEF *column_def)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  if (column_def == nullptr)
    return VLS_stream_return(stream, invalid_pointer, 1);
  VL_ERROR_CODE status = check_result(*stream);
  if (status == 0 && (column < 1 || column > stream->row.num_columns))
    status = invalid_value;
  if (status == 0) {
    const VL_COLUMN_DEF &from = stream->row.columns[column - 1];
    std::memcpy(column_def->column_name, from.column_name, sizeof column_def->column_name);
    column_def->vlm_type = from.vlm_type;
    column_def->size = from.size;
    column_def->decimal_digits = from.decimal_digits;
    column_def->nulls_allowed = from.nulls_allowed;
    column_def->row_id_type = from.row_id_type;
  }
  return VLS_stream_return(stream, status, 1);
}
