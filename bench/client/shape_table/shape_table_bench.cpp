/* vlmshape-table-bench: 100,000 polygons (default) stored in a shape table
   and in a PostGIS table with a GiST index, then the same windows searched
   in both in one run: VL_stable_search with one window filter that must
   meet the stored shape, against SELECT ... WHERE geom && window AND
   ST_Intersects(geom, window) through libpq. Every window must find the
   same ids in both. Prints both times and their ratio (goal: the table
   within 1x of libpq).

   Usage: vlmshape-table-bench [polygons [windows]]; connects through the
   libpq environment (eval "$(scripts/pg-cluster env)") to a database where
   PostGIS can be made; the PostGIS table is a temporary one. */
#include "vlm_connection.h"
#include "vlm_coordref_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_shape_table_api.h"

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr double kSide = 10000;  // the extent is 1 .. kSide + 1 on both axes
constexpr double kUnits = 1000;  // coordinates keep three decimals, exact on both sides

[[noreturn]] void fail(const std::string &what)
{
  std::fprintf(stderr, "vlmshape-table-bench: %s\n", what.c_str());
  std::exit(1);
}

double seconds_since(Clock::time_point start)
{
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A value with three decimals.
double grid(double value)
{
  return std::round(value * kUnits) / kUnits;
}

// A quadrilateral around (x, y), counter-clockwise, closed.
struct Polygon {
  VL_POINT points[5];
};

std::vector<Polygon> make_polygons(int32_t count, std::mt19937 &random)
{
  std::uniform_real_distribution<double> place(60, kSide - 60);
  std::uniform_real_distribution<double> reach(2, 50);
  std::vector<Polygon> polygons(static_cast<size_t>(count));
  for (Polygon &p : polygons) {
    const double x = place(random);
    const double y = place(random);
    p.points[0] = {grid(x - reach(random)), grid(y - reach(random))};
    p.points[1] = {grid(x + reach(random)), grid(y - reach(random))};
    p.points[2] = {grid(x + reach(random)), grid(y + reach(random))};
    p.points[3] = {grid(x - reach(random)), grid(y + reach(random))};
    p.points[4] = p.points[0];
  }
  return polygons;
}

std::string wkt(const Polygon &p)
{
  std::string text = "POLYGON((";
  char number[64];
  for (int i = 0; i < 5; ++i) {
    std::snprintf(number, sizeof number, "%s%.3f %.3f", i ? "," : "", p.points[i].x,
                  p.points[i].y);
    text += number;
  }
  return text + "))";
}

void exec(PGconn *pg, const char *sql)
{
  PGresult *result = PQexec(pg, sql);
  const ExecStatusType status = PQresultStatus(result);
  PQclear(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_COPY_IN)
    fail(std::string(sql) + ": " + PQerrorMessage(pg));
}

void load_postgis(PGconn *pg, const std::vector<Polygon> &polygons)
{
  exec(pg, "CREATE EXTENSION IF NOT EXISTS postgis");
  exec(pg, "CREATE TEMPORARY TABLE bench_polygons (id integer PRIMARY KEY, geom geometry)");
  exec(pg, "COPY bench_polygons (id, geom) FROM STDIN");
  std::string batch;
  for (size_t i = 0; i < polygons.size(); ++i) {
    batch += std::to_string(i + 1) + "\t" + wkt(polygons[i]) + "\n";
    if (batch.size() > (1u << 20) || i + 1 == polygons.size()) {
      if (PQputCopyData(pg, batch.data(), static_cast<int>(batch.size())) != 1)
        fail(std::string("COPY: ") + PQerrorMessage(pg));
      batch.clear();
    }
  }
  if (PQputCopyEnd(pg, nullptr) != 1)
    fail(std::string("COPY end: ") + PQerrorMessage(pg));
  PGresult *result = PQgetResult(pg);
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    fail(std::string("COPY: ") + PQerrorMessage(pg));
  PQclear(result);
  while ((result = PQgetResult(pg)) != nullptr)
    PQclear(result);
  exec(pg, "CREATE INDEX ON bench_polygons USING gist (geom)");
  exec(pg, "ANALYZE bench_polygons");
}

std::vector<int32_t> postgis_window(PGconn *pg, const VL_ENVELOPE &w)
{
  char values[4][32];
  std::snprintf(values[0], sizeof values[0], "%.3f", w.minx);
  std::snprintf(values[1], sizeof values[1], "%.3f", w.miny);
  std::snprintf(values[2], sizeof values[2], "%.3f", w.maxx);
  std::snprintf(values[3], sizeof values[3], "%.3f", w.maxy);
  const char *params[] = {values[0], values[1], values[2], values[3]};
  PGresult *result = PQexecPrepared(pg, "window", 4, params, nullptr, nullptr, 0);
  if (PQresultStatus(result) != PGRES_TUPLES_OK)
    fail(std::string("window query: ") + PQerrorMessage(pg));
  std::vector<int32_t> ids;
  for (int row = 0; row < PQntuples(result); ++row)
    ids.push_back(std::atoi(PQgetvalue(result, row, 0)));
  PQclear(result);
  return ids;
}

int32_t collect(void *argument, VL_SHAPE *, int32_t id, void *, int16_t, int32_t *)
{
  static_cast<std::vector<int32_t> *>(argument)->push_back(id);
  return 1;
}

} // namespace

