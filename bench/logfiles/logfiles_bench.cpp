// vlmlogfiles-bench: two standalone log files of 1,000,000 ids each by
// default (the second's ids shifted by half the count), added in calls of
// 10,000 through DB_log_add_id_list, then the first counted and both
// combined by union into a third. Baselines in the same run on the same
// session: the same ids written into id tables of the log file's shape
// (the id column and its index) by the OCI layer's array insert of 100 rows an execution (each committed, as a log file's
// batches are), COUNT(DISTINCT) on the first, and the union's own
// INSERT ... SELECT block run directly on those tables. Both ways take
// turns (a call of ids each; the unions twice, each way first once), so
// that the load of the machine and the server's checkpoints fall on both.
// Prints the times and the ratios to the baselines.
//
// Usage: vlmlogfiles-bench USER [ids], the login's password on standard
// input; connects through the libpq environment (eval "$(scripts/pg-cluster
// env)").
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_login.h"
#include "core/instance.h"
#include "core/instance/logfile_descriptor.h"
#include "logfiles/set_operations.h"
#include "vlm_dbinstance.h"
#include "vlm_dblog.h"

namespace
{

constexpr int32_t kCallSize = 10000;
constexpr int32_t kBatchSize = 100;
constexpr int32_t kRegistration = 1;
constexpr int32_t kConnectionId = 5501;
constexpr int32_t kStandaloneTables = 8;
const char *const kTable = "LOGBENCH_ROWS";
const char *const kLogNames[3] = {"LOGBENCH_A", "LOGBENCH_B", "LOGBENCH_UNION"};
const char *const kPlainTables[3] = {"vlm_logbench_a", "vlm_logbench_b", "vlm_logbench_union"};

using bench::Clock;
using bench::fail;
using bench::seconds_since;

// The registration the log files target: the login's table with a row-id
// column (the table itself is never read).
int32_t find_registration(void *context, const char *, VL_REGINFO *registration)
{
  const auto *instance = static_cast<const DB_INSTANCE *>(context);
  *registration = VL_REGINFO{};
  registration->reg_id = kRegistration;
  std::snprintf(registration->owner, sizeof registration->owner, "%.*s",
                static_cast<int>(sizeof registration->owner - 1), instance->user_name);
  std::snprintf(registration->table_name, sizeof registration->table_name, "%s", kTable);
  std::snprintf(registration->rowid_column, sizeof registration->rowid_column, "OBJECTID");
  return 0;
}

// Ids of log file `which` (0 or 1): 1..n, or n/2+1..n/2+n.
std::vector<int32_t> ids_of(int32_t which, int32_t n)
{
  std::vector<int32_t> ids(static_cast<size_t>(n));
  const int32_t first = 1 + which * (n / 2);
  for (int32_t i = 0; i < n; ++i)
    ids[static_cast<size_t>(i)] = first + i;
  return ids;
}

// The bench's log files, and the standalone id tables of its connection id
// an earlier run may have left for reuse.
void drop_log_files(DB_INSTANCE *instance)
{
  for (const char *name : kLogNames) {
    if (DB_log_delete(instance, name) != 0)
      fail(std::string("cannot delete log file ") + name);
  }
  for (int32_t serial = 1; serial <= kStandaloneTables; ++serial) {
    const std::string drop =
        "DROP TABLE vlm_logdata" + std::to_string(kConnectionId) + "_" + std::to_string(serial);
    db_execute_ddlsql(instance, drop.c_str(), 0, DB_EXEC_COMMIT);
  }
}

// Times of the same work done both ways.
struct Times {
  double plain = 0;
  double log = 0;
};

// A log file written through DB_log_add_id_list; every step's time is
// added to `seconds`.
class LogWriter
{
public:
  LogWriter(DB_INSTANCE *instance, const char *name, double &seconds)
      : instance_(instance), seconds_(seconds)
  {
    VL_LOGINFO loginfo{};
    std::snprintf(loginfo.logfile_name, sizeof loginfo.logfile_name, "%s", name);
    std::snprintf(loginfo.table_name, sizeof loginfo.table_name, "%s", kTable);
    loginfo.flags = DB_LOG_TABLE_TARGET;
    const auto start = Clock::now();
    if (DB_log_open(instance, &loginfo, DB_LOG_OPEN_NEW, &descriptor_) != 0)
      fail(std::string("cannot create log file ") + name + ": " + instance->error.err_msg1);
    seconds_ += seconds_since(start);
    if (!(loginfo.flags & DB_LOG_STANDALONE_TABLE))
      fail(std::string(name) + " did not get a standalone id table");
  }
  void add(const int32_t *ids, int32_t count)
  {
    const auto start = Clock::now();
    if (DB_log_add_id_list(instance_, descriptor_, ids, count) != 0)
      fail(std::string("adds: ") + instance_->error.err_msg1);
    seconds_ += seconds_since(start);
  }
  void close()
  {
    const auto start = Clock::now();
    if (DB_log_close(instance_, descriptor_) != 0)
      fail("close");
    seconds_ += seconds_since(start);
  }

private:
  DB_INSTANCE *instance_;
  double &seconds_;
  VL_LOG descriptor_ = 0;
};

// A table of the shape of a standalone log file's id table: the id column
// and its index, so both ways write into alike tables.
bool create_id_table(DB_INSTANCE *instance, const char *table)
{
  const std::string name(table);
  return db_execute_ddlsql(instance, ("CREATE TABLE " + name + " (vlm_row_id INTEGER NOT NULL)").c_str(),
                           0, DB_EXEC_COMMIT) == 0 &&
         db_execute_ddlsql(instance, ("CREATE INDEX " + name + "_ix ON " + name + " (vlm_row_id)").c_str(),
                           0, DB_EXEC_COMMIT) == 0;
}

// An id table written by the OCI layer's array insert of 100 ids an
// execution, each committed (as a log file commits each batch); every
// step's time is added to `seconds`.
class PlainWriter
{
public:
  PlainWriter(DB_INSTANCE *instance, const char *table, double &seconds) : seconds_(seconds)
  {
    db_execute_ddlsql(instance, (std::string("DROP TABLE ") + table).c_str(), 0, DB_EXEC_COMMIT);
    const auto start = Clock::now();
    if (!create_id_table(instance, table))
      fail(std::string("cannot create ") + table);
    db_sda_init(instance, &sda_);
    sda_.binds_requested = 1;
    const std::string insert = std::string("INSERT INTO ") + table + " (vlm_row_id) VALUES (:id)";
    if (db_sda_prepare_stmt(&sda_, insert.c_str()) != 0 ||
        db_sda_bind_by_name(&sda_, ":id", batch_.data(), 4, SQLT_INT, nullptr, nullptr) != 0) {
      fail("baseline binds");
    }
    seconds_ += seconds_since(start);
  }
  ~PlainWriter()
  {
    db_sda_free(&sda_);
  }
  PlainWriter(const PlainWriter &) = delete;
  PlainWriter &operator=(const PlainWriter &) = delete;

