// vlmrows-bench: rows of (int32, 32-character string, double, date), 100,000
// by default, inserted three ways in one run on one session: through a
// stream's buffered array inserts (max_array_size 250), through the
// stream's one-row path (copy into the slots, one execution a row), and
// through the OCI layer's own array insert of 250 rows an execution, the
// baseline. Each way writes into an emptied table and commits at the end;
// prints the times and the ratios to the baseline.
//
// Usage: vlmrows-bench USER [rows], the login's password on standard input;
// connects through the libpq environment (eval "$(scripts/pg-cluster env)").
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench_login.h"
#include "bench_sql.h"
#include "core/instance.h"
#include "core/stream/stream.h"
#include "core/value_conversions.h"
#include "rows/inserts/insert_array.h"
#include "rows/values/row_values.h"
#include "vlm_dbinstance.h"
#include "vlm_dbstream.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kArraySize = 250;
constexpr int32_t kNameSize = 32;
const char *const kInsert = "INSERT INTO vlm_rows_bench (id, name, value, day) VALUES (:a1, "
                            ":a2, :a3, :a4)";

using bench::Clock;
using bench::fail;
using bench::seconds_since;

// The values of row i, the same for every way.
struct Row {
  int32_t id;
  char name[kNameSize + 1];
  double value;
  struct tm day;
};

Row row_of(int32_t i)
{
  Row r{};
  r.id = i;
  std::snprintf(r.name, sizeof r.name, "row %028d", i);
  r.value = i * 0.5;
  r.day.tm_year = 100 + i % 20;
  r.day.tm_mon = i % 12;
  r.day.tm_mday = 1 + i % 28;
  return r;
}

VL_COLUMN_DEF column(const char *name, int32_t type, int32_t size)
{
  VL_COLUMN_DEF c{};
  std::snprintf(c.column_name, sizeof c.column_name, "%s", name);
  c.vlm_type = type;
  c.size = size;
  c.row_id_type = 3;
  return c;
}

const VL_COLUMN_DEF kColumns[4] = {
    column("ID", VL_INT32_TYPE, 4), column("NAME", VL_STRING_TYPE, kNameSize),
    column("VALUE", VL_FLOAT64_TYPE, 8), column("DAY", VL_DATE_TYPE, 7)};

void empty_table(DB_INSTANCE *instance)
{
  bench::run_sql(instance, "TRUNCATE TABLE vlm_rows_bench");
}

void check_count(DB_INSTANCE *instance, int32_t rows, const char *way)
{
  uint32_t count = 0;
  if (db_select_uint32(instance, "SELECT COUNT(*) FROM vlm_rows_bench", &count, nullptr, nullptr) !=
          0 ||
      count != static_cast<uint32_t>(rows)) {
    fail(std::string(way) + ": the table holds " + std::to_string(count) + " rows");
  }
}

DB_STREAM *make_stream(DB_INSTANCE *instance, const char *user, int32_t one_row)
{
  VL_STREAM_SPEC spec{};
  spec.max_array_size = kArraySize;
  spec.attribute_bytes = 1 << 20; // room for more than 250 rows
  DB_STREAM *stream = nullptr;
  if (DB_stream_init(&stream, instance, user, "bench", spec) != 0 ||
      db_row_values_allocate(stream, kColumns, 4, one_row) != 0) {
    fail("stream");
  }
  stream->insert.binds_requested = 4;
  if (db_stream_prepare_stmt(stream, &stream->insert, kInsert) != 0)
    fail("prepare");
  return stream;
}

void free_stream(DB_STREAM *stream)
{
  DB_stream_free(stream);
  std::free(stream);
}

double array_path(DB_INSTANCE *instance, const char *user, int32_t rows)
{
  DB_STREAM *stream = make_stream(instance, user, 0);
  int32_t sizes[4];
  int32_t row_bytes = 0;
  for (int k = 0; k < 4; ++k)
    row_bytes += sizes[k] = db_value_slot_size(&kColumns[k], 0);
  if (S_allocate_insert_array(stream, sizes, kColumns, row_bytes) != 0 ||
      stream->insert_array.capacity != kArraySize) {
    fail("arrays");
  }
  const int16_t indicators[4] = {VL_IND_VALUE, VL_IND_VALUE, VL_IND_VALUE, VL_IND_VALUE};
  const auto start = Clock::now();
  for (int32_t i = 0; i < rows; ++i) {
    Row r = row_of(i);
    void *values[4] = {&r.id, r.name, &r.value, &r.day};
    int32_t feature_id = 0;
    if (db_buffer_insert_row(stream, indicators, values, &feature_id) != 0)
      fail(std::string("array path: ") + stream->error.err_msg1);
  }
  if (DB_stream_flush_buffered_inserts(stream) != 0)
    fail("array path flush");
  const double seconds = seconds_since(start);
  free_stream(stream);
  return seconds;
}

