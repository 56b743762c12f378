// Server-side plug-in calls: a plug-in function invoked with typed inputs
// (request 126), whose result description sets the stream up for operation
// 9, and a plug-in set as the filter of a query (request 127).
#include "connection/query/query_steps.h"
#include "connection/query/ssa_inputs.h"
#include "connection/stream/stream_members.h"

#include "gk_coordref.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_client_routines.h"
#include "vlm_request.h"
#include "vlm_shape_api.h"
#include "vlm_ssa_api.h"
#include "vlm_stream_ops.h"

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace querysteps;

namespace
{

constexpr int16_t mode_fetch = 1;
constexpr int16_t mode_send_rows = 2;

struct CoordRefFree {
  void operator()(VL_COORDREF *coordref) const
  {
    GkCoordRefFree(coordref);
  }
};
using CoordRef = std::unique_ptr<VL_COORDREF, CoordRefFree>;

// The plug-in's file name: what follows the last backslash or slash.
const char *last_component(const char *path)
{
  const char *name = path;
  for (const char *p = path; *p != '\0'; ++p)
    if (*p == '\\' || *p == '/')
      name = p + 1;
  return name;
}

VL_ERROR_CODE new_coordref(CoordRef &coordref)
{
  VL_COORDREF *made = nullptr;
  if (const GK_ERROR_CODE status = GkCoordRefCreate(&made); status != GK_SUCCESS)
    return VLS_map_shape_error_to_client(status);
  coordref.reset(made);
  return 0;
}

VL_ERROR_CODE check_inputs(int16_t count, const VL_INPUT_DESC *desc, void *const *data)
{
  if (count < 0)
    return invalid_value;
  if (count > 0 && (desc == nullptr || data == nullptr))
    return invalid_pointer;
  for (int16_t i = 0; i < count; ++i) {
    if (data[i] == nullptr)
      return invalid_pointer;
    if (desc[i].vlm_type < ssainputs::first_type || desc[i].vlm_type > ssainputs::last_type)
      return invalid_value;
  }
  return 0;
}

// Each shape input's coordinate reference, with one word of the worker
// after each; the transmission text lives only for the send.
VL_ERROR_CODE write_coordrefs(CHANLSYS *channel, int16_t count, const VL_INPUT_DESC *desc,
                              void *const *data)
{
  for (int16_t i = 0; i < count; ++i) {
    if (desc[i].vlm_type != ssainputs::shape_type)
      continue;
    VL_COORDREF *coordref = static_cast<VL_SHAPE *>(data[i])->geometry.coordRef;
    if (const VL_ERROR_CODE status = VLS_prepare_coordsys_for_transmission(coordref); status != 0)
      return status;
    const bool sent = CH_write_coordref(channel, coordref) == 0;
    std::free(coordref->text);
    coordref->text = nullptr;
    int32_t answer = 0;
    if (!sent || CH_read_long(channel, &answer) != 0)
      return network_error;
    if (answer != 0)
      return answer;
  }
  return 0;
}

// The per-column records of the plug-in's result columns: shape flags,
// a copy of the result's coordinate reference per shape column, empty
// binds.
VL_ERROR_CODE make_columns(VL_STREAM &stream, const VL_COORDREF &result)
{
  if (streams::allocate_column_records(stream) != 0)
    return out_of_memory;
  for (int16_t i = 0; i < stream.row.num_columns; ++i) {
    if (stream.row.columns[i].vlm_type != VL_SHAPE_TYPE)
      continue;
    VL_COORDREF *&slot = stream.column_coordrefs[i];
    GK_ERROR_CODE status = GkCoordRefCreate(&slot);
    if (status == GK_SUCCESS)
      status = GkCoordRefDuplicate(&result, slot);
    if (status != GK_SUCCESS)
      return VLS_map_shape_error_to_client(status);
  }
  return 0;
}

// The worker's result description after its status 0.
VL_ERROR_CODE read_result(VL_STREAM &stream, bool fetch, VL_COORDREF &result)
{
  streams::release_result(stream);
  CHANLSYS *channel = stream.connection->channel;
  Row_Pointers &row = stream.row;
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  VL_ERROR_CODE described = wire_status(CH_read_column_def(channel, &count, &columns));
  if (described == 0) {
    row.columns = columns;
    row.num_columns = count > 0 ? count : 0;
    described = VLS_stream_get_buffers(&stream, fetch ? VLS_BUFFERS_READ : VLS_BUFFERS_FILL);
    stream.ssa_input_from_query = fetch ? 1 : 0;
  } else {
    std::free(columns);
  }
  if (CH_read_coordref(channel, &result) != 0)
    return network_error;
  if (described != 0)
    return described == VLS_NO_MEMORY_INTERNAL ? out_of_memory : described;
  if (const VL_ERROR_CODE status = VLS_rebuild_transmitted_coordsys(&result); status != 0)
    return status;
  return make_columns(stream, result);
}

VL_ERROR_CODE invoke(VL_STREAM &stream, int32_t fetch, int16_t count, const VL_INPUT_DESC *desc,
                     void *const *data, const char *ssa_name)
{
  if (const VL_ERROR_CODE status = check_inputs(count, desc, data); status != 0)
    return status;
  if (ssa_name == nullptr)
    return invalid_value;
  const char *name = last_component(ssa_name);
  CoordRef result;
  if (const VL_ERROR_CODE status = new_coordref(result); status != 0)
    return status;
  if (stream.state > VL_STREAM_STATE_FRESH)
    return stream_in_progress;
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, StreamInvokeSsa); status != 0)
    return status;
  if (CH_write_long(channel, stream.server_stream_id) != 0 ||
      CH_write_short(channel, fetch ? mode_fetch : mode_send_rows) != 0 ||
      CH_write_short(channel, count) != 0 || CH_write_input_desc(channel, count, desc) != 0)
    return network_error;
  for (int16_t i = 0; i < count; ++i)
    if (const VL_ERROR_CODE status = ssainputs::write_value(channel, desc[i].vlm_type, data[i]);
        status != 0)
      return status;
  if (CH_write_string(channel, name) != 0)
    return network_error;
  if (const VL_ERROR_CODE status = write_coordrefs(channel, count, desc, data); status != 0)
    return status;
  int32_t status = 0;
  if (CH_read_long(channel, &status) != 0)
    return network_error;
  if (status != 0)
    return status;
  if (const VL_ERROR_CODE read = read_result(stream, fetch != 0, *result); read != 0) {
    streams::release_result(stream);
    return read;
  }
  stream.operation = VL_STREAM_OP_PLUGIN_CALL;
  stream.state = VL_STREAM_STATE_SET_UP;
  return 0;
}

