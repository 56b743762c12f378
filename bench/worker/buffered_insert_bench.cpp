/* vlmworker-buffered-insert-bench: 100,000 rows by default of 4 attributes
   (an integer, a 32-character text, a double and a small integer) and a
   point shape inserted into a binary layer through the listener and a
   worker with VL_stream_insert_table in buffered mode, a setter per column,
   VL_stream_execute per row and VL_stream_flush_buffered_writes, against
   the same rows (the point as its x and y) inserted through libpq as a
   prepared INSERT of 250 rows, in alternating rounds of the same run.
   Prints the time per pass of each and the ratio (the goal: within 2).

   Then the floor: the rows the worker stored in the layer's three tables
   (feature, spatial index, business, in the order the worker writes them)
   inserted again through libpq as prepared binary INSERTs of 250 rows
   each, one transaction, after drawing the feature ids as the worker does
   (one value of the layer's id sequence per ten ids, a round trip each):
   what the layer's tables, indexes, trigger and id draws cost without the
   worker, against the same baseline; the id draws' share is printed too.

   Usage: vlmworker-buffered-insert-bench USER [rows]
   The login's password on the first line of standard input; VLMHOME names
   the home folder whose bin holds vlmhub and vlmworker; the libpq
   environment names a database set up for the DBMS layer, for example:

     eval "$(scripts/pg-cluster env)"; export PGDATABASE=velmor_run  # scripts/run made it
     printf '%s\n' "$pw" | build/release/platform/oci/vlmoci-setup --user BENCH
     printf '%s\n' "$pw" | VLMHOME=$PWD/build/release/home \
       build/release/bench/worker/vlmworker-buffered-insert-bench BENCH

   The bench makes the layer BI_POINTS (kept for the next run: the worker
   does not remove layers yet) and the table BI_PLAIN, empties them between
   rounds and drops BI_PLAIN at the end. */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>
#include <string>
#include <vector>

#include "bench_libpq.h"
#include "bench_login.h"
#include "bench_sql.h"
#include "gk_generate.h"
#include "listener_sessions.h"
#include "vlm_column_values_api.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_stream_api.h"
#include "vlm_write_api.h"

namespace
{

using bench::Clock;
using bench::fail;
using bench::seconds_since;

constexpr int kRounds = 3;
constexpr int kBatch = 250;
constexpr char kLayerTable[] = "BI_POINTS";
constexpr char kPlainTable[] = "BI_PLAIN";

struct Row {
  int32_t id;
  std::string name;
  double value;
  int32_t kind;
  double x, y;
};

std::vector<Row> make_rows(int32_t count)
{
  std::vector<Row> rows;
  rows.reserve(static_cast<size_t>(count));
  for (int32_t i = 1; i <= count; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "point number %019d", i);
    rows.push_back({i, name, i * 0.25, i % 7, (i % 1000) + 0.5, (i / 1000) + 0.5});
  }
  return rows;
}

VL_COORDREF *plane()
{
  VL_COORDREF *coordref = nullptr;
  const VL_ENVELOPE extent{0, 0, 1000, 1000};
  if (VL_coordref_create(&coordref) != 0 || VL_coordref_set_xy_by_envelope(coordref, &extent) != 0)
    fail("no coordinate reference");
  return coordref;
}

