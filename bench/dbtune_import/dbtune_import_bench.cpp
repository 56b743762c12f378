// vlmdbtune-import-bench: imports a storage keyword file of 2,000 rows (200
// keywords of 10 parameters) and the built-in keywords through
// DB_instance_import_dbtune (the table emptied and loaded in one
// transaction), against the same rows inserted through libpq, one prepared
// INSERT each after a DELETE, in one transaction. Both ways take turns, five
// times by default. Prints the times and their ratio (goal: 2.0 or less).
//
// Usage: vlmdbtune-import-bench [rounds], VLM's password on standard input.
// The libpq side uses the libpq environment (eval "$(scripts/pg-cluster
// env)"), whose user must be able to write VLM.DBTUNE; the table and the
// server packages must exist. The file goes to a private home folder.
#include <libpq-fe.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_login.h"
#include "dbtune/defaults/builtin_defaults.h"
#include "dbtune/file/param_names.h"
#include "vlm_dbsetup.h"

namespace
{

constexpr int32_t kKeywords = 200;
constexpr const char *kParameters[] = {"F_STORAGE",     "F_INDEX_FID",   "F_INDEX_AREA",
                                       "F_INDEX_LEN",   "B_STORAGE",     "B_INDEX_ROWID",
                                       "B_INDEX_SHAPE", "B_INDEX_USER",  "S_STORAGE",
                                       "UI_TEXT"};

using bench::Clock;
using bench::fail;
using bench::seconds_since;

struct Row {
  std::string keyword, parameter, config;
};

// The built-in rows and the bench keywords' rows, in file order.
std::vector<Row> file_rows()
{
  std::vector<Row> rows;
  for (const auto &keyword : vlmdb::dbtune::default_keywords()) {
    for (const auto &row : keyword.rows)
      rows.push_back({keyword.keyword, row.parameter, row.config_string});
  }
  for (int32_t k = 0; k < kKeywords; ++k) {
    for (const char *parameter : kParameters)
      rows.push_back({"BENCH_" + std::to_string(k), parameter,
                      "PCTFREE " + std::to_string(k % 50) + " INITRANS 4"});
  }
  return rows;
}

std::string file_text(const std::vector<Row> &rows)
{
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i == 0 || rows[i].keyword != rows[i - 1].keyword)
      text += (i ? "END\n\n##" : "##") + rows[i].keyword + "\n";
    const char *quote = S_is_quoted_dbtune_param(rows[i].parameter.c_str()) ? "\"" : "";
    text += rows[i].parameter + "\t" + quote + rows[i].config + quote + "\n";
  }
  return text + "END\n";
}

void pg_command(PGconn *pg, const char *sql)
{
  PGresult *result = PQexec(pg, sql);
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  PQclear(result);
  if (!ok)
    fail(std::string("libpq: ") + sql + ": " + PQerrorMessage(pg));
}

void pg_load(PGconn *pg, const std::vector<Row> &rows)
{
  pg_command(pg, "BEGIN");
  pg_command(pg, "DELETE FROM vlm.dbtune");
  for (const Row &row : rows) {
    const char *values[] = {row.keyword.c_str(), row.parameter.c_str(),
                            row.config.empty() ? nullptr : row.config.c_str()};
    PGresult *result = PQexecPrepared(pg, "insert", 3, values, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    if (!ok)
      fail(std::string("libpq insert: ") + PQerrorMessage(pg));
  }
  pg_command(pg, "COMMIT");
}

// The rows the import left, which the baseline inserts in its turn: the
// file's rows and the empty UI_TEXT rows the import adds.
std::vector<Row> table_rows(PGconn *pg)
{
  PGresult *result = PQexec(pg, "SELECT keyword, parameter_name, config_string FROM vlm.dbtune");
  if (PQresultStatus(result) != PGRES_TUPLES_OK)
    fail(std::string("libpq: ") + PQerrorMessage(pg));
  std::vector<Row> rows;
  for (int i = 0; i < PQntuples(result); ++i)
    rows.push_back({PQgetvalue(result, i, 0), PQgetvalue(result, i, 1), PQgetvalue(result, i, 2)});
  PQclear(result);
  return rows;
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmdbtune-import-bench");
  const int32_t rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  if (rounds < 1)
    fail("usage: vlmdbtune-import-bench [rounds], VLM's password on standard input");
  char home[] = "/tmp/vlmdbtune-import-XXXXXX";
  if (!mkdtemp(home) || mkdir((std::string(home) + "/etc").c_str(), 0700) != 0)
    fail("no private home folder");
  setenv("VLMHOME", home, 1);
  const std::vector<Row> rows = file_rows();
  std::ofstream(std::string(home) + "/etc/dbtune.vlm") << file_text(rows);

  DB_INSTANCE *instance = bench::log_in_from_stdin("VLM");
  PGconn *pg = PQconnectdb("");
  if (PQstatus(pg) != CONNECTION_OK)
    fail(std::string("libpq: ") + PQerrorMessage(pg));
  PGresult *prepared =
      PQprepare(pg, "insert", "INSERT INTO vlm.dbtune VALUES ($1, $2, $3)", 3, nullptr);
  if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
    fail(std::string("libpq prepare: ") + PQerrorMessage(pg));
  PQclear(prepared);

  double import_seconds = 0, pg_seconds = 0;
  for (int32_t round = 0; round < rounds; ++round) {
    const Clock::time_point import_start = Clock::now();
    DB_DBTUNE_ROW failed{};
    if (const int32_t status = DB_instance_import_dbtune(instance, "dbtune.vlm", &failed);
        status != 0) {
      fail("DB_instance_import_dbtune: " + std::to_string(status) + " at " + failed.keyword +
           " " + failed.parameter_name);
    }
    import_seconds += seconds_since(import_start);
    const std::vector<Row> loaded = table_rows(pg);
    if (loaded.size() < rows.size())
      fail("the import left " + std::to_string(loaded.size()) + " rows of " +
           std::to_string(rows.size()));
    const Clock::time_point pg_start = Clock::now();
    pg_load(pg, loaded);
    pg_seconds += seconds_since(pg_start);
  }
  PQfinish(pg);
  DB_instance_close(instance);
  std::filesystem::remove_all(home);
  std::printf("rounds: %d of %zu file rows\n", rounds, rows.size());
  std::printf("libpq INSERT per row (baseline): %.3f s\n", pg_seconds);
  std::printf("DB_instance_import_dbtune:       %.3f s  ratio %.2f (goal 2.0)\n", import_seconds,
              import_seconds / pg_seconds);
  return 0;
}
