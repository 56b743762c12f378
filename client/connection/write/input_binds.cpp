// Columns bound to the program's variables, and the dynamic parameters
// of a statement.
#include "connection/write/write_checks.h"

#include "util/geometry/geometry_services.h"
#include "vlm_column_values_api.h"
#include "vlm_shape.h"
#include "vlm_stream_ops.h"

#include <cstdlib>
#include <cstring>

namespace
{

using namespace writechecks;

constexpr VL_ERROR_CODE bind_mismatch = -32;
constexpr VL_ERROR_CODE invalid_type = -53;
constexpr VL_ERROR_CODE out_of_sequence = -113;
constexpr VL_ERROR_CODE invalid_operation = -128;
constexpr VL_ERROR_CODE invalid_shape = -134;

VL_ERROR_CODE bind_column(VL_STREAM &stream, int16_t column, void *data, int16_t *indicator)
{
  if (const VL_ERROR_CODE status = check_value_operation(stream, true); status != 0)
    return status;
  // The last column of an update by row id is the row id, bound already.
  const int16_t bindable = static_cast<int16_t>(stream.operation == VL_STREAM_OP_UPDATE_BY_ID
                                                    ? stream.row.num_columns - 1
                                                    : stream.row.num_columns);
  const int16_t index = static_cast<int16_t>(column - 1);
  if (index < 0 || index >= bindable)
    return invalid_value;
  if (indicator == nullptr)
    return null_pointer;
  if (data != nullptr && stream.row.columns[index].vlm_type == VL_SHAPE_TYPE &&
      GksShapeIsActive(&static_cast<VL_SHAPE *>(data)->geometry) == 0)
    return invalid_shape;
  Column_Bind &bind = stream.bind_info[index];
  if (bind.kind == VL_COLUMN_BIND_CALL)
    return bind_mismatch;
  bind = {VL_COLUMN_BIND_BOUND, data, indicator};
  return 0;
}

bool is_parameter_type(int32_t type)
{
  return type != VL_SHAPE_TYPE && type != VL_RASTER_TYPE && type != VL_BLOB_TYPE &&
         type != VL_XML_TYPE && type != VL_CLOB_TYPE && type != VL_NCLOB_TYPE;
}

bool takes_dynamic_binds(int32_t operation)
{
  return operation == VL_STREAM_OP_QUERY || operation == VL_STREAM_OP_LOG_QUERY ||
         operation == VL_STREAM_OP_UPDATE_WHERE || operation == VL_STREAM_OP_DELETE_TABLE ||
         operation == VL_STREAM_OP_NONE;
}

// Grows the parameter arrays to `count` entries, the new ones unbound.
VL_ERROR_CODE grow_parameters(Row_Pointers &row, int16_t count)
{
  const auto old_count = static_cast<size_t>(row.num_params > 0 ? row.num_params : 0);
  const auto n = static_cast<size_t>(count);
  auto *defs =
      static_cast<VL_INPUT_DESC *>(std::realloc(row.param_defs, n * sizeof(VL_INPUT_DESC)));
  if (defs == nullptr)
    return out_of_memory;
  row.param_defs = defs;
  auto *values =
      static_cast<VL_INPUT_VALUE *>(std::realloc(row.param_values, n * sizeof(VL_INPUT_VALUE)));
  if (values == nullptr)
    return out_of_memory;
  row.param_values = values;
  std::memset(defs + old_count, 0, (n - old_count) * sizeof(VL_INPUT_DESC));
  std::memset(values + old_count, 0, (n - old_count) * sizeof(VL_INPUT_VALUE));
  row.num_params = count;
  return 0;
}

VL_ERROR_CODE dynamic_bind(VL_STREAM &stream, int16_t position, int32_t type, int32_t length,
                           void *data, int16_t *indicator)
{
  if (stream.connection->release.release < release_90)
    return unsupported;
  const int32_t state = stream.state;
  if (state != VL_STREAM_STATE_FRESH && state != VL_STREAM_STATE_SET_UP &&
      state != VL_STREAM_STATE_EXECUTED && state != VL_STREAM_STATE_FINISHED)
    return out_of_sequence;
  if (!takes_dynamic_binds(stream.operation))
    return invalid_operation;
  if (position < 1)
    return invalid_value;
  if (indicator == nullptr)
    return null_pointer;
  if (!is_parameter_type(type))
    return invalid_type;
  Row_Pointers &row = stream.row;
  if (position > row.num_params) {
    // Once the statement ran, its parameter list is fixed.
    if (state == VL_STREAM_STATE_EXECUTED || state == VL_STREAM_STATE_FINISHED)
      return invalid_value;
    if (const VL_ERROR_CODE status = grow_parameters(row, position); status != 0)
      return status;
  }
  row.param_defs[position - 1] = {type, length};
  row.param_values[position - 1] = {data, indicator};
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_check_parameters(const VL_STREAM *stream)
{
  const int32_t operation = stream->operation;
  if (operation != VL_STREAM_OP_QUERY && operation != VL_STREAM_OP_LOG_QUERY &&
      operation != VL_STREAM_OP_UPDATE_WHERE && operation != VL_STREAM_OP_DELETE_TABLE)
    return 0;
  const Row_Pointers &row = stream->row;
  for (int16_t i = 0; i < row.num_params; ++i)
    if (row.param_values == nullptr || row.param_values[i].indicator == nullptr)
      return invalid_value;
  return 0;
}

extern "C" VL_ERROR_CODE VL_stream_bind_input_column_API(VL_STREAM *stream, int16_t column,
                                                         void *data, int16_t *indicator)
{
  return on_stream(stream, [&](VL_STREAM &s) { return bind_column(s, column, data, indicator); });
}

extern "C" VL_ERROR_CODE VL_stream_set_dynamic_bind_API(VL_STREAM *stream, int16_t position,
                                                        int32_t vlm_type, int32_t length,
                                                        void *data, int16_t *indicator)
{
  return on_stream(stream, [&](VL_STREAM &s) {
    return dynamic_bind(s, position, vlm_type, length, data, indicator);
  });
}
