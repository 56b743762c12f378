// Handlers of the stream requests that set up queries and fetches, and of
// the statistics over a stream's query. Each reads its whole request
// before an unknown stream is answered -107.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "main/handlers/handler_table.h"
#include "main/handlers/list_reply.h"
#include "main/handlers/registration_retry.h"
#include "main/handlers/reply.h"
#include "main/handlers/request.h"
#include "main/handlers/statistics_reply.h"
#include "main/handlers/stream_setup_operations.h"
#include "main/handlers/stream_setup_reply.h"
#include "schema/table_statistics.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_filter_values.h"

namespace
{

SV_STREAM_SETUP_OPERATIONS &ops()
{
  return SV_stream_setup_operations;
}

int prepare_sql_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  sv::DynamicText sql = sv::no_text();
  request.long_value(stream_id).dynamic_string(sql, true);
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  const VL_ERROR_CODE status = ops().prepare_sql(stream, sql.get());
  sql.reset();
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    const Row_Pointers &row = stream->row;
    reply.custom([&](CHANLSYS *c) { return CH_write_column_def(c, row.num_columns, row.columns); });
  }
  return reply.result();
}

// The status, then the query's results written by the stream.
int answer_query(Server_Connection *conn, Server_Stream *stream, VL_ERROR_CODE status)
{
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.custom([&](CHANLSYS *c) { return ops().send_query_results(c, stream); });
  return reply.result();
}

int query_layer_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  sv::OwnedQueryInfo query;
  request.long_value(stream_id);
  sv::read_query_by_release(request, conn, query);
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  VL_ERROR_CODE status = sv::take_query_parameters(stream, query.get());
  query.get()->query_type = VL_QUERYTYPE_JSFA;
  if (status == 0)
    status = ops().init_query(stream, query.get());
  return answer_query(conn, stream, status);
}

int query_with_info_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  sv::OwnedQueryInfo query;
  request.long_value(stream_id);
  sv::read_query_info(request, query);
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  VL_QUERYINFO *info = query.get();
  VL_ERROR_CODE status = sv::take_query_parameters(stream, info);
  if (status == 0) {
    const bool logfile = info->logfile != nullptr && info->logfile[0] != '\0';
    status = logfile ? ops().query_logfile(stream, info) : ops().init_query(stream, info);
  }
  const int result = answer_query(conn, stream, status);
  stream->active_operation = 1;
  return result;
}

int query_logfile_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  sv::DynamicText logfile = sv::no_text();
  sv::OwnedQueryInfo query;
  request.long_value(stream_id).dynamic_string(logfile);
  sv::read_query_by_release(request, conn, query);
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  VL_QUERYINFO *info = query.get();
  std::free(info->logfile);
  info->logfile = logfile.release();
  info->query_type = VL_QUERYTYPE_JSFA;
  VL_ERROR_CODE status = sv::take_query_parameters(stream, info);
  if (status == 0)
    status = ops().query_logfile(stream, info);
  const int result = sv::answer_setup(conn, stream, status, sv::SetupReply{});
  stream->active_operation = 1;
  return result;
}

int set_spatial_constraints_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  int16_t search_order = 0;
  int32_t masks = 0;
  int16_t count = 0;
  VL_FILTER *filters = nullptr;
  request.long_value(stream_id).short_value(search_order).long_value(masks);
  request.custom([&](CHANLSYS *c) { return CH_read_filter_array(c, &count, &filters); });
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok()) {
    VLS_free_filter_array(count, filters);
    return request.answer_refusal();
  }
  stream_clear_error(stream);
  stream->calc_masks = masks;
  const VL_ERROR_CODE status = ops().set_spatial_constraints(stream, search_order, count, filters);
  if (status != 0)
    VLS_free_filter_array(count, filters);
  return sv::answer(conn, status);
}

int fetch_row_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  char table[sv::kTableField] = "";
  int32_t row_id = 0;
  sv::ColumnNames names;
  request.long_value(stream_id).string(table, sizeof table).long_value(row_id);
  names.read(request);
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  const VL_ERROR_CODE status = sv::setup_with_fresh_registrations(conn, stream, [&] {
    return ops().init_fetch_row(conn->channel, stream, table, row_id, names.count(), names.data());
  });
  sv::Reply reply(conn);
  reply.status(status);
  if (status != 0)
    return reply.result();
  sv::write_columns(reply, conn, stream, sv::SetupReply{});
  reply.custom([&](CHANLSYS *c) { return ops().send_fetch_row_data(c, stream); });
  return reply.result();
}

// The statistics requests: the query information's construct texts stay
// with a stream whose spatial filters took them; the stream is closed
// after the reply whatever the status.
void end_statistics(Server_Stream *stream, sv::OwnedQueryInfo &query, VL_ERROR_CODE status)
{
  const bool taken = status == 0 || status == sv::kDistinctValuesTruncated;
  if (taken && stream->num_filters > 0 && stream->calc_masks != 0)
    query.leave_construct_texts();
  ops().stream_close(stream, 0);
}

int calculate_layer_envelope_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  sv::OwnedQueryInfo query;
  request.long_value(stream_id);
  sv::read_query_info(request, query);
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  VL_ENVELOPE envelope{};
  double lowest_z = 0, highest_z = 0;
  const VL_ERROR_CODE status =
      ops().stream_calculate_layer_envelope(stream, query.get(), &envelope, &lowest_z, &highest_z);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0) {
    reply.lfloat(envelope.minx).lfloat(envelope.miny).lfloat(envelope.maxx).lfloat(envelope.maxy);
    reply.lfloat(lowest_z).lfloat(highest_z);
  }
  end_statistics(stream, query, status);
  return reply.result();
}

int calculate_layer_stats_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  sv::OwnedQueryInfo query;
  request.long_value(stream_id);
  sv::read_query_info(request, query);
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  VL_LAYER_STATS statistics{};
  const VL_ERROR_CODE status = ops().stream_calculate_layer_stats(stream, query.get(), &statistics);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.record(CH_write_vl_layer_stats, statistics);
  const int result = sv::with_second_status(conn, reply);
  end_statistics(stream, query, status);
  return result;
}

int calculate_attribute_stats_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  sv::DynamicText column = sv::no_text();
  int32_t mask = 0, most_distinct = 0;
  sv::OwnedQueryInfo query;
  request.long_value(stream_id).dynamic_string(column).long_value(mask);
  sv::read_query_info(request, query);
  request.long_value(most_distinct);
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  stream_clear_error(stream);
  int32_t longest = 0;
  VL_STATS statistics{};
  const VL_ERROR_CODE status = ops().stream_calculate_table_stats(
      stream, column.get(), mask, query.get(), most_distinct, &longest, &statistics);
  const int result = sv::answer_statistics(conn, status, mask, statistics, longest);
  table_free_stats_distinct(&statistics);
  end_statistics(stream, query, status);
  return result;
}

const SV_HANDLER_ENTRY entries[] = {
    {49, prepare_sql_request},
    {53, query_layer_request},
    {55, set_spatial_constraints_request},
    {56, query_logfile_request},
    {57, fetch_row_request},
    {189, calculate_attribute_stats_request},
    {190, calculate_layer_envelope_request},
    {191, calculate_layer_stats_request},
    {214, query_with_info_request},
};
const SV_HandlerGroup group(entries);

} // namespace
