// vlmstaterows-bench: an update and a delete of 10,000 rows (by default)
// under a version state against the plain update and delete of the same
// rows. Each way starts from the same rows: the versioned way updates or
// deletes, in state 2 of the lineage 0, 1, 2, the base rows of a registered
// table by a where clause (an update copies each row into the adds table
// with its new value and writes a deletes-table row, a delete writes a
// deletes-table row); the baseline updates or deletes the rows of a plain
// table by the same clause through the stream's plain update or delete.
// Every run is rolled back; the best of three runs counts. Prints the times
// and the ratios to the baselines (target: within 3 for both). The state's lineage is read through
// VLM.STATE_LINEAGES: with no rows there for lineage 1 the state sees the same base rows, so the
// work is alike.
//
// Usage: vlmstaterows-bench USER [rows], the login's password on standard
// input; connects through the libpq environment
// (eval "$(scripts/pg-cluster env)").
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_login.h"
#include "bench_sql.h"
#include "core/instance.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "vlm_dbdeletes.h"
#include "vlm_dbinstance.h"
#include "vlm_dbstate_deletes.h"
#include "vlm_dbstate_updates.h"
#include "vlm_dbstream.h"
#include "vlm_dbupdates.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kRuns = 3;
constexpr int32_t kRegistration = 91;

using bench::Clock;
using bench::fail;
using bench::seconds_since;

// The plain table, the versioned table with its adds and deletes tables,
// and the same rows in both.
void make_tables(DB_INSTANCE *instance, int32_t rows)
{
  for (const char *table : {"vlm_srb_plain", "vlm_srb_versioned", "a91", "d91"})
    bench::drop_table(instance, table);
  const std::string columns = "objectid INTEGER, name VARCHAR2(32), value FLOAT";
  const std::string fill =
      " SELECT g, 'row ' || g, g * 0.5 FROM generate_series(1, " + std::to_string(rows) + ") g";
  for (const std::string &sql :
       {"CREATE TABLE vlm_srb_plain (" + columns + ")",
        "CREATE TABLE vlm_srb_versioned (" + columns + ")",
        "CREATE TABLE a91 (" + columns + ", vlm_state_id INTEGER)",
        std::string("CREATE TABLE d91 (vlm_state_id INTEGER, vlm_deletes_row_id INTEGER, "
                    "deleted_at INTEGER)"),
        "INSERT INTO vlm_srb_plain" + fill, "INSERT INTO vlm_srb_versioned" + fill}) {
    bench::run_sql(instance, sql);
  }
}

DB_STREAM *new_stream(DB_INSTANCE *instance, const char *user)
{
  // The worker's defaults: 100-row arrays in 50,000 bytes of attributes.
  VL_STREAM_SPEC spec{};
  spec.max_array_size = 100;
  spec.attribute_bytes = 50000;
  DB_STREAM *stream = nullptr;
  if (DB_stream_init(&stream, instance, user, "bench", spec) != 0)
    fail("no stream");
  return stream;
}

void end_run(DB_INSTANCE *instance, DB_STREAM *stream)
{
  DB_stream_free(stream);
  std::free(stream);
  db_transaction_rollback(instance);
}

double plain_delete(DB_INSTANCE *instance, const char *user, const std::string &where)
{
  DB_STREAM *stream = new_stream(instance, user);
  const Clock::time_point start = Clock::now();
  if (DB_stream_delete_where(stream, "VLM_SRB_PLAIN", where.c_str()) != 0)
    fail("plain delete failed");
  const double seconds = seconds_since(start);
  end_run(instance, stream);
  return seconds;
}

// The versioned table as registration 91, read in state 2.
struct VersionedTable {
  VL_REGINFO registration{};
  char object_id[9] = "OBJECTID", name[5] = "NAME", value[6] = "VALUE";
  char *columns[3] = {object_id, name, value};
  char lineage[6] = "0,1,2";
  StateFilterTable table{};
  StateFilter filter{};

  explicit VersionedTable(DB_INSTANCE *instance)
  {
    registration.reg_id = kRegistration;
    const std::string owner =
        std::string(instance->user_name).substr(0, sizeof registration.owner - 1);
    std::memcpy(registration.owner, owner.c_str(), owner.size() + 1);
    std::strcpy(registration.table_name, "VLM_SRB_VERSIONED");
    std::strcpy(registration.rowid_column, "OBJECTID");
    registration.flags = 0x1 | 0x2 | 0x8;
    std::strcpy(table.table_name, "VLM_SRB_VERSIONED");
    table.registration_id = kRegistration;
    std::strcpy(table.rowid_column, "OBJECTID");
    table.columns = columns;
    table.column_count = 3;
    std::snprintf(table.alias, sizeof table.alias, "V__%d", kRegistration);
    filter.kind = STATE_FILTER_NORMAL;
    filter.state_id = 2;
    filter.lineage_name = 1;
    filter.lineage_list = lineage;
    filter.tables = &table;
    filter.table_count = 1;
    filter.spatial_table_pos = -1;
  }
};

