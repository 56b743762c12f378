// Defining what a stream reads: a query over tables, the same restricted
// to a log file, a query from a query description, a prepared statement.
#include "connection/query/query_steps.h"
#include "connection/stream/stream_members.h"

#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_query_api.h"
#include "vlm_request.h"
#include "vlm_stream_ops.h"

#include <cstdlib>
#include <cstring>

using namespace querysteps;

namespace
{

constexpr VL_ERROR_CODE query_info_not_prepared = -260;

// The status after the request, then the result description.
VL_ERROR_CODE read_answer(VL_STREAM &stream, int32_t raster_ids)
{
  int32_t status = 0;
  if (CH_read_long(stream.connection->channel, &status) != 0)
    return network_error;
  if (status != 0)
    return status;
  return VLS_stream_read_result_columns(&stream, raster_ids);
}

// Requests 53 and 56: a query over tables, with a log file (56) or not.
VL_ERROR_CODE run_query(VL_STREAM &stream, const char *logfile, int16_t num_attributes,
                        char **columns, const VL_SQL_CONSTRUCT *construct)
{
  if (logfile != nullptr) {
    if (logfile[0] == '\0' || std::strlen(logfile) > VLS_LOGFILE_NAME_MAX_SIZE)
      return invalid_value;
  }
  if (const VL_ERROR_CODE status = check_query(stream, num_attributes, columns, construct);
      status != 0)
    return status;
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status =
          VLS_srvr_command(channel, logfile != nullptr ? QueryLogfile : QueryLayer);
      status != 0)
    return status;
  if (CH_write_long(channel, stream.server_stream_id) != 0 ||
      (logfile != nullptr && CH_write_dynamic_string(channel, logfile) != 0))
    return network_error;
  if (const VL_ERROR_CODE status = write_query(stream, num_attributes, columns, construct);
      status != 0)
    return status;
  if (const VL_ERROR_CODE status = read_answer(stream, logfile == nullptr ? 1 : 0); status != 0)
    return status;
  stream.operation = logfile != nullptr ? VL_STREAM_OP_LOG_QUERY : VL_STREAM_OP_QUERY;
  stream.state = VL_STREAM_STATE_SET_UP;
  return 0;
}

bool names_log_file(const VL_QUERYINFO &info)
{
  return info.logfile != nullptr && info.logfile[0] != '\0';
}

// The description's dynamic binds become the stream's; the values stay
// the program's.
VL_ERROR_CODE take_binds(VL_STREAM &stream, const VL_QUERYINFO &info)
{
  if (info.num_params <= 0)
    return 0;
  const auto n = static_cast<size_t>(info.num_params);
  auto *defs = static_cast<VL_INPUT_DESC *>(std::calloc(n, sizeof(VL_INPUT_DESC)));
  auto *values = static_cast<VL_INPUT_VALUE *>(std::calloc(n, sizeof(VL_INPUT_VALUE)));
  if (defs == nullptr || values == nullptr) {
    std::free(defs);
    std::free(values);
    return out_of_memory;
  }
  if (info.param_descs != nullptr)
    std::memcpy(defs, info.param_descs, n * sizeof(VL_INPUT_DESC));
  if (info.param_values != nullptr)
    std::memcpy(values, info.param_values, n * sizeof(VL_INPUT_VALUE));
  std::free(stream.row.param_defs);
  std::free(stream.row.param_values);
  stream.row.param_defs = defs;
  stream.row.param_values = values;
  stream.row.num_params = info.num_params;
  return 0;
}