double one_row_path(DB_INSTANCE *instance, const char *user, int32_t rows)
{
  DB_STREAM *stream = make_stream(instance, user, 1);
  DB_ROW_VALUES &rv = stream->row_values;
  for (int k = 0; k < 4; ++k) {
    const std::string name = ":a" + std::to_string(k + 1);
    if (S_bind_column(stream, &stream->insert, name.c_str(), &kColumns[k], rv.slots[k],
                      &rv.indicators[k], &rv.lengths[k], 0, nullptr) != 0) {
      fail("one-row binds");
    }
  }
  const int16_t indicators[4] = {VL_IND_VALUE, VL_IND_VALUE, VL_IND_VALUE, VL_IND_VALUE};
  const auto start = Clock::now();
  for (int32_t i = 0; i < rows; ++i) {
    Row r = row_of(i);
    void *values[4] = {&r.id, r.name, &r.value, &r.day};
    if (S_copy_row_data(stream, indicators, values, 0) != 0 ||
        db_sda_execute_stmt(&stream->insert, 1, DB_EXEC_DEFAULT) != 0) {
      fail("one-row path");
    }
  }
  if (db_transaction_commit(instance) != 0)
    fail("one-row commit");
  const double seconds = seconds_since(start);
  free_stream(stream);
  return seconds;
}

// The OCI layer's own array insert: column arrays filled for 250 rows, one
// execution of 250 iterations.
double oci_arrays(DB_INSTANCE *instance, int32_t rows)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 4;
  std::vector<int32_t> ids(kArraySize);
  std::vector<char> names(static_cast<size_t>(kArraySize) * kNameSize);
  std::vector<uint16_t> name_lengths(kArraySize);
  std::vector<double> values(kArraySize);
  std::vector<uint8_t> days(static_cast<size_t>(kArraySize) * DB_DATE_SIZE);
  if (db_sda_prepare_stmt(&sda, kInsert) != 0 ||
      db_sda_bind_by_name(&sda, ":a1", ids.data(), 4, SQLT_INT, nullptr, nullptr) != 0 ||
      db_sda_bind_by_name(&sda, ":a2", names.data(), kNameSize, SQLT_CHR, nullptr,
                          name_lengths.data()) != 0 ||
      db_sda_bind_by_name(&sda, ":a3", values.data(), 8, SQLT_FLT, nullptr, nullptr) != 0 ||
      db_sda_bind_by_name(&sda, ":a4", days.data(), DB_DATE_SIZE, SQLT_DAT, nullptr, nullptr) !=
          0) {
    fail("baseline binds");
  }
  const auto start = Clock::now();
  for (int32_t first = 0; first < rows; first += kArraySize) {
    const int32_t n = rows - first < kArraySize ? rows - first : kArraySize;
    for (int32_t j = 0; j < n; ++j) {
      const Row r = row_of(first + j);
      ids[j] = r.id;
      const size_t length = std::strlen(r.name);
      std::memcpy(&names[static_cast<size_t>(j) * kNameSize], r.name, length);
      name_lengths[j] = static_cast<uint16_t>(length);
      values[j] = r.value;
      db_vlm_date_to_dbms(r.day, &days[static_cast<size_t>(j) * DB_DATE_SIZE]);
    }
    if (db_sda_execute_stmt(&sda, n, DB_EXEC_DEFAULT) != 0)
      fail("baseline execution");
  }
  if (db_transaction_commit(instance) != 0)
    fail("baseline commit");
  const double seconds = seconds_since(start);
  db_sda_free(&sda);
  return seconds;
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmrows-bench");
  if (argc < 2)
    fail("usage: vlmrows-bench USER [rows], the password on standard input");
  const char *user = argv[1];
  const int32_t rows = argc > 2 ? std::atoi(argv[2]) : 100000;
  if (rows < 1)
    fail("the row count must be positive");
  DB_INSTANCE *instance = bench::log_in_from_stdin(user);
  bench::drop_table(instance, "vlm_rows_bench");
  bench::run_sql(
      instance,
      "CREATE TABLE vlm_rows_bench (id INTEGER, name VARCHAR2(32), value FLOAT, day DATE)");

  empty_table(instance);
  const double baseline = oci_arrays(instance, rows);
  check_count(instance, rows, "baseline");
  empty_table(instance);
  const double arrays = array_path(instance, user, rows);
  check_count(instance, rows, "array path");
  empty_table(instance);
  const double one_row = one_row_path(instance, user, rows);
  check_count(instance, rows, "one-row path");

  std::printf("rows: %d\n", rows);
  std::printf("OCI array insert (baseline): %.3f s\n", baseline);
  std::printf("stream array inserts:        %.3f s  ratio %.2f\n", arrays, arrays / baseline);
  std::printf("stream one row at a time:    %.3f s  ratio %.2f (target 2)\n", one_row,
              one_row / baseline);
  bench::drop_table(instance, "vlm_rows_bench");
  DB_instance_close(instance);
  return 0;
}
