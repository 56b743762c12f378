// Clearing a stream's last error.
#include "main/server_connection.h"
#include "streams/server_stream.h"

extern "C" void stream_clear_error(Server_Stream *stream)
{
  stream->error = VL_ERROR{};
  if (stream->connection)
    stream->connection->error = VL_ERROR{};
}
