// Handlers of the stream requests: stream life and settings, executions,
// row buffers and blobs, and deletes. Every request naming a stream is
// read whole before an unknown stream is answered -107.
#include <cstdint>
#include <vector>

#include "main/handlers/handler_table.h"
#include "main/handlers/reply.h"
#include "main/handlers/registration_retry.h"
#include "main/handlers/request.h"
#include "main/handlers/stream_id_request.h"
#include "main/handlers/stream_operations.h"
#include "vlm_channel_values.h"

namespace
{

constexpr VL_ERROR_CODE unsupported = -210;
// "Operation is invalid for this stream".
constexpr VL_ERROR_CODE invalid_for_stream = -128;

SV_STREAM_OPERATIONS &ops()
{
  return SV_stream_operations;
}

// A positive stream id in the status place, then the row buffer sizes; a
// failure alone.
int create_stream_request(Server_Connection *conn)
{
  Server_Stream *stream = nullptr;
  const VL_ERROR_CODE status =
      ops().stream_create(conn, &stream, CH_is_xdr_type(conn->channel) ? 1 : 0);
  if (status != 0 || !stream)
    return sv::answer(conn, status != 0 ? status : sv::kNoMemory);
  const VL_STREAM_SPEC &spec = conn->stream_spec;
  sv::Reply reply(conn);
  reply.status_long(stream->stream_id)
      .long_value(spec.min_size)
      .long_value(spec.max_size)
      .long_value(spec.min_objects)
      .long_value(spec.raster_buffer_size);
  return reply.result();
}

int delete_stream_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  if (!request.long_value(stream_id).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().stream_free(conn, stream_id));
}

int close_stream_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  int32_t reset = 0;
  request.long_value(stream_id).long_value(reset);
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().stream_close(stream, reset));
}

int set_stream_spec_request(Server_Connection *conn)
{
  sv::Request request(conn);
  VL_STREAM_SPEC spec{};
  request.long_value(spec.min_size).long_value(spec.max_size).long_value(spec.min_objects);
  request.long_value(spec.max_array_size).long_value(spec.attribute_bytes);
  request.long_value(spec.shape_point_bytes).long_value(spec.blob_bytes);
  request.long_value(spec.max_bytes_per_blob).long_value(spec.stream_pool_size);
  if (!request.long_value(spec.raster_buffer_size).ok())
    return request.answer_refusal();
  return sv::answer(conn, ops().set_stream_spec(conn, &spec));
}

// No status: the ten sizes.
int get_stream_spec_request(Server_Connection *conn)
{
  const VL_STREAM_SPEC &spec = conn->stream_spec;
  sv::Reply reply(conn);
  reply.long_value(spec.min_size).long_value(spec.max_size).long_value(spec.min_objects);
  reply.long_value(spec.max_array_size).long_value(spec.attribute_bytes);
  reply.long_value(spec.shape_point_bytes).long_value(spec.blob_bytes);
  reply.long_value(spec.max_bytes_per_blob).long_value(spec.stream_pool_size);
  reply.long_value(spec.raster_buffer_size);
  return reply.result();
}

// A stream id and one long setting; `gated` writes are refused in
// read-only mode.
int stream_setting(Server_Connection *conn, SV_STREAM_SETTING operation, bool gated,
                   bool clear = true)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  int32_t value = 0;
  request.long_value(stream_id).long_value(value);
  if (gated)
    request.read_only_gate();
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  if (clear)
    stream_clear_error(stream);
  return sv::answer(conn, operation(stream, value));
}

int set_write_mode_request(Server_Connection *conn)
{
  return stream_setting(conn, ops().set_write_mode, true);
}

int set_invalid_shape_mode_request(Server_Connection *conn)
{
  return stream_setting(conn, ops().set_invalidshape_mode, true);
}