// Fails unless `table` holds `rows` rows.
void expect_rows(DB_INSTANCE *instance, const char *table, int32_t rows, const char *what)
{
  uint32_t written = 0;
  const std::string sql = std::string("SELECT count(*) FROM ") + table;
  if (db_select_uint32(instance, sql.c_str(), &written, nullptr, nullptr) != 0 ||
      written != static_cast<uint32_t>(rows)) {
    fail(std::string(what) + " wrote " + std::to_string(written) + " rows into " + table);
  }
}

double state_delete(DB_INSTANCE *instance, const char *user, const std::string &where, int32_t rows)
{
  VersionedTable versioned(instance);
  DB_STREAM *stream = new_stream(instance, user);
  const Clock::time_point start = Clock::now();
  if (DB_stream_delete_state_where(stream, &versioned.registration, where.c_str(),
                                   &versioned.filter) != 0) {
    fail("state delete failed: " + std::string(DB_stream_get_xerr(stream).err_msg1));
  }
  const double seconds = seconds_since(start);
  expect_rows(instance, "d91", rows, "the state delete");
  end_run(instance, stream);
  return seconds;
}

// The new value of the NAME column.
struct NewName {
  VL_COLUMN_DEF column{};
  char value[33] = "updated";
  int16_t indicator = VL_IND_VALUE;
  void *values[1] = {value};

  NewName()
  {
    std::strcpy(column.column_name, "NAME");
    column.vlm_type = VL_STRING_TYPE;
    column.size = 32;
  }
};

double plain_update(DB_INSTANCE *instance, const char *user, const std::string &where)
{
  NewName name;
  const char *names[] = {name.column.column_name};
  const VL_REGINFO unregistered{};
  DB_STREAM *stream = new_stream(instance, user);
  const Clock::time_point start = Clock::now();
  if (DB_stream_init_update_table(stream, &unregistered, "VLM_SRB_PLAIN", 1, names,
                                  strdup(where.c_str())) != 0 ||
      DB_stream_init_update_buffer(stream, 1, &name.column) != 0 ||
      DB_stream_execute_update_table(stream, &name.indicator, name.values, 0) != 0) {
    fail("plain update failed: " + std::string(DB_stream_get_xerr(stream).err_msg1));
  }
  const double seconds = seconds_since(start);
  end_run(instance, stream);
  return seconds;
}

double state_update(DB_INSTANCE *instance, const char *user, const std::string &where, int32_t rows)
{
  VersionedTable versioned(instance);
  NewName name;
  DB_STREAM *stream = new_stream(instance, user);
  const Clock::time_point start = Clock::now();
  if (DB_stream_update_state_init(stream, &versioned.registration, 1, &name.column,
                                  strdup(where.c_str())) != 0 ||
      DB_stream_execute_update_state(stream, &versioned.registration, &versioned.filter,
                                     &name.indicator, name.values, 0) != 0) {
    fail("state update failed: " + std::string(DB_stream_get_xerr(stream).err_msg1));
  }
  const double seconds = seconds_since(start);
  expect_rows(instance, "a91", rows, "the state update");
  expect_rows(instance, "d91", rows, "the state update");
  end_run(instance, stream);
  return seconds;
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmstaterows-bench");
  if (argc < 2 || argc > 3)
    fail("usage: vlmstaterows-bench USER [rows]");
  const char *user = argv[1];
  const int32_t rows = argc == 3 ? std::atoi(argv[2]) : 10000;
  if (rows < 1)
    fail("rows must be positive");
  DB_INSTANCE *instance = bench::log_in_from_stdin(user);
  make_tables(instance, rows);
  const std::string where = "OBJECTID <= " + std::to_string(rows);

  double plain_updates = 1e30, state_updates = 1e30, plain_deletes = 1e30, state_deletes = 1e30;
  for (int32_t i = 0; i < kRuns; ++i) {
    plain_updates = std::min(plain_updates, plain_update(instance, user, where));
    state_updates = std::min(state_updates, state_update(instance, user, where, rows));
    plain_deletes = std::min(plain_deletes, plain_delete(instance, user, where));
    state_deletes = std::min(state_deletes, state_delete(instance, user, where, rows));
  }
  std::printf("rows: %d\n", rows);
  std::printf("plain update (baseline):  %.3f s\n", plain_updates);
  std::printf("update under a state:     %.3f s  ratio %.2f (target 3)\n", state_updates,
              state_updates / plain_updates);
  std::printf("plain delete (baseline):  %.3f s\n", plain_deletes);
  std::printf("delete under a state:     %.3f s  ratio %.2f (target 3)\n", state_deletes,
              state_deletes / plain_deletes);
  for (const char *table : {"vlm_srb_plain", "vlm_srb_versioned", "a91", "d91"})
    bench::drop_table(instance, table);
  DB_instance_close(instance);
  return 0;
}
