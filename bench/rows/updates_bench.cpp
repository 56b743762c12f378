// vlmupdates-bench: updates by where clause through a stream against the
// same statements run directly through the OCI layer, in one run on one
// session. Two cases, each timed over the same rows and alternated five
// times with its baseline (the best time of each counts):
//   - the plain columns (string, double) of 10,000 rows by default;
//   - a CLOB value written into 1,000 rows by default: the stream's UPDATE
//     with its row-id pre-selection and locators selected 100 rows at a
//     time, against the same UPDATE with an empty CLOB bound and the
//     locators of the rows selected FOR UPDATE and written directly.
// Prints the times and the ratios to the baselines.
//
// Usage: vlmupdates-bench USER [rows [lob_rows]], the login's password on
// standard input; connects through the libpq environment
// (eval "$(scripts/pg-cluster env)").
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_login.h"
#include "bench_sql.h"
#include "core/instance.h"
#include "core/oci_lobs.h"
#include "core/stream/stream.h"
#include "vlm_dbinstance.h"
#include "vlm_dbstream.h"
#include "vlm_dbupdates.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kRounds = 5;
constexpr int32_t kLocatorBatch = 100;
constexpr int32_t kNameSize = 32;

using bench::Clock;
using bench::fail;
using bench::seconds_since;

VL_COLUMN_DEF column(const char *name, int32_t type, int32_t size)
{
  VL_COLUMN_DEF c{};
  std::snprintf(c.column_name, sizeof c.column_name, "%s", name);
  c.vlm_type = type;
  c.size = size;
  c.row_id_type = 3;
  return c;
}

// Rows 1..rows through the OCI layer's array insert, 250 an execution.
void fill(DB_INSTANCE *instance, int32_t rows)
{
  bench::run_sql(instance, "TRUNCATE TABLE vlm_update_bench");
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 1;
  std::vector<int32_t> ids(250);
  if (db_sda_prepare_stmt(&sda, "INSERT INTO vlm_update_bench (id) VALUES (:a1)") != 0 ||
      db_sda_bind_by_name(&sda, ":a1", ids.data(), 4, SQLT_INT, nullptr, nullptr) != 0) {
    fail("fill");
  }
  for (int32_t first = 1; first <= rows; first += 250) {
    const int32_t n = std::min(250, rows - first + 1);
    for (int32_t j = 0; j < n; ++j)
      ids[j] = first + j;
    if (db_sda_execute_stmt(&sda, n, DB_EXEC_DEFAULT) != 0)
      fail("fill execution");
  }
  db_sda_free(&sda);
  if (db_transaction_commit(instance) != 0)
    fail("fill commit");
}

void expect_count(DB_INSTANCE *instance, const std::string &where, int32_t rows, const char *way)
{
  uint32_t count = 0;
  const std::string text = "SELECT COUNT(*) FROM vlm_update_bench WHERE " + where;
  if (db_select_uint32(instance, text.c_str(), &count, nullptr, nullptr) != 0 ||
      count != static_cast<uint32_t>(rows)) {
    fail(std::string(way) + ": " + std::to_string(count) + " rows hold the value");
  }
}

std::string where_of(int32_t rows)
{
  return "id <= " + std::to_string(rows);
}

// The stream: prepared, its slots laid out, executed once, committed.
double stream_update(DB_INSTANCE *instance, const char *user,
                     const std::vector<VL_COLUMN_DEF> &columns, void *const *values,
                     const std::string &where)
{
  DB_STREAM *stream = nullptr;
  if (DB_stream_init(&stream, instance, user, "bench", VL_STREAM_SPEC{}) != 0)
    fail("stream");
  std::vector<const char *> names;
  for (const VL_COLUMN_DEF &c : columns)
    names.push_back(c.column_name);
  const std::vector<int16_t> indicators(columns.size(), VL_IND_VALUE);
  const auto count = static_cast<int16_t>(columns.size());
  VL_REGINFO registration{};
  const auto start = Clock::now();
  if (DB_stream_init_update_table(stream, &registration, "VLM_UPDATE_BENCH", count, names.data(),
                                  strdup(where.c_str())) != 0 ||
      DB_stream_init_update_buffer(stream, count, columns.data()) != 0 ||
      DB_stream_execute_update_table(stream, indicators.data(), values, 0) != 0 ||
      db_transaction_commit(instance) != 0) {
    fail(std::string("stream update: ") + stream->error.err_msg1);
  }
  const double seconds = seconds_since(start);
  DB_stream_free(stream);
  std::free(stream);
  return seconds;
}