// The stream look-up before the gate: an unknown stream is -107 even in
// read-only mode.
int row_lock_set_stream_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  int32_t actions = 0;
  request.long_value(stream_id).long_value(actions);
  Server_Stream *stream = request.stream(stream_id);
  request.read_only_gate();
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  return sv::answer(conn, ops().row_lock_set_stream(stream, actions));
}

// The status of an operation that writes its own reply: one that is not
// built yet wrote nothing, so the handler answers for it.
int written_reply(Server_Connection *conn, VL_ERROR_CODE status)
{
  return status == sv::kNotImplemented ? sv::answer(conn, status) : status;
}

// The flush writes its whole reply: the stored error of a buffered
// stream ends it, else the buffer's outcome follows.
int flush_buffered_writes_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  request.long_value(stream_id).read_only_gate();
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  return written_reply(conn, ops().flush_buffered_writes(conn->channel, stream));
}

int set_log_file_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  VL_LOG descriptor = 0;
  int32_t logfile_only = 0;
  request.long_value(stream_id).long_value(descriptor).long_value(logfile_only);
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  return sv::answer(conn, ops().set_logfile(stream, descriptor, logfile_only));
}

int stream_set_state_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  int32_t source = 0;
  int32_t differences = 0;
  int32_t type = 0;
  request.long_value(stream_id).long_value(source).long_value(differences).long_value(type);
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  return sv::answer(conn, ops().set_state(stream, source, differences, type));
}

// Unsupported whatever it names, once its two arguments are read.
int update_sdo_dim_table_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  sv::DynamicText table = sv::no_text();
  if (!request.long_value(stream_id).dynamic_string(table, true).ok())
    return request.answer_refusal();
  return sv::answer(conn, unsupported);
}

// A stream id; the operation writes the whole reply.
int written_by_operation(Server_Connection *conn, SV_STREAM_EXECUTION operation, bool clear)
{
  return sv::with_stream_of_request(conn, [&](Server_Stream *stream) {
    if (clear)
      stream_clear_error(stream);
    return written_reply(conn, operation(conn->channel, stream));
  });
}

int execute_sql_request(Server_Connection *conn)
{
  return written_by_operation(conn, ops().execute_stream, true);
}

int next_buffer_request(Server_Connection *conn)
{
  return written_by_operation(conn, ops().next_buffer, false);
}

int send_blob_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  int16_t column = 0;
  request.long_value(stream_id).short_value(column);
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  return written_reply(conn, ops().send_blob_on_socket(stream, conn->channel, column));
}

using BufferedExecution = VL_ERROR_CODE (*)(CHANLSYS *, Server_Stream *, int32_t);

// A buffered stream's operation writes its reply; otherwise the status.
int execute_write(Server_Connection *conn, BufferedExecution buffered, SV_STREAM_EXECUTION plain)
{
  return sv::with_stream_of_request(conn, [&](Server_Stream *stream) {
    if (!stream->buffered)
      return sv::answer(conn, plain(conn->channel, stream));
    return written_reply(conn, buffered(conn->channel, stream, 0));
  });
}

int execute_insert_table_request(Server_Connection *conn)
{
  return execute_write(conn, ops().execute_buffered_insert_table, ops().execute_insert_table);
}

int execute_update_row_request(Server_Connection *conn)
{
  return execute_write(conn, ops().execute_buffered_update_row, ops().execute_update_row);
}

// Runs the stream's rows through its plug-in; -128 for a stream bound to none.
int ssa_execute_request(Server_Connection *conn)
{
  return sv::with_stream_of_request(conn, [conn](Server_Stream *stream) {
    stream_clear_error(stream);
    switch (stream->ssa_mode) {
    case SV_SSA_MODE_WRITE:
      if (!stream->buffered)
        return sv::answer(conn, ops().execute_insert_ssa(conn->channel, stream));
      return written_reply(conn, ops().execute_buffered_insert_ssa(conn->channel, stream, 0));
    case SV_SSA_MODE_FETCH:
      return written_reply(conn, ops().execute_stream(conn->channel, stream));
    default:
      return sv::answer(conn, invalid_for_stream);
    }
  });
}

