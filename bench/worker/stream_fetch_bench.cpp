/* vlmworker-stream-fetch-bench: the rows of a window over a table of points
   (x, y and 3 attributes: an integer, a 32-character text and a double),
   10,000 by default, fetched through the listener and a worker with
   VL_stream_query, VL_stream_execute, VL_stream_fetch and a getter per
   column, against the same SELECT with the same columns and condition
   through libpq (binary results, one row at a time), in alternating rounds
   of the same run; then the same with one 20,000-byte BLOB per row. Prints
   the time per pass of each and the ratios (the goal: within 2). The
   client asks for row buffers of 1 MiB (SetStreamSpec), as a program
   fetching large rows would.

   Each kind also prints a floor: the same SELECT fetched through libpq
   as the DBMS layer fetches it, a cursor read in arrays of 100 rows (a
   round trip each), binary, against the same baseline; and the worker's
   own statements of a pass as the server log shows them (the cursor and
   its first rows in text form, then arrays of rows in binary between a
   savepoint and its release, then the close with the commit), sent bare
   through libpq: what the worker cannot go below.

   The window is a condition on the point columns: a stream's spatial
   filter runs with the spatial search, whose execution the DBMS layer has
   not built yet (its query answers -83), so the bench measures the fetch
   of the rows such a window selects.

   Usage: vlmworker-stream-fetch-bench USER [rows]
   The login's password on the first line of standard input; VLMHOME names
   the home folder whose bin holds vlmhub and vlmworker; the libpq
   environment names a database set up for the DBMS layer, for example:

     eval "$(scripts/pg-cluster env)"; export PGDATABASE=velmor_run  # scripts/run made it
     printf '%s\n' "$pw" | build/release/platform/oci/vlmoci-setup --user BENCH
     printf '%s\n' "$pw" | VLMHOME=$PWD/build/release/home \
       build/release/bench/worker/vlmworker-stream-fetch-bench BENCH

   The bench makes the table SF_POINTS (twice as many points as the window
   holds) and drops it at the end. */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <endian.h>
#include <libpq-fe.h>
#include <string>
#include <vector>

#include "bench_libpq.h"
#include "bench_listener.h"
#include "bench_login.h"
#include "bench_sql.h"
#include "vlm_connection_api.h"
#include "vlm_fetch_api.h"
#include "vlm_query_api.h"
#include "vlm_stream_api.h"

