/* StateGet (116) of one state through a worker's request loop, answered
   from the connection's state cache (the state put there as StateCreate
   puts the states it makes), against the lineage-time query that each hit
   may cost, run straight through libpq, in the same run. Prints each time
   per call and their ratio (the target is 3 or less). Runs as the
   administrator VLM through the libpq environment (eval "$(scripts/pg-cluster
   env)") on a database that vlmsetup has set up.
   Usage: vlmworker-state-cache-bench [calls] < the administrator's password. */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <libpq-fe.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_login.h"
#include "main/server_connection.h"
#include "main/svr_loop.h"
#include "streams/versions/lineage_data.h"
#include "streams/versions/state_cache.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_smserver.h"

namespace
{

constexpr CH_COMMAND_CODE kStateGet = 116;
constexpr int32_t kState = 1000000;
constexpr int32_t kLineage = 1;

// The worker process: the administrator's session, its server cache, one
// state in the cache, the request loop on its end of the pair.
[[noreturn]] void serve(int end, std::string &password)
{
  DB_INSTANCE *instance = bench::log_in(nullptr, password);
  bench::wipe(password);
  SM_SERVER *server = nullptr;
  if (SM_server_open(instance, "statecache", 0, 1, 0, 1, 0, &server, nullptr) != 0)
    bench::fail("the server cache cannot be opened");
  Server_Connection *conn = SV_connection_create();
  conn->own_process = 1;
  conn->socket = end;
  conn->dbms = instance;
  conn->sm_server = server;
  conn->state_caching = 1;
  conn->channel = CH_create(CH_KIND_SOCKET, 0, &end, nullptr);
  VL_STATEINFO root{};
  VL_STATEINFO state{};
  state.id = kState;
  state.lineage_name = kLineage;
  state.lineage_length = 1;
  std::snprintf(state.owner, sizeof state.owner, "VLM");
  if (sv_lineage_child(&root, &state.lineage) != 0 ||
      state_cache_put(conn, &state, static_cast<uint32_t>(std::time(nullptr))) != 0)
    bench::fail("the state cannot be cached");
  std::free(state.lineage);
  SV_request_loop(conn);
  _exit(99);
}

double state_gets(CHANLSYS *channel, int calls)
{
  const auto start = bench::Clock::now();
  for (int i = 0; i < calls; ++i) {
    int32_t status = -1;
    VL_STATEINFO state{};
    if (CH_write_command(channel, kStateGet) != 0 || CH_write_long(channel, kState) != 0 ||
        CH_read_long(channel, &status) != 0 || status != 0 ||
        CH_read_state(channel, &state) != 0 || state.id != kState)
      bench::fail("StateGet failed (" + std::to_string(status) + ")");
    std::free(state.lineage);
  }
  return bench::seconds_since(start);
}

double lineage_queries(PGconn *pg, int calls)
{
  const char *lineage = "1";
  const auto start = bench::Clock::now();
  for (int i = 0; i < calls; ++i) {
    PGresult *result = PQexecPrepared(pg, "lineage", 1, &lineage, nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_TUPLES_OK)
      bench::fail(std::string("the lineage query failed: ") + PQerrorMessage(pg));
    PQclear(result);
  }
  return bench::seconds_since(start);
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmworker-state-cache-bench");
  const int calls = argc > 1 ? std::atoi(argv[1]) : 10000;
  std::string password = bench::read_password("the administrator's");
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
    bench::fail("no socket pair");
  const pid_t worker = fork();
  if (worker == 0) {
    close(pair[0]);
    serve(pair[1], password);
  }
  close(pair[1]);
  const char *keys[] = {"user", "password", nullptr};
  const char *values[] = {"vlm", password.c_str(), nullptr};
  PGconn *pg = PQconnectdbParams(keys, values, 1);
  bench::wipe(password);
  if (PQstatus(pg) != CONNECTION_OK)
    bench::fail(std::string("libpq: ") + PQerrorMessage(pg));
  PGresult *prepared = PQprepare(pg, "lineage",
                                 "SELECT lineage_name, time_last_modified FROM vlm.lineages_modified "
                                 "WHERE lineage_name = $1::integer OR lineage_name = -1",
                                 1, nullptr);
  if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
    bench::fail(std::string("libpq prepare: ") + PQerrorMessage(pg));
  PQclear(prepared);

  CHANLSYS *channel = CH_create(CH_KIND_SOCKET, 0, &pair[0], nullptr);
  state_gets(channel, calls / 10 + 1); // warm both sides up
  lineage_queries(pg, calls / 10 + 1);
  const double worker_seconds = state_gets(channel, calls);
  const double libpq_seconds = lineage_queries(pg, calls);
  CH_write_command(channel, SV_COMMAND_SHUTDOWN);
  CH_flush(channel);
  CH_destroy(channel);
  close(pair[0]);
  waitpid(worker, nullptr, 0);
  PQfinish(pg);

  const double per_get = worker_seconds / calls * 1e6;
  const double per_query = libpq_seconds / calls * 1e6;
  std::printf("%d StateGet from the cache: %.2f us each\n", calls, per_get);
  std::printf("%d lineage-time queries through libpq: %.2f us each\n", calls, per_query);
  std::printf("ratio: %.2f (target 3 or less)\n", per_get / per_query);
  return 0;
}