// A stream id; the status of the operation.
int stream_execution(Server_Connection *conn, SV_STREAM_EXECUTION operation)
{
  return sv::with_stream_of_request(conn, [&](Server_Stream *stream) {
    return sv::answer(conn, operation(conn->channel, stream));
  });
}

int execute_update_table_request(Server_Connection *conn)
{
  return stream_execution(conn, ops().execute_update_table);
}

int execute_delete_table_request(Server_Connection *conn)
{
  return stream_execution(conn, ops().execute_delete_table);
}

int delete_row_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  char table[sv::kTableField];
  int32_t row_id = 0;
  request.long_value(stream_id).string(table, sizeof table).long_value(row_id);
  request.read_only_gate();
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  return sv::answer(conn, ops().delete_row(stream, table, row_id));
}

// A stream id, a table and an id list; ids beyond what MAXARRAYBYTES
// allows, or whose array cannot be held, are read and dropped (-12).
int ids_of_table(Server_Connection *conn, SV_STREAM_ID_LIST operation)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  char table[sv::kTableField];
  int32_t count = 0;
  std::vector<int32_t> ids;
  request.long_value(stream_id).string(table, sizeof table).count(count, INT32_MAX);
  if (count > conn->max_array_bytes / static_cast<int32_t>(sizeof(int32_t)))
    request.drop_ids(count);
  else
    request.id_array(ids, count);
  request.read_only_gate();
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  sv::see_current_rights(conn);
  return sv::answer(conn, operation(stream, table, ids.data(), count));
}

int delete_by_ids_request(Server_Connection *conn)
{
  return ids_of_table(conn, ops().delete_from_table_by_ids);
}

int copy_state_rows_request(Server_Connection *conn)
{
  return ids_of_table(conn, ops().copy_state_rows);
}

int restore_rows_request(Server_Connection *conn)
{
  return ids_of_table(conn, ops().restore_rows);
}

int restore_rows_from_lineage_request(Server_Connection *conn)
{
  return ids_of_table(conn, ops().restore_rows_from_lineage_by_rowid);
}

using WhereOperation = VL_ERROR_CODE (*)(Server_Stream *, const char *, const char *);

int table_where(Server_Connection *conn, WhereOperation operation)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  char table[sv::kTableField];
  sv::DynamicText where = sv::no_text();
  request.long_value(stream_id).string(table, sizeof table).dynamic_string(where);
  request.read_only_gate();
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  sv::see_current_rights(conn);
  return sv::answer(conn, operation(stream, table, where.get()));
}

int delete_where_request(Server_Connection *conn)
{
  return table_where(conn, ops().delete_from_table_where);
}

int delete_table_request(Server_Connection *conn)
{
  return table_where(conn, ops().init_delete_table);
}

const SV_HANDLER_ENTRY entries[] = {
    {44, create_stream_request},
    {45, delete_stream_request},
    {46, close_stream_request},
    {47, set_stream_spec_request},
    {48, get_stream_spec_request},
    {50, execute_sql_request},
    {51, send_blob_request},
    {52, next_buffer_request},
    {54, execute_sql_request},
    {58, set_log_file_request},
    {60, execute_insert_table_request},
    {62, execute_update_table_request},
    {63, execute_update_row_request},
    {66, delete_row_request},
    {67, set_write_mode_request},
    {68, flush_buffered_writes_request},
    {118, copy_state_rows_request},
    {119, stream_set_state_request},
    {120, restore_rows_request},
    {121, delete_by_ids_request},
    {122, delete_where_request},
    {128, ssa_execute_request},
    {164, row_lock_set_stream_request},
    {166, update_sdo_dim_table_request},
    {234, delete_table_request},
    {235, execute_delete_table_request},
    {245, set_invalid_shape_mode_request},
    {255, restore_rows_from_lineage_request},
};
const SV_HandlerGroup group(entries);

} // namespace
