// vlmimvread-bench: a versioned table of 100,000 base rows (by default)
// whose deletes table holds as many rows, half of them deleted in a lineage
// of 100 states, read through the view of the last state of that lineage
// (the view's rows counted through the DBMS layer) against the same
// anti-join written directly for PostgreSQL with NOT EXISTS and read
// through libpq. The best of three runs counts. Prints the times and the
// ratio (target: within 1.5).
//
// Usage: vlmimvread-bench USER [rows], the login's password on standard
// input; connects through the libpq environment
// (eval "$(scripts/pg-cluster env)"). The login makes the 100 states.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench_libpq.h"
#include "bench_login.h"
#include "bench_sql.h"
#include "core/instance.h"
#include "core/package_call.h"
#include "versions/state_scans/lineage_source.h"
#include "vlm_dbversions.h"

namespace
{

constexpr int32_t kRuns = 3;
constexpr int32_t kStates = 100;
constexpr int32_t kRegistration = 92;

using bench::Clock;
using bench::fail;
using bench::seconds_since;

// A chain of closed states under the base state; their ids in order.
std::vector<int32_t> make_lineage(DB_INSTANCE *instance)
{
  std::vector<int32_t> path{0};
  for (int32_t i = 0; i < kStates; ++i) {
    VL_STATEINFO state{};
    state.closing_time = 1;
    state.lineage_length = static_cast<int32_t>(path.size());
    if (db_make_lineage_buffer(path.data(), state.lineage_length, &state.lineage) != 0)
      fail("no lineage buffer");
    int32_t id = 0, name = 0;
    time_t created = 0;
    const int32_t status = DB_sp_states_def_insert(instance, &state, &id, &name, &created);
    std::free(state.lineage);
    if (status != 0)
      fail("state insert failed: " + std::string(instance->error.err_msg2));
    path.push_back(id);
  }
  return path;
}

void make_tables(DB_INSTANCE *instance, const std::vector<int32_t> &lineage, int32_t rows)
{
  for (const char *sql : {"DROP VIEW vlm_imv_bench_mv", "DROP SEQUENCE r92"})
    db_execute_ddlsql(instance, sql, 0, DB_EXEC_COMMIT);
  for (const char *table : {"vlm_imv_bench", "a92", "d92"})
    bench::drop_table(instance, table);
  const std::string last = std::to_string(lineage.back());
  const std::string first = std::to_string(lineage[1]);
  const std::string n = std::to_string(rows);
  for (const std::string &sql :
       {std::string("CREATE TABLE vlm_imv_bench (objectid INTEGER NOT NULL, name VARCHAR2(32))"),
        std::string("CREATE TABLE a92 (objectid INTEGER NOT NULL, name VARCHAR2(32), "
                    "vlm_state_id INTEGER NOT NULL)"),
        std::string("CREATE TABLE d92 (deleted_at INTEGER NOT NULL, vlm_deletes_row_id "
                    "INTEGER NOT NULL, vlm_state_id INTEGER NOT NULL)"),
        "INSERT INTO vlm_imv_bench SELECT g, 'row ' || g FROM generate_series(1, " + n + ") g",
        // Every other base row deleted in one of the lineage's states, the
        // rest by a state outside it.
        "INSERT INTO d92 SELECT CASE WHEN MOD(g, 2) = 0 THEN " + first + " + MOD(g, " +
            std::to_string(kStates) + ") ELSE -1 END, g, 0 FROM generate_series(1, " + n + ") g",
        "INSERT INTO a92 SELECT g, 'added ' || g, " + last + " FROM generate_series(" +
            std::to_string(rows + 1) + ", " + std::to_string(rows + 1000) + ") g",
        std::string("CREATE INDEX d92_idx1 ON d92 (vlm_state_id, vlm_deletes_row_id)"),
        std::string("CREATE INDEX a92_rowid_ix1 ON a92 (objectid)")}) {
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
  std::strcpy(registration.table_name, "VLM_IMV_BENCH");
  std::strcpy(registration.rowid_column, "OBJECTID");
  std::strcpy(registration.imv_view_name, "VLM_IMV_BENCH_MV");
  registration.flags = VL_REG_ROWID_USER | VL_REG_MULTIVERSION;
  return registration;
}

void set_current_state(DB_INSTANCE *instance, int32_t state)
{
  const DB_PACKAGE_BIND input = db_package_integer(":state_id", &state);
  if (db_package_call(instance,
                      "BEGIN /* Velmor plsql */ vlm.version_util.set_current_state (:state_id); "
                      ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN "
                      ":sql_code := SQLCODE; :error_string := SQLERRM; END;",
                      &input, 1, "bench state") != 0) {
    fail("set_current_state failed");
  }
}

double through_view(DB_INSTANCE *instance, uint32_t *count)
{
  const Clock::time_point start = Clock::now();
  if (db_select_uint32(instance, "SELECT count(*) FROM vlm_imv_bench_mv", count, nullptr,
                       nullptr) != 0) {
    fail("the view read failed: " + std::string(instance->error.err_msg1));
  }
  return seconds_since(start);
}

double direct(PGconn *pg, const std::vector<int32_t> &lineage, uint32_t *count)
{
  std::string states;
  for (int32_t id : lineage)
    states += (states.empty() ? "" : ",") + std::to_string(id);
  const std::string sql =
      "SELECT count(*) FROM (SELECT b.objectid FROM vlm_imv_bench b WHERE NOT EXISTS (SELECT 1 "
      "FROM d92 d WHERE d.vlm_state_id = 0 AND d.vlm_deletes_row_id = b.objectid AND "
      "d.deleted_at IN (" +
      states +
      ")) UNION ALL SELECT a.objectid FROM a92 a WHERE "
      "a.vlm_state_id IN (" +
      states +
      ") AND NOT EXISTS (SELECT 1 FROM d92 d WHERE "
      "d.vlm_state_id = a.vlm_state_id AND d.vlm_deletes_row_id = a.objectid AND d.deleted_at "
      "IN (" +
      states + "))) v";
  const Clock::time_point start = Clock::now();
  PGresult *result = PQexec(pg, sql.c_str());
  const double seconds = seconds_since(start);
  if (PQresultStatus(result) != PGRES_TUPLES_OK)
    fail("the direct read failed: " + std::string(PQresultErrorMessage(result)));
  *count = static_cast<uint32_t>(std::strtoul(PQgetvalue(result, 0, 0), nullptr, 10));
  PQclear(result);
  return seconds;
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmimvread-bench");
  if (argc < 2 || argc > 3)
    fail("usage: vlmimvread-bench USER [rows]");
  const char *user = argv[1];
  const int32_t rows = argc == 3 ? std::atoi(argv[2]) : 100000;
  if (rows < 2)
    fail("rows must be at least 2");
  DB_INSTANCE *instance = bench::log_in_from_stdin(user);
  PGconn *pg = bench::libpq_in_schema_of(user);
  const std::vector<int32_t> lineage = make_lineage(instance);
  make_tables(instance, lineage, rows);
  const VL_REGINFO registration = registration_of(instance);
  if (DB_registered_table_create_imv_view(instance, &registration) != 0)
    fail("the view was not made: " + std::string(instance->error.err_msg1));
  set_current_state(instance, lineage.back());
  double view_seconds = 1e30, direct_seconds = 1e30;
  uint32_t view_rows = 0, direct_rows = 0;
  for (int32_t i = 0; i < kRuns; ++i) {
    view_seconds = std::min(view_seconds, through_view(instance, &view_rows));
    direct_seconds = std::min(direct_seconds, direct(pg, lineage, &direct_rows));
  }
  if (view_rows != direct_rows)
    fail("the view read " + std::to_string(view_rows) + " rows, the direct read " +
         std::to_string(direct_rows));
  std::printf("base rows: %d, deletes rows: %d, lineage: %d states, rows seen: %u\n", rows, rows,
              kStates, view_rows);
  std::printf("direct NOT EXISTS (baseline): %.3f s\n", direct_seconds);
  std::printf("through the view:             %.3f s  ratio %.2f (target 1.5)\n", view_seconds,
              view_seconds / direct_seconds);
  DB_registered_table_delete_imv_view(instance, &registration);
  for (const char *table : {"vlm_imv_bench", "a92", "d92"})
    bench::drop_table(instance, table);
  PQfinish(pg);
  DB_instance_close(instance);
  return 0;
}
