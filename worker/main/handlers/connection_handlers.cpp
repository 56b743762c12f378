// Handlers of the connection's errors, its transactions, the release, the
// clock and the client's release.
#include <ctime>

#include "main/handlers/connection_operations.h"
#include "main/handlers/handler_table.h"
#include "main/handlers/reply.h"
#include "main/handlers/request.h"
#include "main/handlers/stream_id_request.h"
#include "main/svr_funcs.h"
#include "vlm_channel_records.h"

namespace
{

// The stored error: its status in the status place, its details after a
// status other than 0.
int answer_error(Server_Connection *conn, const VL_ERROR &error)
{
  sv::Reply reply(conn);
  reply.status(error.vlm_error);
  if (error.vlm_error != 0)
    reply.long_value(error.ext_error).string(error.err_msg1).string(error.err_msg2);
  return reply.result();
}

int get_connection_error_request(Server_Connection *conn)
{
  VL_ERROR error{};
  return answer_error(conn, *get_connection_error(&error, conn));
}

int get_connection_error_string_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t code = 0;
  if (!request.long_value(code).ok())
    return request.answer_refusal();
  char text[SV_ERROR_TEXT_SIZE] = "";
  const VL_ERROR_CODE status =
      SV_connection_operations.get_connection_error_string(conn, code, text);
  sv::Reply reply(conn);
  reply.status(status);
  if (status == 0)
    reply.string(text);
  return reply.result();
}

int get_stream_error_request(Server_Connection *conn)
{
  return sv::with_stream_of_request(conn, [conn](Server_Stream *stream) {
    VL_ERROR error{};
    return answer_error(conn, *get_stream_error(&error, stream));
  });
}

int begin_transaction_request(Server_Connection *conn)
{
  return sv::answer(conn, SV_connection_operations.start_transaction(conn));
}

int commit_transaction_request(Server_Connection *conn)
{
  return sv::answer(conn, SV_connection_operations.commit_transaction(conn));
}

int rollback_transaction_request(Server_Connection *conn)
{
  return sv::answer(conn, SV_connection_operations.rollback_transaction(conn));
}

int set_autocommit_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t interval = 0;
  if (!request.long_value(interval).ok())
    return request.answer_refusal();
  return sv::answer(conn, SV_connection_operations.set_autocommit(conn, interval));
}

// The interval follows every status.
int get_autocommit_request(Server_Connection *conn)
{
  int32_t interval = 0;
  const VL_ERROR_CODE status = SV_connection_operations.get_autocommit(conn, &interval);
  sv::Reply reply(conn);
  reply.status(status).long_value(interval);
  return reply.result();
}

// No status: the release record alone.
int get_release_request(Server_Connection *conn)
{
  sv::Reply reply(conn);
  reply.record(CH_write_release, conn->server_release);
  return reply.result();
}

// No status: the clock alone.
int get_server_time_request(Server_Connection *conn)
{
  sv::Reply reply(conn);
  reply.long_value(static_cast<int32_t>(std::time(nullptr)));
  return reply.result();
}

// From here on the channel writes records in the form the client's release
// reads. Nothing is answered.
int tell_client_release_request(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t release = 0;
  if (!request.long_value(release).ok())
    return request.status();
  CH_set_release(conn->channel, release);
  CH_set_client_or_server(conn->channel, 0);
  conn->peer_release = release;
  return 0;
}

const SV_HANDLER_ENTRY entries[] = {
    {0, get_connection_error_request}, {1, get_connection_error_string_request},
    {2, get_stream_error_request},     {20, begin_transaction_request},
    {21, commit_transaction_request},  {22, rollback_transaction_request},
    {37, set_autocommit_request},      {42, get_release_request},
    {43, get_server_time_request},     {218, tell_client_release_request},
    {248, get_autocommit_request},
};
const SV_HandlerGroup group(entries);

} // namespace