// The layer of an earlier run is kept: the worker does not remove layers
// yet.
void make_layer(DB_INSTANCE *instance, VL_CONNECTION *connection, VL_COORDREF *coordref)
{
  bench::drop_table(instance, kPlainTable);
  bench::run_sql(instance, std::string("CREATE TABLE ") + kPlainTable +
                               " (id INTEGER, name VARCHAR2(32), value FLOAT(64), kind INTEGER, "
                               "x FLOAT(64), y FLOAT(64))");
  VL_LAYERINFO *known = nullptr;
  const bool kept = VL_layerinfo_create(nullptr, &known) == 0 &&
                    VL_layer_get_info(connection, kLayerTable, "SHAPE", known) == 0;
  VL_layerinfo_free(known);
  if (kept)
    return;
  bench::drop_table(instance, kLayerTable);
  bench::run_sql(instance, std::string("CREATE TABLE ") + kLayerTable +
                               " (id INTEGER, name VARCHAR2(32), value FLOAT(64), kind INTEGER, "
                               "shape INTEGER)");
  VL_LAYERINFO *layer = nullptr;
  const VL_ENVELOPE extent{0, 0, 1000, 1000};
  if (VL_layerinfo_create(coordref, &layer) != 0 ||
      VL_layerinfo_set_spatial_column(layer, kLayerTable, "SHAPE") != 0 ||
      VL_layerinfo_set_shape_types(layer, 0x13) != 0 ||
      VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY) != 0 ||
      VL_layerinfo_set_grid_sizes(layer, 100, 0, 0) != 0 ||
      VL_layerinfo_set_envelope(layer, &extent) != 0 ||
      VL_layer_create(connection, layer, 10, 4) != 0)
    fail(std::string("the layer could not be made: ") + connection->error.err_msg1);
  VL_layerinfo_free(layer);
}

void worker_pass(VL_STREAM *stream, VL_SHAPE *shape, const std::vector<Row> &rows)
{
  char id[] = "ID", name[] = "NAME", value[] = "VALUE", kind[] = "KIND", geometry[] = "SHAPE";
  char *columns[] = {id, name, value, kind, geometry};
  if (VL_stream_insert_table(stream, kLayerTable, 5, columns) != 0 ||
      VL_stream_set_write_mode(stream, 1) != 0)
    fail("the insert could not be prepared");
  for (const Row &row : rows) {
    const VL_POINT point{row.x, row.y};
    if (GkShapeGeneratePoint(1, &point, nullptr, nullptr, &shape->geometry) != 0 ||
        VL_stream_set_integer(stream, 1, &row.id) != 0 ||
        VL_stream_set_string(stream, 2, row.name.c_str()) != 0 ||
        VL_stream_set_double(stream, 3, &row.value) != 0 ||
        VL_stream_set_integer(stream, 4, &row.kind) != 0 ||
        VL_stream_set_shape(stream, 5, shape) != 0 || VL_stream_execute(stream) != 0)
      fail("row " + std::to_string(row.id) + " could not be inserted");
  }
  if (VL_stream_flush_buffered_writes(stream) != 0 || VL_stream_close(stream, 1) != 0)
    fail("the rows could not be flushed");
}

void libpq_pass(PGconn *pg, const std::vector<Row> &rows)
{
  std::vector<std::string> texts(rows.size() * 6);
  std::vector<const char *> values(kBatch * 6);
  PGresult *result = PQexec(pg, "BEGIN");
  PQclear(result);
  for (size_t first = 0; first < rows.size(); first += kBatch) {
    const size_t count = std::min<size_t>(kBatch, rows.size() - first);
    for (size_t k = 0; k < count; ++k) {
      const Row &row = rows[first + k];
      std::string *slot = &texts[(first + k) * 6];
      slot[0] = std::to_string(row.id);
      slot[1] = row.name;
      slot[2] = std::to_string(row.value);
      slot[3] = std::to_string(row.kind);
      slot[4] = std::to_string(row.x);
      slot[5] = std::to_string(row.y);
      for (int c = 0; c < 6; ++c)
        values[k * 6 + c] = slot[c].c_str();
    }
    const char *statement = count == static_cast<size_t>(kBatch) ? "bi_batch" : nullptr;
    std::string sql;
    if (!statement) {
      sql = std::string("INSERT INTO bi_plain VALUES ");
      for (size_t k = 0; k < count; ++k)
        sql += (k ? ", ($" : "($") + std::to_string(k * 6 + 1) + ", $" + std::to_string(k * 6 + 2) +
               ", $" + std::to_string(k * 6 + 3) + ", $" + std::to_string(k * 6 + 4) + ", $" +
               std::to_string(k * 6 + 5) + ", $" + std::to_string(k * 6 + 6) + ")";
      result = PQexecParams(pg, sql.c_str(), static_cast<int>(count * 6), nullptr, values.data(),
                            nullptr, nullptr, 0);
    } else {
      result = PQexecPrepared(pg, statement, kBatch * 6, values.data(), nullptr, nullptr, 0);
    }
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
      fail(std::string("libpq: ") + PQerrorMessage(pg));
    PQclear(result);
  }
  result = PQexec(pg, "COMMIT");
  PQclear(result);
}

