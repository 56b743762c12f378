// Handlers of the requests that bind a server-side plug-in to a stream:
// 126 StreamInvokeSsa (typed inputs, the plug-in's result columns) and 127
// StreamSetSsaFilter (a plug-in filtering a query).
#include <cstdint>
#include <cstring>

#include "gk_coordref.h"
#include "gks_shape.h"
#include "main/handlers/handler_table.h"
#include "main/handlers/owned_records.h"
#include "main/handlers/reply.h"
#include "main/handlers/request.h"
#include "main/handlers/stream_plugin_inputs.h"
#include "main/handlers/stream_setup_operations.h"
#include "main/svr_loop.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_shape.h"

namespace
{

SV_STREAM_SETUP_OPERATIONS &ops()
{
  return SV_stream_setup_operations;
}

constexpr int32_t kShapeType = 8;
constexpr int32_t kTextType = 5;
// Row buffers a plug-in's stream takes: two to fetch, one to write.
constexpr int32_t kFetchBuffers = 2;
constexpr int32_t kWriteBuffers = 1;

// A refusal once the plug-in's name is read: the client has sent the first
// shape input's coordinate reference and waits for a word on it, so that
// reference is taken off the channel before the refusal is answered.
int refuse_after_name(Server_Connection *conn, sv::PluginInputs &inputs, VL_ERROR_CODE status)
{
  if (inputs.has_shapes()) {
    sv::OwnedCoordref dropped;
    if (CH_read_coordref(conn->channel, dropped.get()) != 0)
      return sv::kNetworkError;
  }
  return sv::answer(conn, status);
}

// Each shape column's row value made an empty shape of `coordref`.
VL_ERROR_CODE prepare_shape_values(Server_Stream *stream, const VL_COORDREF *coordref)
{
  Row_Pointers &row = stream->row;
  for (int16_t i = 0; i < row.num_columns && row.values != nullptr; ++i) {
    if (row.columns[i].vlm_type != kShapeType || row.values[i] == nullptr)
      continue;
    auto *shape = static_cast<VL_SHAPE *>(row.values[i]);
    GkCoordRefFree(shape->geometry.coordRef);
    shape->geometry.coordRef = nullptr;
    if (const GK_ERROR_CODE made = GksShapeInit(&shape->geometry, coordref); made != GK_SUCCESS)
      return VLS_map_shape_error_to_client(made);
  }
  return 0;
}

// The stream's plug-in mode, its pool buffers and its row.
VL_ERROR_CODE bind_mode(Server_Stream *stream, int16_t mode, const VL_COORDREF *coordref)
{
  const VL_ERROR_CODE status =
      ops().stream_get_buffers(stream, mode == SV_SSA_MODE_FETCH ? kFetchBuffers : kWriteBuffers);
  if (status != 0)
    return status;
  if (const VL_ERROR_CODE rows = VLS_allocate_row_pointers(&stream->row, 0); rows != 0)
    return rows == VLS_NO_MEMORY_INTERNAL ? sv::kNoMemory : rows;
  if (const VL_ERROR_CODE shapes = prepare_shape_values(stream, coordref); shapes != 0)
    return shapes;
  stream->ssa_mode = mode;
  return 0;
}

int invoke_ssa_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  int16_t mode = 0;
  int16_t announced = 0;
  request.long_value(stream_id).short_value(mode).short_value(announced);
  if (!request.ok())
    return request.answer_refusal();
  // From here a failed read ends the request without an answer.
  sv::PluginInputs inputs;
  switch (inputs.read(conn)) {
  case sv::PluginInputs::kEnded:
    return sv::kNetworkError;
  case sv::PluginInputs::kAnswered:
    return inputs.answered();
  case sv::PluginInputs::kRead:
    break;
  }
  char name[SSA_NAME_SIZE] = "";
  request.string(name, sizeof name);
  if (request.status() == sv::kNetworkError)
    return sv::kNetworkError;
  request.refuse(inputs.refusal());
  if (mode != SV_SSA_MODE_FETCH && mode != SV_SSA_MODE_WRITE)
    request.refuse(sv::kBadArgument);
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return refuse_after_name(conn, inputs, request.status());
  stream_clear_error(stream);
  sv::OwnedCoordref result;
  if (!result.made())
    return refuse_after_name(conn, inputs, sv::kNoMemory);
  VL_ERROR_CODE status = ops().init_SSA(conn, stream, inputs.descriptions(), inputs.values(), name,
                                        inputs.count(), result.get());
  if (status == sv::kNetworkError)
    return status; // a shape's coordinate reference did not arrive
  inputs.release();
  if (status == 0)
    status = bind_mode(stream, mode, result.get());
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    const Row_Pointers &row = stream->row;
    reply.custom([&](CHANLSYS *c) { return CH_write_column_def(c, row.num_columns, row.columns); });
    reply.record(CH_write_coordref, *result.get());
  }
  return reply.result();
}

int set_ssa_filter_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  if (!request.long_value(stream_id).ok())
    return request.answer_refusal();
  // From here a failed read ends the request without an answer.
  char name[SSA_NAME_SIZE] = "";
  sv::DynamicText text = sv::no_text();
  request.string(name, sizeof name).dynamic_string(text);
  if (request.status() == sv::kNetworkError)
    return sv::kNetworkError;
  const size_t length = text ? std::strlen(text.get()) : 0;
  if (length >= static_cast<size_t>(conn->max_blob_size > 0 ? conn->max_blob_size : 0))
    request.refuse(sv::kNoMemory);
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  const VL_INPUT_DESC input{kTextType, static_cast<int32_t>(length)};
  void *values[] = {text.get()};
  VL_ERROR_CODE status = ops().init_SSA(conn, stream, &input, values, name, 1, nullptr);
  if (status == 0)
    status = prepare_shape_values(stream, nullptr);
  return sv::answer(conn, status);
}

const SV_HANDLER_ENTRY entries[] = {{126, invoke_ssa_request}, {127, set_ssa_filter_request}};
const SV_HandlerGroup group(entries);

} // namespace
