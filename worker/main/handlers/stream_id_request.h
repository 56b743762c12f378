// The requests that carry a stream id alone: read, the stream looked up,
// a short request or an unknown stream answered as refused.
#pragma once

#include <stdint.h>

#include "main/handlers/request.h"

namespace sv
{

// `use(stream)`'s result for the stream the request names, or the
// refusal's.
template <typename Use> int with_stream_of_request(Server_Connection *conn, Use use)
{
  Request request(conn);
  int32_t stream_id = 0;
  request.long_value(stream_id);
  Server_Stream *stream = request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  return use(stream);
}

} // namespace sv