void prepare_batch(PGconn *pg)
{
  std::string sql = "INSERT INTO bi_plain VALUES ";
  for (int k = 0; k < kBatch; ++k)
    sql += (k ? ", ($" : "($") + std::to_string(k * 6 + 1) + ", $" + std::to_string(k * 6 + 2) +
           ", $" + std::to_string(k * 6 + 3) + ", $" + std::to_string(k * 6 + 4) + ", $" +
           std::to_string(k * 6 + 5) + ", $" + std::to_string(k * 6 + 6) + ")";
  PGresult *result = PQprepare(pg, "bi_batch", sql.c_str(), kBatch * 6, nullptr);
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    fail(std::string("libpq: ") + PQerrorMessage(pg));
  PQclear(result);
}

// Empties both tables and the layer's feature and index tables.
void empty_tables(PGconn *pg)
{
  PGresult *result = PQexec(
      pg, "DO $$ DECLARE t text; BEGIN FOR t IN SELECT tablename FROM pg_tables WHERE schemaname "
          "= current_schema() AND (tablename IN ('bi_points', 'bi_plain') OR tablename IN "
          "(SELECT 'f' || layer_id FROM vlm.layers WHERE table_name = 'BI_POINTS') OR tablename "
          "IN (SELECT 's' || layer_id FROM vlm.layers WHERE table_name = 'BI_POINTS')) LOOP "
          "EXECUTE 'TRUNCATE ' || t; END LOOP; END $$");
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    fail(std::string("cannot empty the tables: ") + PQerrorMessage(pg));
  PQclear(result);
}

// The rows the worker stored in one of the layer's tables, binary, in its
// key's order; the floor pass inserts them again kBatch at a time.
struct StoredRows {
  std::string table;
  std::string columns;
  int count = 0;                   // of columns
  std::vector<std::string> values; // row-major; nulls marked in `nulls`
  std::vector<char> nulls;
  size_t rows() const
  {
    return nulls.size() / static_cast<size_t>(count);
  }
};

std::string layer_table(PGconn *pg, char prefix)
{
  PGresult *result = PQexec(pg, "SELECT layer_id FROM vlm.layers WHERE table_name = 'BI_POINTS'");
  if (PQresultStatus(result) != PGRES_TUPLES_OK || PQntuples(result) != 1)
    fail(std::string("no layer id: ") + PQerrorMessage(pg));
  std::string name = std::string(1, prefix) + PQgetvalue(result, 0, 0);
  PQclear(result);
  return name;
}

std::string insert_of(const StoredRows &stored, size_t rows)
{
  std::string sql = "INSERT INTO " + stored.table + " (" + stored.columns + ") VALUES ";
  for (size_t k = 0, n = 1; k < rows; ++k) {
    sql += k ? ", (" : "(";
    for (int c = 0; c < stored.count; ++c)
      sql += (c ? ", $" : "$") + std::to_string(n++);
    sql += ")";
  }
  return sql;
}

