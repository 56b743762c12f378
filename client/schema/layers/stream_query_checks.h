// The query description that the stream statistics and extent requests
// send, and the stream they run on.
#ifndef VLM_SCHEMA_LAYERS_STREAM_QUERY_CHECKS_H
#define VLM_SCHEMA_LAYERS_STREAM_QUERY_CHECKS_H

#include "connection/request_frame.h"
#include "vlm_channel_composite.h"
#include "vlm_queryinfo_api.h"
#include "vlm_stream.h"

namespace stream_query
{

inline constexpr VL_ERROR_CODE stream_busy = -52;

// A valid description (else its -259) with a construct (-65) naming at
// least one table (-66) in a table list (-65), none of them empty (-66).
inline VL_ERROR_CODE tables_ok(const VL_QUERYINFO *query_info)
{
  if (const VL_ERROR_CODE status = VLS_query_info_ok(query_info); status != 0)
    return status;
  const VL_SQL_CONSTRUCT *construct = query_info->construct;
  if (construct == nullptr || construct->tables == nullptr)
    return request_frame::invalid_pointer;
  if (construct->num_tables <= 0)
    return request_frame::invalid_value;
  for (int32_t i = 0; i < construct->num_tables; ++i)
    if (construct->tables[i] == nullptr || construct->tables[i][0] == '\0')
      return request_frame::invalid_value;
  return 0;
}

// -52 while the stream has an operation in progress.
inline VL_ERROR_CODE idle(const VL_STREAM &stream)
{
  return stream.state > 1 ? stream_busy : 0;
}

// Runs a stream request: the stream's check and lock, `checks`, the
// description's fit to the wire (-66), the code, the stream's server-side
// id and the description, the status, `answer`.
template <typename Checks, typename Answer>
VL_ERROR_CODE run(VL_STREAM *stream, CH_COMMAND_CODE code, const VL_QUERYINFO *query_info,
                  Checks checks, Answer answer)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  CHANLSYS *channel = stream->connection->channel;
  VL_ERROR_CODE status = checks();
  if (status == 0 && CH_query_info_fits(channel, query_info) == 0)
    status = request_frame::invalid_value;
  if (status == 0)
    status = VLS_srvr_command(channel, code);
  if (status == 0)
    status = request_frame::all_sent(CH_write_long(channel, stream->server_stream_id) == 0 &&
                                     CH_write_query_info(channel, query_info) == 0);
  if (status == 0 && CH_read_long(channel, &status) != 0)
    status = request_frame::network_error;
  if (status == 0)
    status = answer(channel);
  return VLS_stream_return(stream, status, 1);
}

} // namespace stream_query

#endif
