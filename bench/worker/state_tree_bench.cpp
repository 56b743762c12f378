/* StateCompressTree (107) of a tree of 10,000 states through the worker's
   operation, against the statements it sent played back bare through libpq
   on the same sessions, in the same run (the ratio's target: within 2).
   For reference it also times the same change of the tables made by
   set-based statements in one transaction. The tree: 100 chains of 10
   closed states under state 0, each chain state editing 10 rows in each of
   3 versioned tables (1,000 states with edits) and carrying 9 empty leaves
   (9,000 states); a version on each chain's top. The compress removes the
   leaves and trims each chain into its top; the set-based side deletes the
   leaves, relabels the chains' rows to their tops and deletes the chains.
   All three end with the same tables, which the bench checks. Runs as the
   administrator VLM through the libpq environment (eval
   "$(scripts/pg-cluster env)") on a database that vlmsetup has set up.
   Usage: vlmworker-state-tree-bench < the administrator's password. */
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <string>

#include "bench_libpq.h"
#include "bench_login.h"
#include "bench_sql.h"
#include "libpq_replay.h"
#include "main/server_connection.h"
#include "schema/registry.h"
#include "streams/versions/states.h"
#include "vlm_dbprocess.h"
#include "vlm_smserver.h"

namespace
{

constexpr int32_t kChains = 100;
constexpr int32_t kChainLength = 10;
constexpr int32_t kLeaves = 9;
constexpr int32_t kRowsPerEdit = 10;
constexpr int32_t kTables = 3;
constexpr int32_t kFirstRegistration = 81;

std::string n(int64_t value)
{
  return std::to_string(value);
}

// Chain c (0-based), position p (1-based): its state id; the leaves are the
// nine ids after it.
std::string chain_state(const std::string &c, const std::string &p)
{
  return "(1 + " + c + " * 100 + (" + p + " - 1) * 10)";
}

std::string table(int32_t t)
{
  return "bench_tree_" + n(t);
}

void make_tree(DB_INSTANCE *db)
{
  for (const char *sql :
       {"UPDATE vlm.versions SET state_id = 0", "DELETE FROM vlm.versions WHERE name LIKE 'TOP_%'",
        "DELETE FROM vlm.mvtables_modified", "DELETE FROM vlm.states WHERE state_id > 0",
        "DELETE FROM vlm.state_lineages WHERE lineage_name > 0",
        "DELETE FROM vlm.table_registry WHERE registration_id BETWEEN 81 AND 83"})
    bench::run_sql(db, sql);
  for (int32_t t = 1; t <= kTables; ++t) {
    const std::string reg = n(kFirstRegistration + t - 1);
    for (const std::string &name : {table(t), "a" + reg, "d" + reg})
      bench::drop_table(db, name);
    bench::run_sql(db, "CREATE TABLE " + table(t) + " (id INTEGER NOT NULL, name VARCHAR2(20))");
    bench::run_sql(db, "CREATE TABLE a" + reg +
                           " (id INTEGER NOT NULL, name VARCHAR2(20), vlm_state_id INTEGER NOT "
                           "NULL)");
    bench::run_sql(db, "CREATE TABLE d" + reg +
                           " (vlm_state_id INTEGER NOT NULL, vlm_deletes_row_id INTEGER NOT NULL, "
                           "deleted_at INTEGER NOT NULL)");
    bench::run_sql(db,
                   "INSERT INTO " + table(t) + " SELECT g, 'base' FROM generate_series(1, 1000) g");
    bench::run_sql(db, "INSERT INTO vlm.table_registry (registration_id, table_name, owner, "
                       "object_flags, registration_date, rowid_column) VALUES (" +
                           reg + ", 'BENCH_TREE_" + n(t) + "', 'VLM', 9, 1000, 'ID')");
    // Each chain state adds ten rows of its own.
    bench::run_sql(db, "INSERT INTO a" + reg + " SELECT " + chain_state("c", "p") + " * 100 + k, " +
                           "'edit', " + chain_state("c", "p") +
                           " FROM generate_series(0, 99) c, generate_series(1, 10) p, " +
                           "generate_series(1, " + n(kRowsPerEdit) + ") k");
    bench::run_sql(db, "INSERT INTO vlm.mvtables_modified (state_id, registration_id) SELECT " +
                           chain_state("c", "p") + ", " + reg +
                           " FROM generate_series(0, 99) c, generate_series(1, 10) p");
  }
  const std::string chains = " FROM generate_series(0, " + n(kChains - 1) +
                             ") c, generate_series(1, " + n(kChainLength) + ") p";
  // Chain states continue their chain's lineage, named by its first state.
  bench::run_sql(db, "INSERT INTO vlm.states (state_id, owner, creation_time, closing_time, "
                     "parent_state_id, lineage_name) SELECT " +
                         chain_state("c", "p") +
                         ", 'VLM', now(), now(), CASE WHEN p = 1 THEN 0 ELSE " +
                         chain_state("c", "p") + " - 10 END, " + chain_state("c", "1") + chains);
  bench::run_sql(db, "INSERT INTO vlm.state_lineages (lineage_name, lineage_id) SELECT " +
                         chain_state("c", "1") + ", 0 FROM generate_series(0, " + n(kChains - 1) +
                         ") c UNION ALL SELECT " + chain_state("c", "1") + ", " +
                         chain_state("c", "p") + chains);
  // Leaves: a lineage each, their chain's path up to their parent.
  const std::string leaves = chains + ", generate_series(1, " + n(kLeaves) + ") k";
  bench::run_sql(db, "INSERT INTO vlm.states (state_id, owner, creation_time, closing_time, "
                     "parent_state_id, lineage_name) SELECT " +
                         chain_state("c", "p") + " + k, 'VLM', now(), now(), " +
                         chain_state("c", "p") + ", " + chain_state("c", "p") + " + k" + leaves);
  bench::run_sql(db, "INSERT INTO vlm.state_lineages (lineage_name, lineage_id) SELECT " +
                         chain_state("c", "p") + " + k, 0" + leaves + " UNION ALL SELECT " +
                         chain_state("c", "p") + " + k, " + chain_state("c", "p") + " + k" +
                         leaves + " UNION ALL SELECT " + chain_state("c", "p") + " + k, " +
                         chain_state("c", "q") + leaves + ", generate_series(1, " +
                         n(kChainLength) + ") q WHERE q <= p");
  // A version on each chain's top keeps it.
  bench::run_sql(db, "INSERT INTO vlm.versions (name, owner, version_id, status, state_id, "
                     "creation_time) SELECT 'TOP_' || c, 'VLM', 1000 + c, 1, " +
                         chain_state("c", n(kChainLength)) + ", now() FROM generate_series(0, " +
                         n(kChains - 1) + ") c");
}

struct WorkerConnection {
  Server_Connection conn{};
  pinfo_record_t process{};
  static int32_t own_process(void *context, void **record)
  {
    *record = &static_cast<WorkerConnection *>(context)->process;
    return 0;
  }
  explicit WorkerConnection(const std::string &password)
  {
    DB_INSTANCE_INIT init{};
    init.server_context = this;
    init.pinfo_find_own = own_process;
    conn.dbms = bench::log_in(nullptr, password, init);
    if (SM_server_open(conn.dbms, "statetree", 0, 1, 0, -1, 0, &conn.sm_server, nullptr) != 0 ||
        registry_create(&conn, &conn.registry) != 0)
      bench::fail("the worker's connection cannot be made");
    conn.vlm_id = static_cast<int32_t>(SM_shared_info(conn.sm_server, SM_INFO_CONNECTION_ID));
    process.vlm_id = conn.vlm_id;
  }
  ~WorkerConnection()
  {
    registry_free(conn.registry);
    SM_server_close(conn.sm_server);
    DB_instance_close(conn.dbms);
  }
};

void run(PGconn *pg, const std::string &sql)
{
  PGresult *result = PQexec(pg, sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  PQclear(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    bench::fail("libpq: " + sql + ": " + PQerrorMessage(pg));
}

std::string value(PGconn *pg, const std::string &sql)
{
  PGresult *result = PQexec(pg, sql.c_str());
  std::string text = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1
                         ? PQgetvalue(result, 0, 0)
                         : "?";
  PQclear(result);
  return text;
}

// The same change of the tables as set-based statements.
double set_based(PGconn *pg)
{
  const auto start = bench::Clock::now();
  run(pg, "BEGIN");
  const std::string top = "(s.lineage_name + " + n((kChainLength - 1) * 10) + ")";
  run(pg, "CREATE TEMP TABLE bench_leaves ON COMMIT DROP AS SELECT state_id FROM vlm.states s "
          "WHERE s.state_id > 0 AND s.lineage_name = s.state_id AND s.state_id % 10 <> 1");
  run(pg, "CREATE TEMP TABLE bench_chain ON COMMIT DROP AS SELECT s.state_id, " + top +
              " AS top FROM vlm.states s WHERE s.state_id > 0 AND s.state_id % 10 = 1 AND "
              "s.state_id <> " +
              top);
  for (int32_t t = 1; t <= kTables; ++t) {
    const std::string reg = n(kFirstRegistration + t - 1);
    run(pg, "DELETE FROM vlm.a" + reg +
                " WHERE vlm_state_id IN (SELECT state_id FROM "
                "bench_leaves)");
    run(pg, "UPDATE vlm.a" + reg +
                " a SET vlm_state_id = c.top FROM bench_chain c WHERE "
                "a.vlm_state_id = c.state_id");
  }
  run(pg, "DELETE FROM vlm.mvtables_modified WHERE state_id IN (SELECT state_id FROM "
          "bench_chain UNION ALL SELECT state_id FROM bench_leaves)");
  run(pg, "INSERT INTO vlm.mvtables_modified (state_id, registration_id) SELECT DISTINCT c.top, "
          "r.registration_id FROM bench_chain c, vlm.table_registry r WHERE r.registration_id "
          "BETWEEN 81 AND 83 AND NOT EXISTS (SELECT 1 FROM vlm.mvtables_modified m WHERE "
          "m.state_id = c.top AND m.registration_id = r.registration_id)");
  run(pg, "DELETE FROM vlm.states WHERE state_id IN (SELECT state_id FROM bench_chain UNION ALL "
          "SELECT state_id FROM bench_leaves)");
  run(pg, "DELETE FROM vlm.state_lineages WHERE lineage_id IN (SELECT state_id FROM bench_chain "
          "UNION ALL SELECT state_id FROM bench_leaves)");
  run(pg, "DELETE FROM vlm.state_lineages l WHERE NOT EXISTS (SELECT 1 FROM vlm.states s WHERE "
          "s.lineage_name = l.lineage_name)");
  run(pg, "UPDATE vlm.states SET parent_state_id = 0 WHERE state_id > 0");
  run(pg, "COMMIT");
  return bench::seconds_since(start);
}

// What both sides must leave: the tops alone, each holding its chain's
// rows in every table.
std::string outcome(PGconn *pg)
{
  std::string text = value(pg, "SELECT count(*) FROM vlm.states");
  for (int32_t t = 1; t <= kTables; ++t) {
    const std::string reg = n(kFirstRegistration + t - 1);
    text +=
        " " + value(pg, "SELECT count(*) || '/' || count(DISTINCT vlm_state_id) FROM vlm.a" + reg);
  }
  return text;
}

} // namespace

int main()
{
  bench::set_program("vlmworker-state-tree-bench");
  std::string password = bench::read_password("the administrator's");
  PGconn *pg = bench::libpq_in_schema_of("VLM");
  double worker = 0, replayed = 0, plain = 0;
  std::string worker_outcome, replay_outcome, plain_outcome;
  bench::LibpqReplay replay;
  {
    WorkerConnection connection(password);
    make_tree(connection.conn.dbms);
    bench::libpq_record_start();
    auto start = bench::Clock::now();
    const VL_ERROR_CODE status = state_compress_tree(&connection.conn);
    worker = bench::seconds_since(start);
    bench::libpq_record_stop();
    if (status != 0)
      bench::fail("the compress failed (" + n(status) + ")");
    worker_outcome = outcome(pg);
    make_tree(connection.conn.dbms);
    start = bench::Clock::now();
    replay = bench::libpq_replay();
    replayed = bench::seconds_since(start);
    replay_outcome = outcome(pg);
    make_tree(connection.conn.dbms);
  }
  bench::wipe(password);
  plain = set_based(pg);
  plain_outcome = outcome(pg);
  PQfinish(pg);
  std::printf("libpq calls played back %d, errors answered %d%s%s", replay.calls, replay.errors,
              replay.errors ? ", the first: " : "", replay.first_error.c_str());
  if (!replay.errors)
    std::printf("\n");
  if (worker_outcome != replay_outcome)
    bench::fail("the playback differs: " + worker_outcome + " against " + replay_outcome);
  if (worker_outcome != plain_outcome)
    bench::fail("the two sides differ: " + worker_outcome + " against " + plain_outcome);
  std::printf("states %d (with edits %d in %d tables): %s\n",
              kChains * kChainLength * (kLeaves + 1), kChains * kChainLength, kTables,
              worker_outcome.c_str());
  std::printf("worker compress     %.3f s\nlibpq playback      %.3f s\nlibpq set-based     "
              "%.3f s\nratio %.2f (target 2; against the set-based change %.1f)\n",
              worker, replayed, plain, worker / replayed, worker / plain);
  return 0;
}
