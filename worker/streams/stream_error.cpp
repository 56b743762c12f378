// Clearing a stream's last error.
#include <cstring>

#include "main/server_connection.h"
#include "streams/server_stream.h"

extern "C" void stream_clear_error(Server_Stream *stream)
{
  std::memset(&stream->error, 0, sizeof stream->error);
  if (stream->connection)
    std::memset(&stream->connection->error, 0, sizeof stream->connection->error);
}
