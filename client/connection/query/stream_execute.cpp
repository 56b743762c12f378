// Running what a stream holds: a query, a prepared statement, a plug-in
// call, or the execute step of a write.
#include "connection/query/query_steps.h"

#include "vlm_anno.h"
#include "vlm_channel_values.h"
#include "vlm_compressed_feature.h"
#include "vlm_file_stream.h"
#include "vlm_query_api.h"
#include "vlm_request.h"
#include "vlm_shape.h"
#include "vlm_shape_api.h"
#include "vlm_stream_ops.h"

#include <cstdlib>
#include <initializer_list>

using namespace querysteps;

namespace
{

constexpr VL_ERROR_CODE no_rows_updated = -1005;
constexpr VL_ERROR_CODE no_rows_deleted = -1002;

// The row's value arrays for a first run; shape values of annotation and
// CAD layers get their records.
VL_ERROR_CODE allocate_values(VL_STREAM &stream)
{
  Row_Pointers &row = stream.row;
  if (const VL_ERROR_CODE status = VLS_allocate_row_pointers(&row, 0); status != 0)
    return status == VLS_NO_MEMORY_INTERNAL ? out_of_memory : status;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    if (row.columns[i].vlm_type != VL_SHAPE_TYPE || stream.column_shape_flags == nullptr)
      continue;
    const int32_t flags = stream.column_shape_flags[i];
    auto *shape = static_cast<VL_SHAPE *>(row.storage[i]);
    if ((flags & VL_ENTITY_ANNOTATION) != 0 && shape->anno == nullptr) {
      shape->anno = static_cast<VL_ANNO *>(std::calloc(1, sizeof(VL_ANNO)));
      if (shape->anno == nullptr)
        return out_of_memory;
      VLS_initialize_anno(shape->anno);
    }
    if ((flags & VL_ENTITY_CAD) != 0 && shape->cad == nullptr)
      if (const VL_ERROR_CODE status = VL_cad_create(&shape->cad); status != 0)
        return status;
  }
  return 0;
}

// A later run: the row buffer, emptied.
VL_ERROR_CODE empty_buffer(VL_STREAM &stream)
{
  if (const VL_ERROR_CODE status = VLS_stream_get_buffers(&stream, VLS_BUFFERS_READ); status != 0)
    return status;
  SB_reset(stream.row_buffer->buffer.row);
  return 0;
}

// The worker's status once the request is out, whatever the local steps
// gave; a failed run frees the value arrays.
VL_ERROR_CODE finish_run(VL_STREAM &stream, VL_ERROR_CODE local)
{
  int32_t status = 0;
  if (CH_read_long(stream.connection->channel, &status) != 0)
    status = network_error;
  if (status == 0)
    status = local;
  if (status != 0)
    VLS_free_row_pointers(&stream.row);
  return status;
}

// The request and the stream id, then the parameters. A refused parameter
// set still leaves the worker's status to be read.
VL_ERROR_CODE start_run(VL_STREAM &stream, CH_COMMAND_CODE code, VL_ERROR_CODE *local)
{
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, code); status != 0)
    return status;
  if (CH_write_long(channel, stream.server_stream_id) != 0)
    return network_error;
  const VL_ERROR_CODE status = VLS_stream_write_parameters(&stream);
  if (status == network_error)
    return status;
  *local = status;
  return 0;
}

VL_ERROR_CODE execute_query(VL_STREAM &stream)
{
  if (VLS_stream_is_external_file(&stream) != 0)
    return VLS_stream_execute_init_file_query(&stream);
  VL_ERROR_CODE local = 0;
  if (const VL_ERROR_CODE status = start_run(stream, ExecuteSpatialQuery, &local); status != 0)
    return status;
  if (local == 0)
    local = stream.state == VL_STREAM_STATE_SET_UP ? allocate_values(stream) : empty_buffer(stream);
  return finish_run(stream, local);
}

VL_ERROR_CODE execute_sql(VL_STREAM &stream)
{
  VL_ERROR_CODE local = 0;
  if (const VL_ERROR_CODE status = start_run(stream, ExecuteSql, &local); status != 0)
    return status;
  if (local == 0 && stream.row.num_columns > 0)
    local = stream.state == VL_STREAM_STATE_SET_UP ? allocate_values(stream) : empty_buffer(stream);
  return finish_run(stream, local);
}