int main(int argc, char **argv)
{
  const int32_t count = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int32_t windows = argc > 2 ? std::atoi(argv[2]) : 200;
  if (count < 1 || windows < 1)
    fail("usage: vlmshape-table-bench [polygons [windows]]");
  std::mt19937 random(132);
  const std::vector<Polygon> polygons = make_polygons(count, random);
  std::vector<VL_ENVELOPE> boxes;
  std::uniform_real_distribution<double> corner(1, kSide - 400);
  std::uniform_real_distribution<double> size(50, 400);
  for (int32_t i = 0; i < windows; ++i) {
    const double x = grid(corner(random));
    const double y = grid(corner(random));
    boxes.push_back({x, y, grid(x + size(random)), grid(y + size(random))});
  }

  // The shape operations run while the process holds a connection record.
  VL_CONNECTION *connection = nullptr;
  if (VLS_connection_make(VLS_connection_check_word(7, &connection), 7, &connection) != 0)
    fail("connection record");
  VL_COORDREF *coordref = nullptr;
  if (VL_coordref_create(&coordref) != 0 || VL_coordref_set_xy(coordref, 0, 0, kUnits) != 0)
    fail("coordinate reference");
  const VL_ENVELOPE extent{1, 1, kSide + 1, kSide + 1};
  VL_STABLE *table = nullptr;
  if (VL_stable_create(&extent, coordref, &table) != 0)
    fail("shape table");
  VL_SHAPE *shape = nullptr;
  if (VL_shape_create(coordref, &shape) != 0)
    fail("shape");
  Clock::time_point start = Clock::now();
  for (size_t i = 0; i < polygons.size(); ++i) {
    if (VL_shape_generate_polygon(5, 1, nullptr, polygons[i].points, nullptr, nullptr, shape) != 0 ||
        VL_stable_add_shape(table, shape, static_cast<int32_t>(i + 1), nullptr) != 0)
      fail("polygon " + std::to_string(i + 1));
  }
  const double table_load = seconds_since(start);

  PGconn *pg = PQconnectdb("");
  if (PQstatus(pg) != CONNECTION_OK)
    fail(std::string("libpq: ") + PQerrorMessage(pg));
  start = Clock::now();
  load_postgis(pg, polygons);
  const double postgis_load = seconds_since(start);
  PGresult *prepared = PQprepare(
      pg, "window",
      "SELECT id FROM bench_polygons WHERE geom && ST_MakeEnvelope($1, $2, $3, $4) "
      "AND ST_Intersects(geom, ST_MakeEnvelope($1, $2, $3, $4))",
      4, nullptr);
  if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
    fail(std::string("prepare: ") + PQerrorMessage(pg));
  PQclear(prepared);

  // Alternating rounds: the table, then libpq, window by window.
  VL_SHAPE *window = nullptr;
  if (VL_shape_create(coordref, &window) != 0)
    fail("window shape");
  double table_time = 0;
  double postgis_time = 0;
  long found = 0;
  for (int32_t i = 0; i < windows; ++i) {
    std::vector<int32_t> from_table;
    start = Clock::now();
    if (VL_shape_generate_rectangle(&boxes[static_cast<size_t>(i)], window) != 0)
      fail("window");
    VL_FILTER filter{};
    filter.filter_type = VL_SHAPE_FILTER;
    filter.filter.shape = window;
    filter.method = 6; // envelope touch or interiors meet
    filter.truth = 1;
    if (VL_stable_search(table, 1, &filter, collect, &from_table) != 0)
      fail("search");
    table_time += seconds_since(start);
    start = Clock::now();
    std::vector<int32_t> from_postgis = postgis_window(pg, boxes[static_cast<size_t>(i)]);
    postgis_time += seconds_since(start);
    std::sort(from_table.begin(), from_table.end());
    std::sort(from_postgis.begin(), from_postgis.end());
    if (from_table != from_postgis)
      fail("window " + std::to_string(i) + ": the table found " +
           std::to_string(from_table.size()) + " polygons, PostGIS " +
           std::to_string(from_postgis.size()));
    found += static_cast<long>(from_table.size());
  }
  std::printf("%d polygons loaded: table %.3f s, PostGIS %.3f s (COPY and index)\n", count,
              table_load, postgis_load);
  std::printf("%d windows, %ld polygons found alike: table %.4f s, libpq %.4f s\n", windows,
              found, table_time, postgis_time);
  std::printf("ratio table/libpq %.2f (goal <= 1)\n", table_time / postgis_time);

  PQfinish(pg);
  VL_shape_free(window);
  VL_shape_free(shape);
  VL_stable_free(table);
  VL_coordref_free(coordref);
  VLS_connection_list_remove(connection);
  VLS_connection_destroy(connection);
  return 0;
}