  void add(const int32_t *ids, int32_t n)
  {
    const auto start = Clock::now();
    for (int32_t first = 0; first < n; first += kBatchSize) {
      const int32_t count = n - first < kBatchSize ? n - first : kBatchSize;
      for (int32_t j = 0; j < count; ++j)
        batch_[static_cast<size_t>(j)] = ids[first + j];
      if (db_sda_execute_stmt(&sda_, count, DB_EXEC_COMMIT) != 0)
        fail("baseline execution");
    }
    seconds_ += seconds_since(start);
  }

private:
  double &seconds_;
  DB_SDA sda_;
  std::vector<int32_t> batch_ = std::vector<int32_t>(kBatchSize);
};

// The ids written both ways, a call of 10,000 at a time each in turn, so
// that both meet the same load on the machine and the server.
void adds(DB_INSTANCE *instance, const std::vector<int32_t> &ids, const char *log_name,
          const char *table, Times &times)
{
  PlainWriter plain(instance, table, times.plain);
  LogWriter log(instance, log_name, times.log);
  const int32_t n = static_cast<int32_t>(ids.size());
  for (int32_t first = 0; first < n; first += kCallSize) {
    const int32_t count = n - first < kCallSize ? n - first : kCallSize;
    plain.add(ids.data() + first, count);
    log.add(ids.data() + first, count);
  }
  log.close();
}

int32_t log_count(DB_INSTANCE *instance, const char *name)
{
  VL_LOGINFO loginfo{};
  int32_t count = -1;
  if (DB_log_get_by_name(instance, name, &loginfo) != 0 ||
      DB_log_count(instance, &loginfo, &count) != 0) {
    fail(std::string("count of ") + name);
  }
  return count;
}

uint32_t plain_count(DB_INSTANCE *instance, const char *table)
{
  uint32_t count = 0;
  const std::string sql = std::string("SELECT COUNT(DISTINCT vlm_row_id) FROM ") + table;
  if (db_select_uint32(instance, sql.c_str(), &count, nullptr, nullptr) != 0)
    fail(std::string("count of ") + table);
  return count;
}

template <typename F> double timed(F &&run)
{
  const auto start = Clock::now();
  run();
  return seconds_since(start);
}

// The union's INSERT ... SELECT run directly on the plain tables, the
// result table's creation included.
double plain_union(DB_INSTANCE *instance)
{
  const char *const result = kPlainTables[2];
  db_execute_ddlsql(instance, (std::string("DROP TABLE ") + result).c_str(), 0, DB_EXEC_COMMIT);
  const std::string statement = db_log_combine_statement(
      DB_LOG_UNION, {result, false, 0}, {kPlainTables[0], false, 0}, {kPlainTables[1], false, 0});
  return timed([&] {
    if (!create_id_table(instance, result) ||
        db_execute_ddlsql(instance, statement.c_str(), 0, DB_EXEC_COMMIT) != 0) {
      fail("baseline union");
    }
  });
}

// The union of the two log files into a new one, after the earlier result
// is deleted (its id table is then the connection's to reuse).
double log_union(DB_INSTANCE *instance, int32_t expected)
{
  if (DB_log_delete(instance, kLogNames[2]) != 0)
    fail("cannot delete the earlier union");
  int32_t united = 0;
  const double seconds = timed([&] {
    if (DB_log_combine(instance, kLogNames[0], kLogNames[1], kLogNames[2], DB_LOG_UNION, &united) !=
        0) {
      fail(std::string("union: ") + instance->error.err_msg1);
    }
  });
  if (united != expected)
    fail("the log file union does not hold the ids of both");
  return seconds;
}

// Two unions each way, in turns (baseline first, then the log file first).
Times unions(DB_INSTANCE *instance, int32_t expected)
{
  Times times;
  for (int round = 0; round < 2; ++round) {
    if (round == 0)
      times.plain += plain_union(instance);
    times.log += log_union(instance, expected);
    if (round == 1)
      times.plain += plain_union(instance);
    if (plain_count(instance, kPlainTables[2]) != static_cast<uint32_t>(expected))
      fail("the plain union does not hold the ids of both");
  }
  return times;
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmlogfiles-bench");
  if (argc < 2)
    fail("usage: vlmlogfiles-bench USER [ids], the password on standard input");
  const char *user = argv[1];
  const int32_t n = argc > 2 ? std::atoi(argv[2]) : 1000000;
  if (n < 2)
    fail("the id count must be 2 or more");
  DB_INSTANCE_INIT init{};
  init.registration_find_by_name = find_registration;
  DB_INSTANCE *instance = bench::log_in_from_stdin(user, init);
  instance->init.server_context = instance;
  instance->logfiles.enabled = 1;
  instance->logfiles.session_tag = 55;
  instance->connection_id = kConnectionId;
  instance->logfiles.max_standalone_tables = kStandaloneTables;
  instance->logfiles.session_tables_allowed = 0;
  if (const int32_t status = DB_log_system_tables_create(instance); status != 0)
    fail("cannot create the log file catalogue: " + std::to_string(status) + " " +
         instance->error.err_msg1 + " " + instance->error.err_msg2);
  drop_log_files(instance);

  const std::vector<int32_t> ids[2] = {ids_of(0, n), ids_of(1, n)};
  Times added;
  adds(instance, ids[0], kLogNames[0], kPlainTables[0], added);
  adds(instance, ids[1], kLogNames[1], kPlainTables[1], added);

  uint32_t plain = 0;
  int32_t counted = 0;
  Times counting;
  counting.plain = timed([&] { plain = plain_count(instance, kPlainTables[0]); });
  counting.log = timed([&] { counted = log_count(instance, kLogNames[0]); });
  if (counted != n || plain != static_cast<uint32_t>(n))
    fail("counts differ from the ids added");

  const Times united = unions(instance, n + n / 2);

  std::printf("ids: %d per log file, in calls of %d (both ways in turns)\n", n, kCallSize);
  std::printf("OCI array insert, 100 a run (baseline): %.3f s\n", added.plain);
  std::printf("log file adds:                          %.3f s  ratio %.2f (target 1.3)\n",
              added.log, added.log / added.plain);
  std::printf("COUNT(DISTINCT) (baseline):             %.3f s\n", counting.plain);
  std::printf("log file count:                         %.3f s  ratio %.2f\n", counting.log,
              counting.log / counting.plain);
  std::printf("2 unions INSERT ... SELECT (baseline):  %.3f s\n", united.plain);
  std::printf("2 log file unions:                      %.3f s  ratio %.2f (target 1.2)\n",
              united.log, united.log / united.plain);

  drop_log_files(instance);
  for (const char *table : kPlainTables)
    db_execute_ddlsql(instance, (std::string("DROP TABLE ") + table).c_str(), 0, DB_EXEC_COMMIT);
  DB_instance_close(instance);
  return 0;
}
