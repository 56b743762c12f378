// The three sessions of a bench that sets work through the listener against
// libpq: the login's own session, a libpq session in its schema and a
// client connection through a listener of the bench's own. The bench frees
// the session, the libpq session and the connection itself; the listener
// ends with this object.
#pragma once

#include <libpq-fe.h>

#include <string>

#include "bench_listener.h"
#include "vlm_connection_api.h"
#include "vlm_dbinstance.h"

namespace bench
{

class ListenerSessions
{
public:
  // Reads the login's password from standard input, logs `user` in, opens
  // libpq in its schema, starts the listener over `programs` (the home
  // folder of vlmhub and vlmworker; no IP test) and connects through it;
  // the password is wiped then. Fails the bench on any refusal.
  ListenerSessions(const char *programs, const char *user);

  DB_INSTANCE *instance() const
  {
    return instance_;
  }
  PGconn *pg() const
  {
    return pg_;
  }
  VL_CONNECTION *connection() const
  {
    return connection_;
  }

private:
  std::string password_;
  DB_INSTANCE *instance_;
  PGconn *pg_;
  Listener listener_;
  VL_CONNECTION *connection_;
};

} // namespace bench
