#include "leftovers.h"

#include <chrono>
#include <cstdlib>
#include <libpq-fe.h>
#include <thread>

#include "processes.h"

namespace load
{

namespace
{

// The one number a query gives (with its parameter, when there is one), or
// -1.
int32_t count(PGconn *pg, const char *sql, const std::string &parameter = "")
{
  const char *values[] = {parameter.c_str()};
  PGresult *result =
      PQexecParams(pg, sql, parameter.empty() ? 0 : 1, nullptr, values, nullptr, nullptr, 0);
  const int32_t n = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1
                        ? static_cast<int32_t>(std::atol(PQgetvalue(result, 0, 0)))
                        : -1;
  PQclear(result);
  return n;
}

} // namespace

Leftovers leftovers(int32_t listener_pid, const std::string &role, double patience)
{
  Leftovers left;
  PGconn *pg = PQconnectdb("");
  const auto give_up =
      std::chrono::steady_clock::now() +
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(patience));
  for (;;) {
    left.workers = static_cast<int32_t>(children_of(listener_pid).size());
    left.sessions = count(pg,
                          "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                          "AND usename = $1",
                          role);
    if ((left.workers == 0 && left.sessions == 0) || std::chrono::steady_clock::now() > give_up)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  left.pipes = count(pg, "SELECT count(*) FROM oracompat.pipes() WHERE database = (SELECT oid "
                         "FROM pg_database WHERE datname = current_database())");
  PQfinish(pg);
  return left;
}

} // namespace load