// The same UPDATE of the plain columns prepared, bound and run directly.
double direct_plain(DB_INSTANCE *instance, const char *user, const char *name, double value,
                    const std::string &where)
{
  const std::string text = std::string("UPDATE ") + user +
                           ".VLM_UPDATE_BENCH SET NAME = :a1, VALUE = :a2 WHERE (" + where + ")";
  char name_value[kNameSize + 1] = {};
  std::snprintf(name_value, sizeof name_value, "%s", name);
  uint16_t length = static_cast<uint16_t>(std::strlen(name_value));
  const auto start = Clock::now();
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 2;
  if (db_sda_prepare_stmt(&sda, text.c_str()) != 0 ||
      db_sda_bind_by_name(&sda, ":a1", name_value, kNameSize, SQLT_CHR, nullptr, &length) != 0 ||
      db_sda_bind_by_name(&sda, ":a2", &value, 8, SQLT_FLT, nullptr, nullptr) != 0 ||
      db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT) != 0 || db_transaction_commit(instance) != 0) {
    fail("direct update");
  }
  const double seconds = seconds_since(start);
  db_sda_free(&sda);
  return seconds;
}

// The same UPDATE with an empty CLOB bound, then the rows' locators
// selected FOR UPDATE 100 at a time and the value written into each.
double direct_lob(DB_INSTANCE *instance, const char *user, const std::vector<unsigned char> &text,
                  const std::string &where)
{
  const std::string table = std::string(user) + ".VLM_UPDATE_BENCH";
  const auto start = Clock::now();
  OCILobLocator **locators = nullptr;
  if (db_oci_LOB_alloc_descriptors(instance, &locators, kLocatorBatch) != 0)
    fail("locators");
  DB_SDA update;
  db_sda_init(instance, &update);
  update.binds_requested = 1;
  int16_t indicator = 0;
  const std::string update_text = "UPDATE " + table + " SET NOTES = :a1 WHERE (" + where + ")";
  if (db_sda_prepare_stmt(&update, update_text.c_str()) != 0 ||
      db_oci_LOB_initialize_descriptors(instance, locators, 1) != 0 ||
      db_sda_bind_by_name(&update, ":a1", locators, -1, SQLT_CLOB, &indicator, nullptr) != 0 ||
      db_sda_execute_stmt(&update, 1, DB_EXEC_DEFAULT) != 0) {
    fail("direct LOB update");
  }
  DB_SDA selection;
  db_sda_init(instance, &selection);
  selection.defines_requested = 1;
  const std::string select_text =
      "SELECT NOTES FROM " + table + " WHERE (" + where + ") FOR UPDATE";
  if (db_sda_prepare_stmt(&selection, select_text.c_str()) != 0 ||
      db_sda_define_array_by_pos(&selection, 1, locators, sizeof(OCILobLocator *), SQLT_CLOB,
                                 nullptr, nullptr, sizeof(OCILobLocator *), nullptr) != 0) {
    fail("direct locator selection");
  }
  int32_t status = db_sda_execute_and_fetch(&selection, kLocatorBatch);
  int32_t done = 0;
  for (;;) {
    if (status != 0 && status != 1403)
      fail("direct locator fetch");
    const int32_t rows = selection.rows_processed - done;
    for (int32_t r = 0; r < rows; ++r) {
      uint32_t amount = static_cast<uint32_t>(text.size());
      if (db_sda_LOB_write(&selection, locators[r], const_cast<unsigned char *>(text.data()),
                           amount, 1, &amount, VL_CLOB_TYPE) != 0) {
        fail("direct LOB write");
      }
    }
    done += rows;
    if (status == 1403 || rows == 0)
      break;
    status = db_sda_fetch(&selection, kLocatorBatch);
  }
  if (db_transaction_commit(instance) != 0)
    fail("direct LOB commit");
  const double seconds = seconds_since(start);
  db_sda_free(&selection);
  db_sda_free(&update);
  db_oci_LOB_free_descriptors(locators, kLocatorBatch);
  return seconds;
}