VL_ERROR_CODE set_filter(VL_STREAM &stream, const char *ssa_name, const char *init_string)
{
  if (ssa_name == nullptr || ssa_name[0] == '\0')
    return invalid_value;
  const char *name = last_component(ssa_name);
  if (stream.state != VL_STREAM_STATE_SET_UP || stream.operation == VL_STREAM_OP_PLUGIN_CALL)
    return stream_in_progress;
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, StreamSetSsaFilter); status != 0)
    return status;
  int32_t status = 0;
  if (CH_write_long(channel, stream.server_stream_id) != 0 || CH_write_string(channel, name) != 0 ||
      CH_write_dynamic_string(channel, init_string) != 0 || CH_read_long(channel, &status) != 0)
    return network_error;
  // Only an accepted filter makes the fetch expect the plug-in's row data.
  if (status == 0)
    stream.ssa_filter_set = 1;
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE VL_stream_invoke_ssa_API(VL_STREAM *stream, int32_t fetch_stream,
                                                  int16_t num_inputs,
                                                  const VL_INPUT_DESC *input_desc,
                                                  void *const *data, const char *ssaName)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream,
                           invoke(*stream, fetch_stream, num_inputs, input_desc, data, ssaName), 1);
}

extern "C" VL_ERROR_CODE VL_stream_set_ssa_filter_API(VL_STREAM *stream, const char *ssaName,
                                                      const char *init_string)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream, set_filter(*stream, ssaName, init_string), 1);
}
