// The dynamic parameters that travel with a statement's execute.
#include "vlm_channel_records.h"
#include "vlm_row_transfer.h"
#include "vlm_stream_ops.h"

namespace
{

constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE invalid_operation = -128;
constexpr int32_t release_with_parameters = 90000;

bool takes_parameters(int32_t operation)
{
  return operation == VL_STREAM_OP_UPDATE_WHERE || operation == VL_STREAM_OP_SET_ROW ||
         operation == VL_STREAM_OP_DELETE_TABLE || operation == VL_STREAM_OP_QUERY ||
         operation == VL_STREAM_OP_LOG_QUERY;
}

// The operations whose first execute sends the definitions.
bool sends_definitions(const VL_STREAM &stream)
{
  return stream.state == VL_STREAM_STATE_SET_UP && (stream.operation == VL_STREAM_OP_UPDATE_WHERE ||
                                                    stream.operation == VL_STREAM_OP_SET_ROW ||
                                                    stream.operation == VL_STREAM_OP_DELETE_TABLE);
}

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_write_parameters(VL_STREAM *stream)
{
  const Row_Pointers &row = stream->row;
  if (row.num_params != 0 && !takes_parameters(stream->operation))
    return invalid_operation;
  if (stream->connection->release.release < release_with_parameters)
    return 0;
  CHANLSYS *channel = stream->connection->channel;
  if (sends_definitions(*stream) &&
      CH_write_input_desc(channel, row.num_params, row.param_defs) != 0)
    return network_error;
  if (row.num_params > 0)
    return VLS_write_parameter_data(channel, &row) == 0 ? 0 : network_error;
  return 0;
}