namespace
{

using bench::Clock;
using bench::fail;
using bench::seconds_since;

constexpr int kRounds = 5;
constexpr int32_t kBlobBytes = 20000;
constexpr int32_t kPointsPerRow = 100; // points of one grid row, y constant
constexpr char kTable[] = "SF_POINTS";

// The window: the first rows / kPointsPerRow grid rows.
std::string window(int32_t rows)
{
  return "x >= 0 AND x <= " + std::to_string(kPointsPerRow) +
         " AND y >= 0 AND y <= " + std::to_string(rows / kPointsPerRow);
}

// Twice `rows` points on a grid of unit cells, each at its cell's centre,
// every one with a BLOB of kBlobBytes.
void make_table(DB_INSTANCE *instance, PGconn *pg, int32_t rows)
{
  bench::drop_table(instance, kTable);
  bench::run_sql(instance, std::string("CREATE TABLE ") + kTable +
                               " (id INTEGER, name VARCHAR2(32), value FLOAT(64), x FLOAT(64), "
                               "y FLOAT(64), bin BLOB)");
  const std::string fill =
      "INSERT INTO sf_points SELECT g, 'point number ' || lpad(g::text, 19, '0'), g * 0.25, "
      "(g - 1) % " +
      std::to_string(kPointsPerRow) + " + 0.5, (g - 1) / " + std::to_string(kPointsPerRow) +
      " + 0.5, convert_to(repeat(chr(65 + g % 26), " + std::to_string(kBlobBytes) +
      "), 'SQL_ASCII') FROM generate_series(1, " + std::to_string(2 * rows) + ") g";
  PGresult *result = PQexec(pg, fill.c_str());
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    fail(std::string("cannot fill the table: ") + PQerrorMessage(pg));
  PQclear(result);
  result = PQexec(pg, "ANALYZE sf_points");
  PQclear(result);
}

// What a pass read, so that nothing is optimised away and both sides can
// be compared.
struct Sums {
  int64_t rows = 0;
  int64_t ids = 0;
  int64_t text_bytes = 0;
  double values = 0;
  int64_t blob_bytes = 0;
  bool operator==(const Sums &) const = default;
};

// One pass through the listener and a worker.
Sums worker_pass(VL_STREAM *stream, int32_t rows, bool with_blob)
{
  char id[] = "id", name[] = "name", value[] = "value", x[] = "x", y[] = "y", bin[] = "bin";
  char *columns[] = {x, y, id, name, value, bin};
  char table[] = "sf_points";
  char *tables[] = {table};
  std::string where = window(rows);
  VL_SQL_CONSTRUCT construct{1, tables, where.data()};
  if (VL_stream_query(stream, with_blob ? 6 : 5, columns, &construct) != 0 ||
      VL_stream_execute(stream) != 0)
    fail("the worker's query failed");
  Sums sums;
  VL_ERROR_CODE status = 0;
  char text[64];
  while ((status = VL_stream_fetch(stream)) == 0) {
    double px = 0, py = 0, number = 0;
    int32_t integer = 0;
    if (VL_stream_get_double(stream, 1, &px) != 0 || VL_stream_get_double(stream, 2, &py) != 0 ||
        VL_stream_get_integer(stream, 3, &integer) != 0 ||
        VL_stream_get_string(stream, 4, text) != 0 || VL_stream_get_double(stream, 5, &number) != 0)
      fail("a column could not be read");
    ++sums.rows;
    sums.ids += integer;
    sums.text_bytes += static_cast<int64_t>(std::strlen(text));
    sums.values += number + px + py;
    if (with_blob) {
      VL_BLOB_INFO blob{};
      if (VL_stream_get_blob(stream, 6, &blob) != 0)
        fail("a BLOB could not be read");
      sums.blob_bytes += blob.blob_length;
      std::free(blob.blob_buffer);
    }
  }
  if (status != -4 || VL_stream_close(stream, 1) != 0)
    fail("the worker's fetch ended with " + std::to_string(status));
  return sums;
}

double binary_double(const char *bytes)
{
  uint64_t bits = 0;
  std::memcpy(&bits, bytes, sizeof bits);
  bits = be64toh(bits);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The same rows through libpq, binary (the table's numbers cast to int4
// and float8), one row at a time.
Sums libpq_pass(PGconn *pg, int32_t rows, bool with_blob)
{
  const std::string sql =
      std::string("SELECT x::float8, y::float8, id::int4, name, value::float8") +
      (with_blob ? ", bin" : "") + " FROM sf_points WHERE " + window(rows);
  if (!PQsendQueryParams(pg, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 1) ||
      !PQsetSingleRowMode(pg))
    fail(std::string("libpq: ") + PQerrorMessage(pg));
  Sums sums;
  std::vector<char> copy;
  while (PGresult *result = PQgetResult(pg)) {
    const ExecStatusType kind = PQresultStatus(result);
    if (kind == PGRES_SINGLE_TUPLE) {
      uint32_t integer = 0;
      std::memcpy(&integer, PQgetvalue(result, 0, 2), sizeof integer);
      ++sums.rows;
      sums.ids += static_cast<int32_t>(be32toh(integer));
      sums.text_bytes += PQgetlength(result, 0, 3);
      sums.values += binary_double(PQgetvalue(result, 0, 4)) +
                     binary_double(PQgetvalue(result, 0, 0)) +
                     binary_double(PQgetvalue(result, 0, 1));
      if (with_blob) {
        const int length = PQgetlength(result, 0, 5);
        copy.assign(PQgetvalue(result, 0, 5), PQgetvalue(result, 0, 5) + length);
        sums.blob_bytes += length;
      }
    } else if (kind != PGRES_TUPLES_OK) {
      fail(std::string("libpq: ") + PQerrorMessage(pg));
    }
    PQclear(result);
  }
  return sums;
}

// The same rows as a cursor fetched kFetchArray rows a round trip.
constexpr int kFetchArray = 100;

Sums array_pass(PGconn *pg, int32_t rows, bool with_blob)
{
  const std::string sql =
      std::string("DECLARE sf_rows NO SCROLL CURSOR FOR SELECT x::float8, y::float8, id::int4, "
                  "name, value::float8") +
      (with_blob ? ", bin" : "") + " FROM sf_points WHERE " + window(rows);
  PGresult *result = PQexec(pg, "BEGIN");
  PQclear(result);
  result = PQexec(pg, sql.c_str());
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    fail(std::string("libpq: ") + PQerrorMessage(pg));
  PQclear(result);
  const std::string fetch = "FETCH FORWARD " + std::to_string(kFetchArray) + " FROM sf_rows";
  Sums sums;
  for (int got = kFetchArray; got == kFetchArray;) {
    result = PQexecParams(pg, fetch.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 1);
    if (PQresultStatus(result) != PGRES_TUPLES_OK)
      fail(std::string("libpq: ") + PQerrorMessage(pg));
    got = PQntuples(result);
    for (int r = 0; r < got; ++r) {
      uint32_t integer = 0;
      std::memcpy(&integer, PQgetvalue(result, r, 2), sizeof integer);
      ++sums.rows;
      sums.ids += static_cast<int32_t>(be32toh(integer));
      sums.text_bytes += PQgetlength(result, r, 3);
      sums.values += binary_double(PQgetvalue(result, r, 4)) +
                     binary_double(PQgetvalue(result, r, 0)) +
                     binary_double(PQgetvalue(result, r, 1));
      if (with_blob)
        sums.blob_bytes += PQgetlength(result, r, 5);
    }
    PQclear(result);
  }
  result = PQexec(pg, "COMMIT");
  PQclear(result);
  return sums;
}

// Sends the pipeline's commands and reads their results; the rows of a
// FETCH are summed. The number of rows the FETCH brought, or -1.
int pipelined_fetch(PGconn *pg, const std::vector<std::string> &commands, int binary_command,
                    bool with_blob, Sums &sums)
{
  for (size_t k = 0; k < commands.size(); ++k) {
    if (!PQsendQueryParams(pg, commands[k].c_str(), 0, nullptr, nullptr, nullptr, nullptr,
                           static_cast<int>(k) == binary_command ? 1 : 0))
      fail(std::string("libpq: ") + PQerrorMessage(pg));
  }
  if (!PQpipelineSync(pg))
    fail(std::string("libpq: ") + PQerrorMessage(pg));
  int fetched = -1;
  for (size_t k = 0; k <= commands.size(); ++k) {
    PGresult *result = PQgetResult(pg);
    const ExecStatusType kind = PQresultStatus(result);
    if (kind != PGRES_COMMAND_OK && kind != PGRES_TUPLES_OK && kind != PGRES_PIPELINE_SYNC)
      fail(std::string("libpq: ") + PQerrorMessage(pg));
    if (kind == PGRES_TUPLES_OK) {
      fetched = PQntuples(result);
      sums.rows += fetched;
      for (int r = 0; with_blob && r < fetched; ++r)
        sums.blob_bytes += PQgetisnull(result, r, 5) != 0 ? 0
                           : PQfformat(result, 5) == 1 ? PQgetlength(result, r, 5)
                                                       : (PQgetlength(result, r, 5) - 2) / 2;
    }
    PQclear(result);
    if (kind != PGRES_PIPELINE_SYNC && PQgetResult(pg) != nullptr)
      fail("libpq: a command gave more than one result");
  }
  return fetched;
}

// The worker's own statements of a pass, as the server log shows them,
// sent bare through libpq: the cursor declared and its first 101 rows in
// text form in one round trip, then arrays of 99 and 100 rows in binary,
// each between a savepoint and its release in one round trip, then the
// cursor closed with the commit. The registration reads before them are
// left out: they are the worker's own cache misses, not the query's.
Sums replay_pass(PGconn *pg, int32_t rows, bool with_blob)
{
  const std::string cursor = "vlm_cursor_bench";
  const std::string declare =
      "DECLARE " + cursor + " NO SCROLL CURSOR WITH HOLD FOR SELECT  x,  y,  id,  name,  value" +
      (with_blob ? ",  bin" : "") + "  FROM  sf_points  WHERE (" + window(rows) + ")";
  if (!PQenterPipelineMode(pg))
    fail("libpq: no pipeline mode");
  Sums sums;
  int asked = 101;
  int got = pipelined_fetch(
      pg, {"BEGIN", declare, "FETCH FORWARD 101 FROM " + cursor}, -1, with_blob, sums);
  for (int next = 99; got == asked; next = 100) {
    asked = next;
    got = pipelined_fetch(pg,
                          {"SAVEPOINT vlm_statement",
                           "FETCH FORWARD " + std::to_string(asked) + " FROM " + cursor,
                           "RELEASE SAVEPOINT vlm_statement"},
                          1, with_blob, sums);
  }
  if (!PQexitPipelineMode(pg))
    fail("libpq: cannot leave pipeline mode");
  PGresult *result = PQexec(pg, ("CLOSE " + cursor + "; COMMIT").c_str());
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    fail(std::string("libpq: ") + PQerrorMessage(pg));
  PQclear(result);
  return sums;
}

// What the replay can check: the rows and the BLOB bytes.
bool same_rows_and_bytes(const Sums &a, const Sums &b)
{
  return a.rows == b.rows && a.blob_bytes == b.blob_bytes;
}

struct Timing {
  double worker = 0;
  double libpq = 0;
  double floor = 0;
  double replay = 0;
};

Timing measure(VL_STREAM *stream, PGconn *pg, int32_t rows, bool with_blob)
{
  // One of each first: caches, plans and buffers are warm after it.
  const Sums expected = libpq_pass(pg, rows, with_blob);
  const Sums got = worker_pass(stream, rows, with_blob);
  if (expected.rows != rows || !(got == expected) || !(array_pass(pg, rows, with_blob) == expected) ||
      !same_rows_and_bytes(replay_pass(pg, rows, with_blob), expected))
    fail("the worker and libpq read different rows");
  Timing timing;
  for (int round = 0; round < kRounds; ++round) {
    auto start = Clock::now();
    worker_pass(stream, rows, with_blob);
    timing.worker += seconds_since(start);
    start = Clock::now();
    libpq_pass(pg, rows, with_blob);
    timing.libpq += seconds_since(start);
    start = Clock::now();
    array_pass(pg, rows, with_blob);
    timing.floor += seconds_since(start);
    start = Clock::now();
    replay_pass(pg, rows, with_blob);
    timing.replay += seconds_since(start);
  }
  return timing;
}

void report(const char *what, const Timing &timing)
{
  std::printf("%s\n  %-36s %9.2f ms\n  %-36s %9.2f ms\n  %-36s %9.2f\n", what,
              "through the listener and a worker:", 1000 * timing.worker / kRounds,
              "libpq:", 1000 * timing.libpq / kRounds, "ratio:", timing.worker / timing.libpq);
  std::printf("  %-36s %9.2f ms\n  %-36s %9.2f\n",
              "floor, arrays of 100 through libpq:", 1000 * timing.floor / kRounds,
              "floor / libpq:", timing.floor / timing.libpq);
  std::printf("  %-36s %9.2f ms\n  %-36s %9.2f\n",
              "the worker's statements, bare:", 1000 * timing.replay / kRounds,
              "their floor / libpq:", timing.replay / timing.libpq);
}

// Row buffers of kMaxBuffer bytes, each cut at kMinBuffer at the earliest,
// for the connection's streams: a buffer then carries dozens of the
// 20,000-byte rows, where the configured sizes (MINBUFSIZE 16,384,
// MAXBUFSIZE 32,768) make a round trip of each. The other fields keep the
// connection's values.
void ask_for_large_buffers(VL_CONNECTION *connection)
{
  constexpr int32_t kMinBuffer = 256 * 1024;
  constexpr int32_t kMaxBuffer = 1024 * 1024;
  VL_STREAM_SPEC spec{};
  if (VL_connection_get_stream_spec(connection, &spec) != 0)
    fail("the stream buffer sizes could not be read");
  spec.min_size = kMinBuffer;
  spec.max_size = kMaxBuffer;
  if (VL_connection_set_stream_spec(connection, &spec) != 0)
    fail("the stream buffer sizes could not be set");
  std::printf("row buffers of %d bytes, cut at %d at the earliest\n", kMaxBuffer, kMinBuffer);
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmworker-stream-fetch-bench");
  const char *programs = std::getenv("VLMHOME");
  const int32_t rows = argc > 2 ? std::atoi(argv[2]) : 10000;
  if (argc < 2 || !programs || rows < kPointsPerRow || rows % kPointsPerRow != 0)
    fail("usage: VLMHOME=<home> vlmworker-stream-fetch-bench USER [rows, a multiple of 100], "
         "the password on standard input");
  const char *user = argv[1];
  std::string password = bench::read_password("the login's");
  DB_INSTANCE *instance = bench::log_in(user, password);
  PGconn *pg = bench::libpq_in_schema_of(user);
  make_table(instance, pg, rows);

  setenv("VLMNOIPTEST", "1", 1);
  const bench::Listener listener(programs);
  VL_CONNECTION *connection = listener.client(user, password);
  bench::wipe(password);
  ask_for_large_buffers(connection);
  VL_STREAM *stream = nullptr;
  if (VL_stream_create(connection, &stream) != 0)
    fail("no stream");

  std::printf("%d rows of a window, %d passes of each kind in alternating rounds\n", rows, kRounds);
  report("x, y and 3 attributes:", measure(stream, pg, rows, false));
  report("the same with a 20,000-byte BLOB:", measure(stream, pg, rows, true));

  VL_stream_free(stream);
  VL_connection_free(connection);
  PQfinish(pg);
  bench::drop_table(instance, kTable);
  DB_instance_close(instance);
  return 0;
}
