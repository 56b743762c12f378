// A set-up that read a table's cached registration and missed a column
// may have met a table another connection dropped and made again within
// the check interval: it runs once more when the registrations' times of
// last change, read at once, moved.
#ifndef WORKER_MAIN_HANDLERS_REGISTRATION_RETRY_H
#define WORKER_MAIN_HANDLERS_REGISTRATION_RETRY_H

#include "main/server_connection.h"
#include "streams/server_stream.h"

namespace sv
{

// True when `status` says a named column is not in the table: -38, or
// the database's "invalid identifier" (in the stream's error when there
// is a stream, else the connection's) for a column the cached
// registration named.
bool missed_a_column(const Server_Connection *conn, const Server_Stream *stream,
                     VL_ERROR_CODE status);

// True when the connection's registrations changed since it last read
// their times (it reads them now).
bool registrations_changed(Server_Connection *conn);

// A write reads the registrations' times at once before it looks at the
// rights it has: the grants and revokes any connection made through the
// system before it are seen, however recent.
inline void see_current_rights(Server_Connection *conn)
{
  registrations_changed(conn);
}

// Runs `setup` (a callable returning the set-up's status); after a missed
// column and a change of the registrations, clears the error of the
// stream (or of the connection when `stream` is null), calls `reset` to
// bring the request back as it was read, and runs it once more. The
// status of the last run.
template <typename Setup, typename Reset>
VL_ERROR_CODE setup_with_fresh_registrations(Server_Connection *conn, Server_Stream *stream,
                                             Setup &&setup, Reset &&reset)
{
  VL_ERROR_CODE status = setup();
  if (!missed_a_column(conn, stream, status) || !registrations_changed(conn))
    return status;
  if (stream != nullptr)
    stream_clear_error(stream);
  else
    conn->error = VL_ERROR{};
  reset();
  return setup();
}

template <typename Setup>
VL_ERROR_CODE setup_with_fresh_registrations(Server_Connection *conn, Server_Stream *stream,
                                             Setup &&setup)
{
  return setup_with_fresh_registrations(conn, stream, static_cast<Setup &&>(setup), [] {});
}

} // namespace sv

#endif
