// vlmcompress-bench: a versioned table of 100,000 base rows (by default)
// edited 10,000 times along a chain of 100 states (in each state 50 rows
// updated and 50 inserted), folded into the base table through the DBMS
// layer (DB_registered_table_make_state_base) against the same set-based
// statements (DELETE, INSERT ... SELECT, UPDATE) sent directly through
// libpq in one transaction. The tables are made afresh before every run;
// the best of three runs counts. Prints the times and the ratio (target:
// within 2).
//
// Usage: vlmcompress-bench USER [rows], the login's password on standard
// input; connects through the libpq environment
// (eval "$(scripts/pg-cluster env)").
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_libpq.h"
#include "bench_login.h"
#include "bench_sql.h"
#include "core/instance.h"
#include "vlm_dbversions.h"

namespace
{

constexpr int32_t kRuns = 3;
constexpr int32_t kStates = 100;
constexpr int32_t kEditsPerState = 100; // half updates, half inserts
constexpr int32_t kRegistration = 93;

using bench::Clock;
using bench::fail;
using bench::seconds_since;

std::string states_up_to(int32_t last)
{
  std::string text = "0";
  for (int32_t id = 1; id <= last; ++id)
    text += "," + std::to_string(id);
  return text;
}

// Base rows 1..rows; state s updates 50 base rows and inserts 50 rows.
void make_tables(DB_INSTANCE *instance, int32_t rows)
{
  for (const char *table : {"vlm_compress_bench", "a93", "d93"})
    bench::drop_table(instance, table);
  const std::string n = std::to_string(rows);
  const std::string half = std::to_string(kEditsPerState / 2);
  const std::string edits = "(SELECT s, k FROM generate_series(1, " + std::to_string(kStates) +
                            ") s, generate_series(1, " + half + ") k) e";
  for (const std::string &sql :
       {std::string("CREATE TABLE vlm_compress_bench (objectid INTEGER NOT NULL, name "
                    "VARCHAR2(32))"),
        std::string("CREATE TABLE a93 (objectid INTEGER NOT NULL, name VARCHAR2(32), "
                    "vlm_state_id INTEGER NOT NULL)"),
        std::string("CREATE TABLE d93 (vlm_state_id INTEGER NOT NULL, vlm_deletes_row_id "
                    "INTEGER NOT NULL, deleted_at INTEGER NOT NULL)"),
        "INSERT INTO vlm_compress_bench SELECT g, 'row ' || g FROM generate_series(1, " + n + ") g",
        "INSERT INTO a93 SELECT (s - 1) * " + half + " + k, 'updated', s FROM " + edits,
        "INSERT INTO d93 SELECT 0, (s - 1) * " + half + " + k, s FROM " + edits,
        "INSERT INTO a93 SELECT " + n + " + (s - 1) * " + half + " + k, 'inserted', s FROM " +
            edits,
        std::string("CREATE INDEX d93_idx1 ON d93 (vlm_state_id, vlm_deletes_row_id)"),
        std::string("CREATE INDEX a93_rowid_ix1 ON a93 (objectid)"),
        std::string("CREATE INDEX vlm_compress_bench_ix1 ON vlm_compress_bench (objectid)")}) {
    bench::run_sql(instance, sql);
  }
}

VL_REGINFO registration_of(DB_INSTANCE *instance)
{
  VL_REGINFO registration{};
  registration.reg_id = kRegistration;
  if (std::snprintf(registration.owner, sizeof registration.owner, "%s", instance->user_name) >=
      static_cast<int>(sizeof registration.owner)) {
    std::fprintf(stderr, "The user name %s is too long for an owner.\n", instance->user_name);
    std::exit(2);
  }
  std::strcpy(registration.table_name, "VLM_COMPRESS_BENCH");
  std::strcpy(registration.rowid_column, "OBJECTID");
  registration.flags = VL_REG_ROWID_USER | VL_REG_MULTIVERSION;
  return registration;
}

double through_layer(DB_INSTANCE *instance, const VL_REGINFO &registration)
{
  const std::string lineage = states_up_to(kStates), folded = states_up_to(kStates - 1);
  const Clock::time_point start = Clock::now();
  if (DB_registered_table_make_state_base(instance, &registration, kStates, 0, lineage.c_str(),
                                          folded.c_str()) != 0) {
    fail("the fold failed: " + std::string(instance->error.err_msg1));
  }
  return seconds_since(start);
}

double direct(PGconn *pg)
{
  const std::string g = states_up_to(kStates), f = states_up_to(kStates - 1);
  const std::string high = std::to_string(kStates);
  const std::string sql =
      "BEGIN; DELETE FROM vlm_compress_bench WHERE objectid IN (SELECT DISTINCT "
      "vlm_deletes_row_id FROM d93 WHERE deleted_at IN (" +
      g +
      ")); INSERT INTO vlm_compress_bench SELECT a.objectid, a.name FROM a93 a WHERE "
      "a.vlm_state_id IN (" +
      g +
      ") AND NOT EXISTS (SELECT 1 FROM d93 d WHERE d.vlm_deletes_row_id = a.objectid AND "
      "d.vlm_state_id = a.vlm_state_id AND d.deleted_at IN (" +
      g + ")); DELETE FROM a93 WHERE vlm_state_id IN (" + f + ") OR vlm_state_id = " + high +
      "; DELETE FROM d93 WHERE deleted_at IN (" + f + ") OR deleted_at = " + high +
      "; UPDATE d93 SET vlm_state_id = 0 WHERE vlm_state_id IN (" + g + "); COMMIT;";
  const Clock::time_point start = Clock::now();
  PGresult *result = PQexec(pg, sql.c_str());
  const double seconds = seconds_since(start);
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    fail("the direct fold failed: " + std::string(PQresultErrorMessage(result)));
  PQclear(result);
  return seconds;
}

uint32_t base_rows(DB_INSTANCE *instance)
{
  uint32_t count = 0;
  if (db_select_uint32(instance, "SELECT count(*) FROM vlm_compress_bench", &count, nullptr,
                       nullptr) != 0) {
    fail("the count failed");
  }
  return count;
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmcompress-bench");
  if (argc < 2 || argc > 3)
    fail("usage: vlmcompress-bench USER [rows]");
  const char *user = argv[1];
  const int32_t rows = argc == 3 ? std::atoi(argv[2]) : 100000;
  if (rows < kStates * kEditsPerState / 2)
    fail("rows must be at least " + std::to_string(kStates * kEditsPerState / 2));
  DB_INSTANCE *instance = bench::log_in_from_stdin(user);
  PGconn *pg = bench::libpq_in_schema_of(user);
  const VL_REGINFO registration = registration_of(instance);
  double layer_seconds = 1e30, direct_seconds = 1e30;
  uint32_t layer_rows = 0, direct_rows = 0;
  for (int32_t i = 0; i < kRuns; ++i) {
    make_tables(instance, rows);
    layer_seconds = std::min(layer_seconds, through_layer(instance, registration));
    layer_rows = base_rows(instance);
    make_tables(instance, rows);
    direct_seconds = std::min(direct_seconds, direct(pg));
    direct_rows = base_rows(instance);
  }
  if (layer_rows != direct_rows)
    fail("the fold left " + std::to_string(layer_rows) + " base rows, the direct statements " +
         std::to_string(direct_rows));
  std::printf("base rows: %d, states: %d, edits: %d, base rows after: %u\n", rows, kStates,
              kStates * kEditsPerState, layer_rows);
  std::printf("direct statements (baseline): %.3f s\n", direct_seconds);
  std::printf("through the DBMS layer:       %.3f s  ratio %.2f (target 2)\n", layer_seconds,
              layer_seconds / direct_seconds);
  for (const char *table : {"vlm_compress_bench", "a93", "d93"})
    bench::drop_table(instance, table);
  PQfinish(pg);
  DB_instance_close(instance);
  return 0;
}