std::vector<unsigned char> utf16(const std::string &text)
{
  std::vector<unsigned char> out;
  for (char ch : text) {
    out.push_back(static_cast<unsigned char>(ch));
    out.push_back(0);
  }
  return out;
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmupdates-bench");
  if (argc < 2)
    fail("usage: vlmupdates-bench USER [rows [lob_rows]], the password on standard input");
  const char *user = argv[1];
  const int32_t rows = argc > 2 ? std::atoi(argv[2]) : 10000;
  const int32_t lob_rows = argc > 3 ? std::atoi(argv[3]) : 1000;
  if (rows < 1 || lob_rows < 1)
    fail("the row counts must be positive");
  DB_INSTANCE *instance = bench::log_in_from_stdin(user);
  bench::drop_table(instance, "vlm_update_bench");
  bench::run_sql(instance,
                 "CREATE TABLE vlm_update_bench (id INTEGER, name VARCHAR2(32), value FLOAT, "
                 "notes CLOB)");
  fill(instance, std::max(rows, lob_rows));
  const std::string owner = instance->user_name;

  double plain_stream = 1e30, plain_direct = 1e30;
  const std::vector<VL_COLUMN_DEF> plain = {column("NAME", VL_STRING_TYPE, kNameSize),
                                            column("VALUE", VL_FLOAT64_TYPE, 8)};
  for (int32_t round = 0; round < kRounds; ++round) {
    char name[kNameSize + 1] = {};
    std::snprintf(name, sizeof name, "stream %d", round);
    double value = round;
    void *values[] = {name, &value};
    plain_stream =
        std::min(plain_stream, stream_update(instance, user, plain, values, where_of(rows)));
    expect_count(instance, "name = '" + std::string(name) + "'", rows, "stream update");
    std::snprintf(name, sizeof name, "direct %d", round);
    plain_direct =
        std::min(plain_direct, direct_plain(instance, owner.c_str(), name, round, where_of(rows)));
    expect_count(instance, "name = '" + std::string(name) + "'", rows, "direct update");
  }

  double lob_stream = 1e30, lob_direct = 1e30;
  const std::vector<VL_COLUMN_DEF> lob = {column("NOTES", VL_CLOB_TYPE, 0)};
  for (int32_t round = 0; round < kRounds; ++round) {
    const std::vector<unsigned char> text = utf16("stream text " + std::to_string(round));
    VL_BLOB_INFO info{static_cast<int32_t>(text.size()), const_cast<unsigned char *>(text.data())};
    void *values[] = {&info};
    lob_stream =
        std::min(lob_stream, stream_update(instance, user, lob, values, where_of(lob_rows)));
    expect_count(instance, "notes LIKE 'stream text " + std::to_string(round) + "'", lob_rows,
                 "stream LOB update");
    const std::vector<unsigned char> other = utf16("direct text " + std::to_string(round));
    lob_direct =
        std::min(lob_direct, direct_lob(instance, owner.c_str(), other, where_of(lob_rows)));
    expect_count(instance, "notes LIKE 'direct text " + std::to_string(round) + "'", lob_rows,
                 "direct LOB update");
  }

  std::printf("plain columns of %d rows: direct %.3f s, stream %.3f s, ratio %.2f (target 1.1)\n",
              rows, plain_direct, plain_stream, plain_stream / plain_direct);
  std::printf("a CLOB into %d rows:      direct %.3f s, stream %.3f s, ratio %.2f (target 1.5)\n",
              lob_rows, lob_direct, lob_stream, lob_stream / lob_direct);
  bench::drop_table(instance, "vlm_update_bench");
  DB_instance_close(instance);
  return 0;
}
