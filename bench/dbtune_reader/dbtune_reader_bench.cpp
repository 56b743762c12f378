// vlmdbtune-reader-bench: 10,000 reads (by default) of a layer storage
// keyword of 20 parameters with DEFAULTS through db_read_layer_config, one
// query each, against the same SELECT with its two binds run through libpq
// as a prepared statement whose rows are all read. Both ways take turns, a
// hundred reads at a time, so that the load of the machine falls on both.
// Prints the times and their ratio (goal: 2.0 or less).
//
// Usage: vlmdbtune-reader-bench USER [reads], the login's password on
// standard input. The keyword's rows are written through the libpq
// environment (eval "$(scripts/pg-cluster env)"), whose user must be able to
// write VLM.DBTUNE; the table must exist.
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench_login.h"
#include "dbtune/layer_config.h"
#include "vlm_dbinstance.h"

namespace
{

constexpr const char *kKeyword = "VLMBENCH_LAYER";
constexpr int32_t kParameters = 20;
constexpr int32_t kTurn = 100;

using bench::Clock;
using bench::fail;
using bench::seconds_since;

void pg_command(PGconn *pg, const std::string &sql)
{
  PGresult *result = PQexec(pg, sql.c_str());
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  PQclear(result);
  if (!ok)
    fail("libpq: " + sql + ": " + PQerrorMessage(pg));
}

// The bench keyword's rows, replaced.
void write_keyword(PGconn *pg)
{
  std::string sql = std::string("BEGIN; DELETE FROM vlm.dbtune WHERE keyword = '") + kKeyword + "';";
  const char *names[] = {"F_STORAGE", "F_INDEX_FID", "F_INDEX_AREA", "F_INDEX_LEN",
                         "S_STORAGE", "S_INDEX_ALL", "S_INDEX_SP_FID", "B_STORAGE",
                         "B_INDEX_ROWID", "B_INDEX_SHAPE", "B_INDEX_USER", "A_STORAGE",
                         "A_INDEX_ROWID", "A_INDEX_SHAPE", "A_INDEX_STATEID", "A_INDEX_USER",
                         "D_STORAGE", "D_INDEX_STATE_ROWID", "D_INDEX_DELETED_AT",
                         "GEOMETRY_STORAGE"};
  static_assert(std::size(names) == kParameters);
  for (const char *name : names) {
    sql += std::string("INSERT INTO vlm.dbtune VALUES ('") + kKeyword + "', '" + name +
           "', 'PCTFREE 0 INITRANS 4 NOLOGGING');";
  }
  pg_command(pg, sql + "COMMIT");
}

// One read through libpq: every value of every row touched.
int32_t pg_read(PGconn *pg)
{
  const char *values[] = {kKeyword, "DEFAULTS"};
  PGresult *result = PQexecPrepared(pg, "dbtune", 2, values, nullptr, nullptr, 0);
  if (PQresultStatus(result) != PGRES_TUPLES_OK)
    fail(std::string("libpq read: ") + PQerrorMessage(pg));
  const int rows = PQntuples(result);
  std::size_t bytes = 0;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < 3; ++column)
      bytes += std::string(PQgetvalue(result, row, column)).size();
  }
  PQclear(result);
  return bytes > 0 ? rows : 0;
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmdbtune-reader-bench");
  if (argc < 2)
    fail("usage: vlmdbtune-reader-bench USER [reads], the password on standard input");
  const int32_t reads = argc > 2 ? std::atoi(argv[2]) : 10000;
  if (reads < kTurn)
    fail("the read count must be 100 or more");
  DB_INSTANCE *instance = bench::log_in_from_stdin(argv[1]);

  PGconn *pg = PQconnectdb("");
  if (PQstatus(pg) != CONNECTION_OK)
    fail(std::string("libpq: ") + PQerrorMessage(pg));
  write_keyword(pg);
  PGresult *prepared = PQprepare(pg, "dbtune",
                                 "SELECT keyword, parameter_name, config_string FROM vlm.dbtune "
                                 "WHERE keyword = $1 OR keyword = $2",
                                 2, nullptr);
  if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
    fail(std::string("libpq prepare: ") + PQerrorMessage(pg));
  PQclear(prepared);

  auto config = std::make_unique<DB_LAYER_CONFIG>();
  double layer_seconds = 0, pg_seconds = 0;
  int32_t pg_rows = 0;
  for (int32_t done = 0; done < reads; done += kTurn) {
    const Clock::time_point layer_start = Clock::now();
    for (int32_t i = 0; i < kTurn; ++i) {
      if (const int32_t status = db_read_layer_config(instance, config.get(), kKeyword);
          status != 0) {
        fail("db_read_layer_config: " + std::to_string(status));
      }
    }
    layer_seconds += seconds_since(layer_start);
    const Clock::time_point pg_start = Clock::now();
    for (int32_t i = 0; i < kTurn; ++i)
      pg_rows = pg_read(pg);
    pg_seconds += seconds_since(pg_start);
  }
  if (config->found_count < kParameters * 100 || pg_rows < kParameters)
    fail("the keyword's rows were not read");

  pg_command(pg, std::string("DELETE FROM vlm.dbtune WHERE keyword = '") + kKeyword + "'");
  PQfinish(pg);
  DB_instance_close(instance);
  std::printf("reads: %d of %d rows (%d of them DEFAULTS')\n", reads, pg_rows,
              pg_rows - kParameters);
  std::printf("libpq prepared SELECT (baseline): %.3f s\n", pg_seconds);
  std::printf("db_read_layer_config:             %.3f s  ratio %.2f (goal 2.0)\n", layer_seconds,
              layer_seconds / pg_seconds);
  return 0;
}
