// Settings of a stream's later reads: the log file that receives the ids
// of the rows read, the state the rows are read in, and the coordinate
// reference fetched shapes are projected into.
#include "connection/query/query_steps.h"

#include "gk_coordref.h"
#include "vlm_channel_values.h"
#include "vlm_query_api.h"
#include "vlm_request.h"
#include "vlm_shape_api.h"

#include <cstdlib>

using namespace querysteps;

namespace
{

constexpr VL_ERROR_CODE invalid_state_id = -181;
constexpr VL_ERROR_CODE same_states = -185;
constexpr VL_ERROR_CODE invalid_coordref = -141;
constexpr VL_ERROR_CODE invalid_geogtran = -290;

// Any state id may be given, and -2.
constexpr int32_t any_state = -2;
constexpr int32_t last_difference_type = 10;
// Difference type 7 is known after release 90000, 8-10 after 90001.
constexpr int32_t release_difference_7 = 90001;
constexpr int32_t release_difference_8 = 90002;

bool is_write(int32_t operation)
{
  return operation == VL_STREAM_OP_INSERT || operation == VL_STREAM_OP_SET_ROW ||
         operation == VL_STREAM_OP_UPDATE_BY_ID || operation == VL_STREAM_OP_UPDATE_WHERE;
}

bool reading(const VL_STREAM &stream)
{
  return stream.state >= VL_STREAM_STATE_EXECUTED;
}

VL_ERROR_CODE set_logfile(VL_STREAM &stream, VL_LOG fdes, int32_t logfile_only)
{
  if (fdes < 0)
    return invalid_value;
  if (reading(stream))
    return stream_in_progress;
  if (stream.state == VL_STREAM_STATE_SET_UP) {
    if (is_write(stream.operation) && logfile_only != 0)
      return invalid_value;
    if (stream.operation == VL_STREAM_OP_PREPARED_SQL)
      return invalid_operation;
  }
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, SetLogFile); status != 0)
    return status;
  int32_t status = 0;
  if (CH_write_long(channel, stream.server_stream_id) != 0 || CH_write_long(channel, fdes) != 0 ||
      CH_write_long(channel, logfile_only) != 0 || CH_read_long(channel, &status) != 0)
    return network_error;
  if (status == 0)
    stream.logfile_only = logfile_only;
  return status;
}

VL_ERROR_CODE set_state(VL_STREAM &stream, int32_t source_id, int32_t differences,
                        int32_t difference_type)
{
  if (source_id < 0 && source_id != any_state)
    return invalid_state_id;
  if (difference_type < 0 || difference_type > last_difference_type)
    return invalid_value;
  const int32_t release = peer_release(stream);
  if ((difference_type == 7 && release < release_difference_7) ||
      (difference_type >= 8 && release < release_difference_8))
    return not_supported;
  if (difference_type != 0 && differences < 0)
    return invalid_state_id;
  if (difference_type != 0 && differences == source_id)
    return same_states;
  if (stream.state >= VL_STREAM_STATE_SET_UP && stream.state <= VL_STREAM_STATE_FETCHING)
    return stream_in_progress;
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, StreamSetState); status != 0)
    return status;
  int32_t status = 0;
  if (CH_write_long(channel, stream.server_stream_id) != 0 ||
      CH_write_long(channel, source_id) != 0 ||
      CH_write_long(channel, difference_type == 0 ? -1 : differences) != 0 ||
      CH_write_long(channel, difference_type) != 0 || CH_read_long(channel, &status) != 0)
    return network_error;
  return status;
}

VL_ERROR_CODE set_output_coordref(VL_STREAM &stream, const VL_COORDREF *coordref,
                                  KP_GEOGTRAN geogtran)
{
  if (!VLS_coordref_is_live(coordref))
    return invalid_coordref;
  if (geogtran != nullptr && kp_geogtran_p(geogtran) == 0)
    return invalid_geogtran;
  if (reading(stream))
    return stream_in_progress;
  if (stream.state == VL_STREAM_STATE_SET_UP &&
      (is_write(stream.operation) || stream.operation == VL_STREAM_OP_PREPARED_SQL))
    return invalid_operation;
  VL_COORDREF *copy = nullptr;
  VL_ERROR_CODE status = VL_coordref_create(&copy);
  if (status == 0)
    status = VL_coordref_duplicate(coordref, copy);
  KP_GEOGTRAN transformation = nullptr;
  if (status == 0 && geogtran != nullptr) {
    transformation = kp_geogtran_clone(geogtran);
    if (transformation == nullptr)
      status = out_of_memory;
  }
  if (status != 0) {
    GkCoordRefFree(copy);
    return status;
  }
  GkCoordRefFree(stream.output_coordref); // with the text a received reference may hold
  if (stream.output_geogtran != nullptr)
    kp_geogtran_del(stream.output_geogtran);
  stream.output_coordref = copy;
  stream.output_geogtran = transformation;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_stream_set_logfile_API(VL_STREAM *stream, VL_LOG fdes,
                                                   int32_t logfile_only)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream, set_logfile(*stream, fdes, logfile_only), 1);
}

extern "C" VL_ERROR_CODE VL_stream_set_state_API(VL_STREAM *stream, int32_t source_id,
                                                 int32_t differences, int32_t difference_type)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream, set_state(*stream, source_id, differences, difference_type), 1);
}

extern "C" VL_ERROR_CODE VL_stream_set_output_coordref_API(VL_STREAM *stream,
                                                           const VL_COORDREF *coordref,
                                                           KP_GEOGTRAN geogtran)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream, set_output_coordref(*stream, coordref, geogtran), 1);
}
