// vlmrows-delete-bench: rows of (OBJECTID, A), 30,000 by default, deleted
// two ways in one run on one session: through DB_stream_delete_by_ids in
// lists of 10,000 ids (the stream splits them into statements of 150 ids),
// and, the baseline, the same statements of 150 ids built and run directly
// through the OCI layer. Each way deletes a freshly filled table and
// commits at the end; the run is done twice, alternating, and the best time
// of each way counts. Prints the times and the ratio to the baseline.
//
// Usage: vlmrows-delete-bench USER [rows], the login's password on standard
// input; connects through the libpq environment (eval "$(scripts/pg-cluster
// env)").
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "bench_login.h"
#include "bench_sql.h"
#include "core/db_sda.h"
#include "vlm_dbdeletes.h"
#include "vlm_dbinstance.h"
#include "vlm_dbstream.h"

namespace
{

constexpr int32_t kListSize = 10000;
constexpr int32_t kFillBatch = 1000;

using bench::Clock;
using bench::fail;
using bench::seconds_since;

// Rows 1 to rows, filled through the OCI layer's array insert.
void fill(DB_INSTANCE *instance, int32_t rows)
{
  bench::run_sql(instance, "TRUNCATE TABLE vlm_rows_delete_bench");
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 2;
  std::vector<int32_t> ids(kFillBatch), values(kFillBatch);
  if (db_sda_prepare_stmt(&sda, "INSERT INTO vlm_rows_delete_bench VALUES (:a1, :a2)") != 0 ||
      db_sda_bind_by_name(&sda, ":a1", ids.data(), 4, SQLT_INT, nullptr, nullptr) != 0 ||
      db_sda_bind_by_name(&sda, ":a2", values.data(), 4, SQLT_INT, nullptr, nullptr) != 0) {
    fail("fill binds");
  }
  for (int32_t first = 0; first < rows; first += kFillBatch) {
    const int32_t n = std::min(kFillBatch, rows - first);
    for (int32_t j = 0; j < n; ++j) {
      ids[j] = first + j + 1;
      values[j] = ids[j] % 7;
    }
    if (db_sda_execute_stmt(&sda, n, DB_EXEC_DEFAULT) != 0)
      fail("fill");
  }
  if (db_transaction_commit(instance) != 0)
    fail("fill commit");
  db_sda_free(&sda);
}

void check_empty(DB_INSTANCE *instance, const char *way)
{
  uint32_t count = 1;
  if (db_select_uint32(instance, "SELECT COUNT(*) FROM vlm_rows_delete_bench", &count, nullptr,
                       nullptr) != 0 ||
      count != 0) {
    fail(std::string(way) + ": " + std::to_string(count) + " rows left");
  }
}

double stream_deletes(DB_INSTANCE *instance, const char *user, const std::vector<int32_t> &ids)
{
  DB_STREAM *stream = nullptr;
  if (DB_stream_init(&stream, instance, user, "bench", VL_STREAM_SPEC{}) != 0)
    fail("stream");
  VL_REGINFO registration{};
  std::snprintf(registration.owner, sizeof registration.owner, "%s", user);
  std::snprintf(registration.table_name, sizeof registration.table_name, "VLM_ROWS_DELETE_BENCH");
  std::snprintf(registration.rowid_column, sizeof registration.rowid_column, "OBJECTID");
  registration.flags = 0x3; // row ids kept by the system
  const auto start = Clock::now();
  const int32_t count = static_cast<int32_t>(ids.size());
  for (int32_t first = 0; first < count; first += kListSize) {
    const int32_t n = std::min(kListSize, count - first);
    if (DB_stream_delete_by_ids(stream, &registration, ids.data() + first, n) != 0)
      fail("stream deletes");
  }
  if (db_transaction_commit(instance) != 0)
    fail("stream commit");
  const double seconds = seconds_since(start);
  DB_stream_free(stream);
  std::free(stream);
  return seconds;
}

// The baseline: each statement of 150 ids built and run through the OCI
// layer.
double direct_deletes(DB_INSTANCE *instance, const std::vector<int32_t> &ids)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  const auto start = Clock::now();
  const int32_t count = static_cast<int32_t>(ids.size());
  for (int32_t first = 0; first < count; first += DB_DELETE_BATCH_SIZE) {
    const int32_t n = std::min(DB_DELETE_BATCH_SIZE, count - first);
    std::string sql = "DELETE FROM vlm_rows_delete_bench WHERE OBJECTID IN (";
    for (int32_t j = 0; j < n; ++j)
      sql += std::to_string(ids[static_cast<size_t>(first + j)]) + ",";
    sql.back() = ')';
    if (db_sda_prepare_stmt(&sda, sql.c_str()) != 0 ||
        db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT) != 0) {
      fail("direct deletes");
    }
  }
  if (db_transaction_commit(instance) != 0)
    fail("direct commit");
  const double seconds = seconds_since(start);
  db_sda_free(&sda);
  return seconds;
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmrows-delete-bench");
  if (argc < 2)
    fail("usage: vlmrows-delete-bench USER [rows], the password on standard input");
  const char *user = argv[1];
  const int32_t rows = argc > 2 ? std::atoi(argv[2]) : 30000;
  if (rows < 1)
    fail("the row count must be positive");
  DB_INSTANCE *instance = bench::log_in_from_stdin(user);
  bench::drop_table(instance, "vlm_rows_delete_bench");
  bench::run_sql(instance, "CREATE TABLE vlm_rows_delete_bench (OBJECTID INTEGER, A INTEGER)");
  bench::run_sql(instance,
                 "CREATE INDEX vlm_rows_delete_bench_ix ON vlm_rows_delete_bench (OBJECTID)");

  std::vector<int32_t> ids(static_cast<size_t>(rows));
  std::iota(ids.begin(), ids.end(), 1);
  double baseline = 1e30, stream = 1e30;
  for (int round = 0; round < 2; ++round) {
    fill(instance, rows);
    baseline = std::min(baseline, direct_deletes(instance, ids));
    check_empty(instance, "baseline");
    fill(instance, rows);
    stream = std::min(stream, stream_deletes(instance, user, ids));
    check_empty(instance, "stream");
  }

  std::printf("rows: %d, lists of %d ids, statements of %d ids\n", rows, kListSize,
              DB_DELETE_BATCH_SIZE);
  std::printf("statements through the OCI layer (baseline): %.3f s\n", baseline);
  std::printf("DB_stream_delete_by_ids:                     %.3f s  ratio %.2f\n", stream,
              stream / baseline);
  bench::run_sql(instance, "DROP TABLE vlm_rows_delete_bench");
  DB_instance_close(instance);
  return 0;
}