VL_ERROR_CODE query_with_info(VL_STREAM &stream, const VL_QUERYINFO *info)
{
  if (const VL_ERROR_CODE status = VLS_query_info_ok(info); status != 0)
    return status;
  if (VLS_query_info_is_prepared(info) == 0)
    return query_info_not_prepared;
  if (stream.state >= VL_STREAM_STATE_SET_UP)
    return stream_in_progress;
  if (peer_release(stream) < release_with_query_info) {
    if (info->num_columns > VLS_QUERY_MAX_COLUMNS)
      return invalid_value;
    const auto n = static_cast<int16_t>(info->num_columns);
    return run_query(stream, names_log_file(*info) ? info->logfile : nullptr, n, info->columns,
                     info->construct);
  }
  CHANLSYS *channel = stream.connection->channel;
  if (CH_query_info_fits(channel, info) == 0)
    return invalid_value;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, QueryWithInfo); status != 0)
    return status;
  if (CH_write_long(channel, stream.server_stream_id) != 0)
    return network_error;
  if (const VL_ERROR_CODE status = wire_status(CH_write_query_info(channel, info)); status != 0)
    return status;
  if (const VL_ERROR_CODE status = read_answer(stream, 1); status != 0)
    return status;
  if (const VL_ERROR_CODE status = take_binds(stream, *info); status != 0)
    return status;
  stream.operation = names_log_file(*info) ? VL_STREAM_OP_LOG_QUERY : VL_STREAM_OP_QUERY;
  stream.state = VL_STREAM_STATE_SET_UP;
  return 0;
}

VL_ERROR_CODE prepare_sql(VL_STREAM &stream, const char *sql_stmt)
{
  if (sql_stmt == nullptr)
    return invalid_pointer;
  if (sql_stmt[0] == '\0')
    return invalid_value;
  if (stream.state >= VL_STREAM_STATE_SET_UP)
    return stream_in_progress;
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, PrepareSql); status != 0)
    return status;
  int32_t status = 0;
  if (CH_write_long(channel, stream.server_stream_id) != 0 ||
      CH_write_dynamic_string(channel, sql_stmt) != 0 || CH_read_long(channel, &status) != 0)
    return network_error;
  if (status != 0)
    return status;
  streams::release_result(stream);
  Row_Pointers &row = stream.row;
  if (const int read = CH_read_column_def(channel, &row.num_columns, &row.columns); read != 0)
    return read == VLS_NO_MEMORY_INTERNAL ? out_of_memory : operation_failed;
  if (row.num_columns < 0)
    row.num_columns = 0;
  if (const VL_ERROR_CODE buffers = VLS_stream_get_buffers(&stream, VLS_BUFFERS_READ); buffers != 0)
    return buffers;
  if (row.num_columns > 0) {
    const auto n = static_cast<size_t>(row.num_columns);
    stream.bind_info = static_cast<Column_Bind *>(std::calloc(n, sizeof(Column_Bind)));
    if (stream.bind_info == nullptr)
      return out_of_memory;
  }
  stream.operation = VL_STREAM_OP_PREPARED_SQL;
  stream.state = VL_STREAM_STATE_SET_UP;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_stream_query_API(VL_STREAM *stream, int16_t num_attributes,
                                             char **columns, const VL_SQL_CONSTRUCT *construct)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream, run_query(*stream, nullptr, num_attributes, columns, construct),
                           1);
}

extern "C" VL_ERROR_CODE VL_stream_query_logfile_API(VL_STREAM *stream, const char *logfile,
                                                     int16_t num_attributes, char **columns,
                                                     const VL_SQL_CONSTRUCT *construct)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  const VL_ERROR_CODE status =
      logfile == nullptr ? invalid_pointer
                         : run_query(*stream, logfile, num_attributes, columns, construct);
  return VLS_stream_return(stream, status, 1);
}

extern "C" VL_ERROR_CODE VL_stream_query_with_info_API(VL_STREAM *stream,
                                                       const VL_QUERYINFO *query_info)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream, query_with_info(*stream, query_info), 1);
}

extern "C" VL_ERROR_CODE VL_stream_prepare_sql_API(VL_STREAM *stream, const char *sql_stmt)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream, prepare_sql(*stream, sql_stmt), 1);
}