VL_ERROR_CODE execute_ssa(VL_STREAM &stream)
{
  VL_ERROR_CODE local = VLS_allocate_row_pointers(&stream.row, 0);
  if (local != 0)
    local = out_of_memory;
  VL_ERROR_CODE status = 0;
  if (stream.ssa_input_from_query == 0) {
    status = VLS_stream_execute_rows(&stream, SsaExecute);
  } else {
    CHANLSYS *channel = stream.connection->channel;
    status = VLS_srvr_command(channel, SsaExecute);
    if (status == 0 && (CH_write_long(channel, stream.server_stream_id) != 0 ||
                        CH_read_long(channel, &status) != 0))
      status = network_error;
  }
  if (status != 0)
    local = status;
  if (local != 0)
    VLS_free_row_pointers(&stream.row);
  return local;
}

bool allowed(int32_t state, std::initializer_list<int32_t> states)
{
  for (const int32_t s : states)
    if (s == state)
      return true;
  return false;
}

// Runs the operation; *completes is set when the status completes the run.
VL_ERROR_CODE run(VL_STREAM &stream, bool *completes)
{
  const int32_t state = stream.state;
  const bool release_90_peer = peer_release(stream) >= release_90;
  VL_ERROR_CODE status = 0;
  switch (stream.operation) {
  case VL_STREAM_OP_INSERT:
    if (!allowed(state, {2, 3}))
      return out_of_sequence;
    status = VLS_stream_execute_rows(&stream, ExecuteInsertTable);
    break;
  case VL_STREAM_OP_FILE_QUERY:
    if (state != VL_STREAM_STATE_SET_UP)
      return out_of_sequence;
    status = execute_query(stream);
    break;
  case VL_STREAM_OP_QUERY:
  case VL_STREAM_OP_LOG_QUERY:
    if (!(state == VL_STREAM_STATE_SET_UP || (release_90_peer && allowed(state, {3, 4, 5}))))
      return out_of_sequence;
    status = execute_query(stream);
    break;
  case VL_STREAM_OP_NONE:
    return out_of_sequence;
  case VL_STREAM_OP_PREPARED_SQL:
    if (state != VL_STREAM_STATE_SET_UP)
      return out_of_sequence;
    status = execute_sql(stream);
    break;
  case VL_STREAM_OP_SET_ROW:
    if (state != VL_STREAM_STATE_SET_UP)
      return out_of_sequence;
    status = VLS_stream_execute_rows(&stream, ExecuteUpdateTable);
    break;
  case VL_STREAM_OP_PLUGIN_CALL:
    if (!allowed(state, {2, 3}))
      return out_of_sequence;
    status = execute_ssa(stream);
    break;
  case VL_STREAM_OP_UPDATE_BY_ID:
    if (!allowed(state, {2, 3}))
      return out_of_sequence;
    status = VLS_stream_execute_rows(&stream, ExecuteUpdateRow);
    break;
  case VL_STREAM_OP_UPDATE_WHERE:
    if (!(state == VL_STREAM_STATE_SET_UP || (release_90_peer && state == 3)))
      return out_of_sequence;
    status = VLS_stream_execute_rows(&stream, ExecuteUpdateTable);
    *completes = status == no_rows_updated;
    break;
  case VL_STREAM_OP_DELETE_TABLE:
    if (!allowed(state, {2, 3}))
      return out_of_sequence;
    status = VLS_stream_execute_delete_table(&stream);
    *completes = status == no_rows_deleted;
    break;
  default: // 0, 1 and codes above 12
    return stream_not_found;
  }
  if (status == 0)
    *completes = true;
  return status;
}

VL_ERROR_CODE execute(VL_STREAM &stream)
{
  if (VLS_stream_is_external_file(&stream) != 0 && stream.operation != VL_STREAM_OP_INSERT &&
      stream.operation != VL_STREAM_OP_FILE_QUERY)
    return invalid_operation;
  if (const VL_ERROR_CODE status = VLS_stream_check_parameters(&stream); status != 0)
    return status;
  bool completes = false;
  const VL_ERROR_CODE status = run(stream, &completes);
  if (completes) {
    const bool query = stream.operation == VL_STREAM_OP_FILE_QUERY ||
                       stream.operation == VL_STREAM_OP_QUERY ||
                       stream.operation == VL_STREAM_OP_LOG_QUERY;
    stream.state =
        query && stream.logfile_only != 0 ? VL_STREAM_STATE_FINISHED : VL_STREAM_STATE_EXECUTED;
  }
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE VL_stream_execute_API(VL_STREAM *stream)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream, execute(*stream), 1);
}
