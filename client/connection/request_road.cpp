// The start and the end of every request, and the stream handle check.
#include "vlm_connection_api.h"
#include "vlm_request.h"

#include <cstring>
#include <ctime>

namespace
{

constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE stream_not_in_use = -107;
constexpr VL_ERROR_CODE dbms_lost = -409;

void record(VL_ERROR &error, VL_ERROR_CODE status)
{
  error.vlm_error = status;
  VL_error_get_string_API(status, error.err_msg1);
}

// A request that failed on the link may have left the worker waiting for
// the rest of it: the link is ended at once, so that neither side waits,
// and the connection's record tells so whichever request met it.
void keep_books(VL_CONNECTION *connection, VL_ERROR_CODE status)
{
  if (status == network_error) {
    connection->link_lost = 1;
    CH_break(connection->channel);
    record(connection->error, status);
  } else if (status == dbms_lost)
    connection->dbms_lost = 1;
  else if (status != 0 && status != VL_FINISHED && status >= -1000)
    connection->last_request_time = 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_srvr_command(CHANLSYS *channel, CH_COMMAND_CODE code)
{
  const int written = CH_write_command(channel, code);
  if (written == -1)
    return network_error;
  if (written != 0)
    return written;
  if (VL_CONNECTION *connection = VLS_get_connection_by_chanl(channel); connection != nullptr)
    connection->last_request_time = static_cast<int32_t>(std::time(nullptr));
  return 0;
}

extern "C" VL_ERROR_CODE VLS_connection_return(VL_CONNECTION *connection, VL_ERROR_CODE status,
                                               int32_t bookkeeping)
{
  if (status < 0)
    record(connection->error, status);
  if (bookkeeping != 0)
    keep_books(connection, status);
  VLS_concurrency_unlock(connection);
  return status;
}

extern "C" VL_ERROR_CODE VLS_stream_return(VL_STREAM *stream, VL_ERROR_CODE status,
                                           int32_t bookkeeping)
{
  stream->last_error.vlm_error = status;
  if (status != 0)
    record(stream->last_error, status);
  if (bookkeeping != 0)
    keep_books(stream->connection, status);
  VLS_concurrency_unlock(stream->connection);
  return status;
}

extern "C" void VLS_clear_connection_error(VL_CONNECTION *connection)
{
  std::memset(&connection->error, 0, sizeof connection->error);
}

extern "C" void VLS_clear_stream_error(VL_STREAM *stream)
{
  // Every writer of the record starts its texts at their first byte, so a
  // record with both codes 0 and both texts empty is still all zero: the
  // getters of a fetched row clear it several times a row.
  VL_ERROR &error = stream->last_error;
  if (error.vlm_error == 0 && error.ext_error == 0 && error.err_msg1[0] == '\0' &&
      error.err_msg2[0] == '\0')
    return;
  std::memset(&error, 0, sizeof error);
}

extern "C" VL_ERROR_CODE VLS_stream_ok(VL_STREAM *stream)
{
  if (stream == nullptr)
    return invalid_pointer;
  if (std::memcmp(stream->tag, "Oui", sizeof stream->tag) != 0 || stream->in_use == 0)
    return stream_not_in_use;
  return VLS_connection_ok(stream->connection);
}
