/* vlmhub-connect-bench: VL_connection_create and VL_connection_free through
   a listener of its own, over its Unix socket and over TCP, against a plain
   libpq connect and disconnect of the same login to the same database, in
   alternating rounds of the same run. Prints the mean of each and the ratio
   of each listener kind to libpq (the target is under 5), then where the
   time goes: a direct connection (the worker's start-up, and its end,
   which a direct connection's free waits for, in this process: no
   listener, no worker process) and the worker program started and ended
   before any work (its loading).

   Usage: vlmhub-connect-bench USER [connects per kind]
   The login's password on the first line of standard input; VLMHOME names
   the home folder whose bin holds vlmhub and vlmworker; the libpq
   environment names a database set up for the DBMS layer, for example:

     eval "$(scripts/pg-cluster env)"; export PGDATABASE=velmor_run  # scripts/run made it
     printf '%s\n' "$pw" | build/release/platform/oci/vlmoci-setup --user BENCH
     printf '%s\n' "$pw" | VLMHOME=$PWD/build/release/home \
       build/release/bench/connection/vlmhub-connect-bench BENCH 40

   The listener runs from a private home folder whose bin is VLMHOME's and
   whose lib holds the worker library this program is linked with (for the
   direct connection), on a free port, and is ended with SIGTERM. */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <libpq-fe.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_listener.h"
#include "bench_login.h"
#include "client/oracle_names.h"
#include "vlm_connection_api.h"

extern char **environ;

namespace
{

using bench::Clock;
using bench::fail;
using bench::Listener;
constexpr int kRounds = 5;

bool listener_connect(const std::string &server, const std::string &service,
                      const std::string &user, const std::string &password)
{
  VL_ERROR error{};
  VL_CONNECTION *connection = nullptr;
  if (VL_connection_create(server.c_str(), service.c_str(), "vlm", user.c_str(), password.c_str(),
                           &error, &connection) != 0) {
    std::fprintf(stderr, "connect through %s %s: %d %s\n", server.c_str(), service.c_str(),
                 error.vlm_error, error.err_msg1);
    return false;
  }
  VL_connection_free(connection);
  return true;
}

// The worker's start-up on a thread of this process.
bool direct_connect(const std::string &user, const std::string &password)
{
  return listener_connect("", "vlm:oracle9i:", user, password);
}

// The worker program started without its arguments: it loads its
// libraries, says so and ends.
bool worker_load(const std::string &program)
{
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
  pid_t child = -1;
  const bool started = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return started && waitpid(child, &status, 0) == child && WIFEXITED(status);
}

bool libpq_connect(const std::string &role, const std::string &password)
{
  const char *keys[] = {"user", "password", nullptr};
  const char *values[] = {role.c_str(), password.c_str(), nullptr};
  PGconn *pg = PQconnectdbParams(keys, values, 1);
  const bool connected = PQstatus(pg) == CONNECTION_OK;
  if (!connected)
    std::fprintf(stderr, "libpq: %s", PQerrorMessage(pg));
  PQfinish(pg);
  return connected;
}

template <typename Connect> double timed(int count, Connect connect)
{
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i)
    if (!connect())
      fail("a connect failed");
  return bench::seconds_since(start);
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmhub-connect-bench");
  const char *programs = std::getenv("VLMHOME");
  const int connects = argc > 2 ? std::atoi(argv[2]) : 40;
  if (argc < 2 || !programs || connects < kRounds)
    fail("usage: VLMHOME=<home> vlmhub-connect-bench USER [connects >= 5], the password on "
         "standard input");
  const std::string user = argv[1];
  std::string password = bench::read_password("the login's");
  std::string role = vlmoci::postgres_name(user);
  std::string folded = vlmoci::oracle_password(password);
  setenv("VLMNOIPTEST", "1", 1); // 127.0.0.1 without a reverse look-up
  const Listener listener(programs);
  const std::string &service = listener.service();
  const std::string host = Listener::host();

  const std::string worker_program = std::string(programs) + "/bin/vlmworker";

  // One of each first: the programs and libraries are loaded after it.
  if (!libpq_connect(role, folded) || !listener_connect(host, service, user, password) ||
      !listener_connect("127.0.0.1", service, user, password) || !direct_connect(user, password) ||
      !worker_load(worker_program))
    fail("the first connects failed");
  double direct = 0, through_unix = 0, through_tcp = 0, in_process = 0, loading = 0;
  const int per_round = connects / kRounds;
  for (int round = 0; round < kRounds; ++round) {
    direct += timed(per_round, [&] { return libpq_connect(role, folded); });
    through_unix +=
        timed(per_round, [&] { return listener_connect(host, service, user, password); });
    through_tcp +=
        timed(per_round, [&] { return listener_connect("127.0.0.1", service, user, password); });
    in_process += timed(per_round, [&] { return direct_connect(user, password); });
    loading += timed(per_round, [&] { return worker_load(worker_program); });
  }
  bench::wipe(password);
  bench::wipe(folded);
  const int count = per_round * kRounds;
  const auto line = [&](const char *what, double seconds) {
    std::printf("  %-44s %8.2f ms  ratio %5.2f\n", what, 1000 * seconds / count, seconds / direct);
  };
  std::printf("%d connects and frees of each kind, in %d alternating rounds\n", count, kRounds);
  std::printf("  %-44s %8.2f ms\n", "libpq connect and finish:", 1000 * direct / count);
  line("through the listener's Unix socket:", through_unix);
  line("through the listener's TCP port:", through_tcp);
  std::printf("where the time goes:\n");
  line("the worker in this process (direct):", in_process);
  line("the worker program's loading:", loading);
  return 0;
}
