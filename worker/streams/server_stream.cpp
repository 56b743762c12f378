// Finding a connection's stream by id.
#include "streams/server_stream.h"

#include "main/server_connection.h"

extern "C" VL_ERROR_CODE get_stream_handle(int32_t stream_id, Server_Connection *conn,
                                           Server_Stream **stream)
{
  *stream = nullptr;
  for (Server_Stream *at = conn ? conn->streams : nullptr; at; at = at->next) {
    if (at->stream_id == stream_id) {
      *stream = at;
      return 0;
    }
  }
  return -107;
}