StoredRows read_stored(PGconn *pg, const std::string &table, const char *columns, const char *order)
{
  StoredRows stored;
  stored.table = table;
  stored.columns = columns;
  const std::string sql =
      std::string("SELECT ") + columns + " FROM " + table + " ORDER BY " + order;
  PGresult *result = PQexecParams(pg, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 1);
  if (PQresultStatus(result) != PGRES_TUPLES_OK)
    fail(std::string("cannot read ") + table + ": " + PQerrorMessage(pg));
  stored.count = PQnfields(result);
  for (int r = 0; r < PQntuples(result); ++r)
    for (int c = 0; c < stored.count; ++c) {
      stored.nulls.push_back(static_cast<char>(PQgetisnull(result, r, c)));
      stored.values.emplace_back(PQgetvalue(result, r, c),
                                 static_cast<size_t>(PQgetlength(result, r, c)));
    }
  PQclear(result);
  result = PQprepare(pg, ("floor_" + table).c_str(), insert_of(stored, kBatch).c_str(),
                     kBatch * stored.count, nullptr);
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    fail(std::string("libpq: ") + PQerrorMessage(pg));
  PQclear(result);
  return stored;
}

// Rows [first, first + rows) of `stored` as one INSERT.
void insert_stored(PGconn *pg, const StoredRows &stored, size_t first, size_t rows)
{
  const size_t n = rows * static_cast<size_t>(stored.count);
  const size_t base = first * static_cast<size_t>(stored.count);
  std::vector<const char *> values(n);
  std::vector<int> lengths(n), formats(n, 1);
  for (size_t i = 0; i < n; ++i) {
    values[i] = stored.nulls[base + i] ? nullptr : stored.values[base + i].data();
    lengths[i] = static_cast<int>(stored.values[base + i].size());
  }
  PGresult *result =
      rows == static_cast<size_t>(kBatch)
          ? PQexecPrepared(pg, ("floor_" + stored.table).c_str(), static_cast<int>(n),
                           values.data(), lengths.data(), formats.data(), 0)
          : PQexecParams(pg, insert_of(stored, rows).c_str(), static_cast<int>(n), nullptr,
                         values.data(), lengths.data(), formats.data(), 0);
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    fail(std::string("libpq floor: ") + PQerrorMessage(pg));
  PQclear(result);
}

// The layer's three tables, read after a worker pass.
struct LayerRows {
  StoredRows features, index, business;
};

LayerRows read_layer(PGconn *pg)
{
  return {read_stored(pg, layer_table(pg, 'f'),
                      "fid, numofpts, entity, eminx, eminy, emaxx, emaxy, eminz, emaxz, "
                      "min_measure, max_measure, area, len, points",
                      "fid"),
          read_stored(pg, layer_table(pg, 's'), "sp_fid, gx, gy, eminx, eminy, emaxx, emaxy",
                      "sp_fid, gx, gy"),
          read_stored(pg, "bi_points", "id, name, value, kind, shape", "shape")};
}

// The statement that draws a block of ten feature ids.
void prepare_id_draw(PGconn *pg)
{
  const std::string sql = "SELECT nextval('" + layer_table(pg, 'i') + "')";
  PGresult *result = PQprepare(pg, "floor_ids", sql.c_str(), 0, nullptr);
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    fail(std::string("libpq: ") + PQerrorMessage(pg));
  PQclear(result);
}

// The floor: the layer's rows inserted again batch by batch, as the worker
// writes them (the ids drawn, feature rows, their index rows, then the
// business rows the trigger checks against the feature rows), in one
// transaction; the seconds the id draws took are added to *draws.
void floor_pass(PGconn *pg, const LayerRows &layer, double *draws)
{
  PGresult *result = PQexec(pg, "BEGIN");
  PQclear(result);
  for (size_t first = 0; first < layer.business.rows(); first += kBatch) {
    const size_t rows = std::min<size_t>(kBatch, layer.business.rows() - first);
    const auto start = Clock::now();
    for (size_t id = 0; id < rows; id += 10) {
      result = PQexecPrepared(pg, "floor_ids", 0, nullptr, nullptr, nullptr, 0);
      if (PQresultStatus(result) != PGRES_TUPLES_OK)
        fail(std::string("libpq floor: ") + PQerrorMessage(pg));
      PQclear(result);
    }
    *draws += seconds_since(start);
    insert_stored(pg, layer.features, first, rows);
    insert_stored(pg, layer.index, first, rows);
    insert_stored(pg, layer.business, first, rows);
  }
  result = PQexec(pg, "COMMIT");
  PQclear(result);
}

