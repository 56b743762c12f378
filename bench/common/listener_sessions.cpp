#include "listener_sessions.h"

#include <cstdlib>

#include "bench_libpq.h"
#include "bench_login.h"

namespace bench
{

namespace
{

// The listener's programs, with the client's IP test turned off first.
std::string without_ip_test(const char *programs)
{
  setenv("VLMNOIPTEST", "1", 1);
  return programs;
}

} // namespace

ListenerSessions::ListenerSessions(const char *programs, const char *user)
    : password_(read_password("the login's")), instance_(log_in(user, password_)),
      pg_(libpq_in_schema_of(user)), listener_(without_ip_test(programs)),
      connection_(listener_.client(user, password_))
{
  wipe(password_);
}

} // namespace bench