// Empties the layer's three tables.
void empty_layer(PGconn *pg, const LayerRows &layer)
{
  PGresult *result = PQexec(pg, ("TRUNCATE " + layer.features.table + ", " + layer.index.table +
                                 ", " + layer.business.table)
                                    .c_str());
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    fail(std::string("cannot empty the layer: ") + PQerrorMessage(pg));
  PQclear(result);
}

int64_t rows_in(PGconn *pg, const char *table)
{
  PGresult *result = PQexec(pg, (std::string("SELECT count(*) FROM ") + table).c_str());
  const int64_t count =
      PQresultStatus(result) == PGRES_TUPLES_OK ? std::atoll(PQgetvalue(result, 0, 0)) : -1;
  PQclear(result);
  return count;
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmworker-buffered-insert-bench");
  const char *programs = std::getenv("VLMHOME");
  const int32_t count = argc > 2 ? std::atoi(argv[2]) : 100000;
  if (argc < 2 || !programs || count < 1)
    fail("usage: VLMHOME=<home> vlmworker-buffered-insert-bench USER [rows], the password on "
         "standard input");
  const bench::ListenerSessions sessions(programs, argv[1]);
  DB_INSTANCE *instance = sessions.instance();
  PGconn *pg = sessions.pg();
  VL_CONNECTION *connection = sessions.connection();
  VL_COORDREF *coordref = plane();
  make_layer(instance, connection, coordref);
  prepare_batch(pg);
  VL_STREAM *stream = nullptr;
  VL_SHAPE *shape = nullptr;
  if (VL_stream_create(connection, &stream) != 0 || VL_shape_create(coordref, &shape) != 0)
    fail("no stream");
  const std::vector<Row> rows = make_rows(count);

  double worker = 0, libpq = 0, floor = 0, draws = 0;
  LayerRows layer;
  for (int round = 0; round < kRounds; ++round) {
    empty_tables(pg);
    auto start = Clock::now();
    worker_pass(stream, shape, rows);
    worker += seconds_since(start);
    if (round == 0) {
      layer = read_layer(pg);
      prepare_id_draw(pg);
      if (layer.features.rows() != static_cast<size_t>(count) ||
          layer.index.rows() != static_cast<size_t>(count))
        fail("the floor expects one feature and one index row per point");
    }
    empty_layer(pg, layer);
    start = Clock::now();
    floor_pass(pg, layer, &draws);
    floor += seconds_since(start);
    start = Clock::now();
    libpq_pass(pg, rows);
    libpq += seconds_since(start);
    if (rows_in(pg, "bi_points") != count || rows_in(pg, "bi_plain") != count)
      fail("the passes did not insert every row");
  }
  std::printf("%d rows of 4 attributes and a point, %d passes of each in alternating rounds\n"
              "  %-36s %9.2f ms\n  %-36s %9.2f ms\n  %-36s %9.2f\n",
              count, kRounds, "through the listener and a worker:", 1000 * worker / kRounds,
              "libpq, prepared INSERTs of 250 rows:", 1000 * libpq / kRounds,
              "ratio:", worker / libpq);
  std::printf("  %-36s %9.2f ms\n  %-36s %9.2f ms\n  %-36s %9.2f\n",
              "floor, the layer's rows through libpq:", 1000 * floor / kRounds,
              "of which the id draws:", 1000 * draws / kRounds, "floor / libpq:", floor / libpq);

  VL_shape_free(shape);
  VL_coordref_free(coordref);
  VL_stream_free(stream);
  VL_connection_free(connection);
  PQfinish(pg);
  bench::drop_table(instance, kPlainTable);
  DB_instance_close(instance);
  return 0;
}
