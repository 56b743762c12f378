// A layer in SDO_GEOMETRY storage from creation to removal through the
// listener and a worker: its column, metadata row and spatial index made,
// shapes written through a stream and read back in SQL, a window answered
// through the GiST index, the layer's extent equal to PostGIS's, its index
// made again for new parameters, and its definition and metadata row gone
// after removal; spatial filters without a search tested on every row's
// geometry, selected or not, as a brute-force test has them; the extent of
// a log file's rows read in a state and over a join.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <algorithm>

#include "client_statements.h"
#include "gk_relate.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "ops/srchtest.h"
#include "superuser_value.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_fetch_api.h"
#include "vlm_filter.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_log_api.h"
#include "vlm_query_api.h"
#include "vlm_queryinfo_api.h"
#include "vlm_registration_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_spatial_index.h"
#include "vlm_state_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_table_view_api.h"
#include "vlm_write_api.h"

namespace sdo_layer_end_to_end_test
{
namespace
{

using namespace hub_test;

constexpr const char *kTable = "E2E_SDO_PARCELS";

// The plan of a query with sequential scans switched off.
std::string plan(const std::string &sql)
{
  PGconn *pg = PQconnectdb("");
  std::string out;
  PQclear(PQexec(pg, "SET enable_seqscan = off"));
  PGresult *result = PQexec(pg, ("EXPLAIN " + sql).c_str());
  for (int row = 0; PQresultStatus(result) == PGRES_TUPLES_OK && row < PQntuples(result); ++row)
    out += std::string(PQgetvalue(result, row, 0)) + "\n";
  PQclear(result);
  PQfinish(pg);
  return out;
}

class SdoLayer : public ClientSession
{
protected:
  void SetUp() override
  {
    ClientSession::SetUp();
    if (HasFatalFailure())
      return;
    const VL_ENVELOPE extent{0, 0, 1000, 1000};
    ASSERT_EQ(VL_coordref_create(&coordref), 0);
    ASSERT_EQ(VL_coordref_set_xy_by_envelope(coordref, &extent), 0);
    VL_layer_delete(connection, kTable, "SHAPE");
    stream_test::client_statement(connection, std::string("DROP TABLE ") + kTable);
  }
  void TearDown() override
  {
    for (VL_SHAPE *shape : made)
      VL_shape_free(shape);
    VL_coordref_free(coordref);
    ClientSession::TearDown();
  }
  // The table of the columns given and a layer of areas on its column
  // SHAPE over (0, 0)-(1000, 1000) in the storage asked for.
  void create_sdo_layer(const char *table, int32_t storage = VL_STORAGE_EXTERNAL,
                        const char *columns = "ID INTEGER PRIMARY KEY")
  {
    ASSERT_EQ(stream_test::client_statement(connection, std::string("CREATE TABLE ") + table +
                                                            " (" + columns + ")"),
              0);
    const VL_ENVELOPE extent{0, 0, 1000, 1000};
    VL_LAYERINFO *layer = nullptr;
    ASSERT_EQ(VL_layerinfo_create(coordref, &layer), 0);
    EXPECT_EQ(VL_layerinfo_set_spatial_column(layer, table, "SHAPE"), 0);
    EXPECT_EQ(VL_layerinfo_set_shape_types(layer, 0x10), 0);
    EXPECT_EQ(VL_layerinfo_set_storage_type(layer, storage), 0);
    EXPECT_EQ(VL_layerinfo_set_spatial_index(layer, SPIDX_RTREE, 0, 0, 0), 0);
    EXPECT_EQ(VL_layerinfo_set_envelope(layer, &extent), 0);
    const VL_ERROR_CODE created = VL_layer_create(connection, layer, 10, 5);
    VL_layerinfo_free(layer);
    ASSERT_EQ(created, 0) << connection->error.err_msg1;
  }
  VL_SHAPE *box(double x, double y, double w, double h)
  {
    VL_SHAPE *shape = nullptr;
    EXPECT_EQ(VL_shape_create(coordref, &shape), 0);
    made.push_back(shape);
    const VL_POINT ring[] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
    EXPECT_EQ(VL_shape_generate_polygon(5, 1, nullptr, ring, nullptr, nullptr, shape), 0);
    return shape;
  }
  VL_COORDREF *coordref = nullptr;
  std::vector<VL_SHAPE *> made;
};

constexpr int16_t kSearchWhenPossible = 2;
constexpr int16_t kSpatialFirst = 1;
constexpr int32_t kEnvelopeSearch = 0;

TEST_F(SdoLayer, MadeWrittenQueriedMeasuredAndRemoved)
{
  ASSERT_NO_FATAL_FAILURE(create_sdo_layer(kTable));
  VL_LAYERINFO *read = nullptr;
  ASSERT_EQ(VL_layerinfo_create(nullptr, &read), 0);
  EXPECT_EQ(VL_layer_get_info(connection, kTable, "SHAPE", read), 0);
  int32_t layer_id = 0, storage = 0;
  EXPECT_EQ(VL_layerinfo_get_id(read, &layer_id), 0);
  EXPECT_EQ(VL_layerinfo_get_storage_type(read, &storage), 0);
  EXPECT_EQ(storage, VL_STORAGE_EXTERNAL);
  VL_layerinfo_free(read);

  const std::string lower = "lower(relname) = 'e2e_sdo_parcels'";
  EXPECT_EQ(
      superuser_value("SELECT format_type(atttypid, NULL) FROM pg_attribute a JOIN pg_class c ON "
                      "c.oid = a.attrelid WHERE lower(c.relname) = 'e2e_sdo_parcels' AND "
                      "lower(a.attname) = 'shape'"),
      "mdsys.sdo_geometry");
  EXPECT_EQ(superuser_value("SELECT count(*) FROM mdsys.spatial_index s JOIN pg_class c ON c.oid = "
                            "s.table_oid WHERE " +
                            lower),
            "1");
  EXPECT_EQ(superuser_value("SELECT count(*) FROM oracompat.all_sdo_geom_metadata WHERE "
                            "lower(table_name) = 'e2e_sdo_parcels'"),
            "1");

  // Three squares written through a stream, read back whole.
  const std::map<int32_t, VL_ENVELOPE> sent = {
      {1, {10, 10, 60, 60}}, {2, {400, 400, 450, 480}}, {3, {800, 100, 900, 150}}};
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  char id[] = "ID", shape_column[] = "SHAPE";
  char *columns[] = {id, shape_column};
  ASSERT_EQ(VL_stream_insert_table(stream, kTable, 2, columns), 0)
      << connection->error.err_msg1 << " " << connection->error.err_msg2;
  for (const auto &[key, e] : sent) {
    int32_t value = key;
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &value), 0);
    ASSERT_EQ(VL_stream_set_shape(stream, 2, box(e.minx, e.miny, e.maxx - e.minx, e.maxy - e.miny)),
              0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << key << " " << connection->error.err_msg1;
  }
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  VL_stream_free(stream);
  const std::string table = std::string(DB_TEST_USER) + ".e2e_sdo_parcels";
  // The rows as the database holds them, to the coordinate reference's
  // resolution.
  EXPECT_EQ(
      superuser_value("SELECT string_agg(concat_ws(' ', id, round(postgis.ST_XMin(b)::numeric, 3), "
                      "round(postgis.ST_YMin(b)::numeric, 3), round(postgis.ST_XMax(b)::numeric, "
                      "3), round(postgis.ST_YMax(b)::numeric, 3)), ';' ORDER BY id) FROM (SELECT "
                      "id, postgis.Box3D(mdsys.sdo_postgis(shape)) AS b FROM " +
                      table + ") x"),
      "1 10.000 10.000 60.000 60.000;2 400.000 400.000 450.000 480.000;3 800.000 100.000 "
      "900.000 150.000");

  // A window over the second square, answered through the GiST index.
  const std::string window = "SELECT id FROM " + table +
                             " WHERE mdsys.sdo_box(shape) && box(point(380, 380), "
                             "point(480, 480))";
  EXPECT_EQ(superuser_value("SELECT string_agg(id::text, ',') FROM (" + window + ") w"), "2");
  EXPECT_NE(plan(window).find("Index Scan using"), std::string::npos) << plan(window);
  VL_ENVELOPE computed{};
  double minz = -1, maxz = -1;
  ASSERT_EQ(
      VL_layer_calculate_extent(connection, kTable, "SHAPE", 0, &computed, &minz, &maxz, nullptr),
      0)
      << connection->error.err_msg1;
  const std::string postgis = superuser_value(
      "SELECT concat_ws(',', postgis.ST_XMin(e), postgis.ST_YMin(e), postgis.ST_XMax(e), "
      "postgis.ST_YMax(e)) FROM "
      "(SELECT postgis.ST_Extent(mdsys.sdo_postgis(shape)) AS e FROM " +
      std::string(DB_TEST_USER) + ".e2e_sdo_parcels) x");
  double expected[4] = {};
  ASSERT_EQ(std::sscanf(postgis.c_str(), "%lf,%lf,%lf,%lf", &expected[0], &expected[1],
                        &expected[2], &expected[3]),
            4)
      << postgis;
  EXPECT_NEAR(computed.minx, expected[0], 1e-9);
  EXPECT_NEAR(computed.miny, expected[1], 1e-9);
  EXPECT_NEAR(computed.maxx, expected[2], 1e-9);
  EXPECT_NEAR(computed.maxy, expected[3], 1e-9);
  EXPECT_NEAR(computed.maxx, 900, 1e-6);
  EXPECT_EQ(minz, 0);
  EXPECT_EQ(maxz, 0);

  // A view of the spatial column gets its view layer; its rows come back
  // with their shapes.
  {
    const char *view_columns[] = {"ID", "SHAPE"};
    char base[] = "E2E_SDO_PARCELS";
    char *tables[] = {base};
    char where[] = "ID <> 2";
    const VL_SQL_CONSTRUCT only{1, tables, where};
    ASSERT_EQ(VL_table_create_view(connection, "E2E_SDO_PARCELS_V", 2, 2, view_columns,
                                   view_columns, &only),
              0)
        << connection->error.err_msg1;
    VL_STREAM *query = nullptr;
    ASSERT_EQ(VL_stream_create(connection, &query), 0);
    char view[] = "E2E_SDO_PARCELS_V";
    char *views[] = {view};
    const VL_SQL_CONSTRUCT from_view{1, views, nullptr};
    ASSERT_EQ(VL_stream_query(query, 2, columns, &from_view), 0) << connection->error.err_msg1;
    ASSERT_EQ(VL_stream_execute(query), 0) << connection->error.err_msg1;
    VL_SHAPE *shape = box(0, 0, 1, 1);
    std::string rows;
    while (VL_stream_fetch(query) == 0) {
      int32_t key = 0;
      VL_ENVELOPE e{};
      EXPECT_EQ(VL_stream_get_integer(query, 1, &key), 0);
      EXPECT_EQ(VL_stream_get_shape(query, 2, shape), 0);
      EXPECT_EQ(VL_shape_get_extent(shape, 0, &e), 0);
      rows += std::to_string(key) + ":" + std::to_string(std::lround(e.minx)) + " ";
    }
    VL_stream_free(query);
    EXPECT_EQ(rows, "1:10 3:800 ");
    EXPECT_EQ(VL_table_delete(connection, "E2E_SDO_PARCELS_V"), 0) << connection->error.err_msg1;
  }

  // New index parameters make the column's index again: none, then fixed
  // tiles, then an R-tree; the window's answer stays.
  const struct {
    int32_t kind;
    double level;
    const char *indexes;
  } steps[] = {{SPIDX_NONE, 0, "0"}, {SPIDX_FIXED, 8, "1"}, {SPIDX_RTREE, 0, "1"}};
  for (const auto &step : steps) {
    SCOPED_TRACE(step.kind);
    VL_LAYERINFO *altered = nullptr;
    ASSERT_EQ(VL_layerinfo_create(nullptr, &altered), 0);
    ASSERT_EQ(VL_layer_get_info(connection, kTable, "SHAPE", altered), 0);
    ASSERT_EQ(VL_layerinfo_set_spatial_index(altered, step.kind, step.level, 0, 0), 0);
    EXPECT_EQ(VL_layer_alter(connection, altered), 0) << connection->error.err_msg1;
    ASSERT_EQ(VL_layer_get_info(connection, kTable, "SHAPE", altered), 0);
    int32_t kind = 0;
    LFLOAT p[3] = {};
    EXPECT_EQ(VL_layerinfo_get_spatial_index(altered, &kind, &p[0], &p[1], &p[2]), 0);
    EXPECT_EQ(kind, step.kind);
    VL_layerinfo_free(altered);
    EXPECT_EQ(
        superuser_value("SELECT count(*) FROM mdsys.spatial_index s JOIN pg_class c ON c.oid = "
                        "s.table_oid WHERE " +
                        lower),
        step.indexes);
    EXPECT_EQ(superuser_value("SELECT string_agg(id::text, ',') FROM (" + window + ") w"), "2");
  }

  // A search through the worker with the geometry column selected: the
  // window over the second square finds it, its shape read back whole.
  {
    VL_STREAM *search = nullptr;
    ASSERT_EQ(VL_stream_create(connection, &search), 0);
    char table_name[] = "E2E_SDO_PARCELS";
    char *tables[] = {table_name};
    const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
    ASSERT_EQ(VL_stream_query(search, 2, columns, &construct), 0) << connection->error.err_msg1;
    VL_FILTER filter{};
    std::snprintf(filter.table, sizeof filter.table, "%s", kTable);
    std::snprintf(filter.column, sizeof filter.column, "SHAPE");
    filter.filter_type = VL_SHAPE_FILTER;
    filter.filter.shape = box(380, 380, 100, 100);
    filter.method = kEnvelopeSearch;
    filter.truth = 1;
    ASSERT_EQ(VL_stream_set_spatial_constraints(search, kSearchWhenPossible, 0, 1, &filter), 0)
        << connection->error.err_msg1;
    ASSERT_EQ(VL_stream_execute(search), 0) << connection->error.err_msg1;
    std::vector<int32_t> ids;
    VL_SHAPE *got = box(0, 0, 1, 1);
    VL_ERROR_CODE status = 0;
    while ((status = VL_stream_fetch(search)) == 0) {
      int32_t value = 0;
      ASSERT_EQ(VL_stream_get_integer(search, 1, &value), 0);
      ids.push_back(value);
      ASSERT_EQ(VL_stream_get_shape(search, 2, got), 0);
      VL_ENVELOPE e{};
      ASSERT_EQ(VL_shape_get_extent(got, 0, &e), 0);
      EXPECT_NEAR(e.minx, 400, 1e-6);
      EXPECT_NEAR(e.maxy, 480, 1e-6);
    }
    EXPECT_EQ(status, -4) << connection->error.err_msg1;
    EXPECT_EQ(ids, std::vector<int32_t>{2});
    VL_stream_free(search);
  }

  ASSERT_EQ(VL_layer_delete(connection, kTable, "SHAPE"), 0) << connection->error.err_msg1;
  // The user's rows stay; the layer's definition and metadata row go, and
  // no feature or grid index table was ever made.
  EXPECT_EQ(superuser_value("SELECT count(*) FROM " + table), "3");
  EXPECT_EQ(superuser_value("SELECT count(*) FROM pg_class WHERE relname ~* '^[fs]" +
                            std::to_string(layer_id) +
                            "$' AND relnamespace = (SELECT oid FROM "
                            "pg_namespace WHERE lower(nspname) = lower('" DB_TEST_USER "'))"),
            "0");
  EXPECT_EQ(superuser_value("SELECT count(*) FROM oracompat.all_sdo_geom_metadata WHERE "
                            "lower(table_name) = 'e2e_sdo_parcels'"),
            "0");
  EXPECT_EQ(superuser_value("SELECT count(*) FROM vlm.layers WHERE lower(table_name) = "
                            "'e2e_sdo_parcels'"),
            "0");
  EXPECT_EQ(connection->link_lost, 0);
}

// A layer asked for in the SQL type is an Oracle Spatial layer (its new
// column gets the OBJECTID row-id column), and on a table with its
// geometry column a unique NUMBER column declared without precision is the
// row-id column: squares written through a stream are stored whole.
TEST_F(SdoLayer, TheSqlTypeAndAPlainNumberKeyMakeOracleSpatialLayers)
{
  const struct {
    const char *table;
    int32_t storage;
    const char *columns;
    const char *rowid_column;
  } cases[] = {
      {"E2E_SDO_ASKED", VL_STORAGE_SQL, "ID INTEGER PRIMARY KEY", "OBJECTID"},
      {"E2E_SDO_NUMBERED", VL_STORAGE_EXTERNAL, "ID NUMBER UNIQUE, SHAPE MDSYS.SDO_GEOMETRY", "ID"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.table);
    ASSERT_NO_FATAL_FAILURE(create_sdo_layer(c.table, c.storage, c.columns));
    VL_LAYERINFO *read = nullptr;
    ASSERT_EQ(VL_layerinfo_create(nullptr, &read), 0);
    EXPECT_EQ(VL_layer_get_info(connection, c.table, "SHAPE", read), 0);
    int32_t storage = 0;
    EXPECT_EQ(VL_layerinfo_get_storage_type(read, &storage), 0);
    EXPECT_EQ(storage, VL_STORAGE_EXTERNAL);
    VL_layerinfo_free(read);
    VL_REGINFO *registration = nullptr;
    ASSERT_EQ(VL_reginfo_create(&registration), 0);
    ASSERT_EQ(VL_registration_get_info(connection, c.table, registration), 0)
        << connection->error.err_msg1;
    char rowid_column[sizeof(VL_REGINFO::rowid_column)] = "";
    int32_t rowid_kind = 0;
    EXPECT_EQ(VL_reginfo_get_rowid_column(registration, rowid_column, &rowid_kind), 0);
    EXPECT_STREQ(rowid_column, c.rowid_column);
    VL_reginfo_free(registration);

    VL_STREAM *stream = nullptr;
    ASSERT_EQ(VL_stream_create(connection, &stream), 0);
    char id[] = "ID", shape_column[] = "SHAPE";
    char *columns[] = {id, shape_column};
    ASSERT_EQ(VL_stream_insert_table(stream, c.table, 2, columns), 0) << connection->error.err_msg1;
    for (int32_t key = 1; key <= 2; ++key) {
      const double number = key;
      ASSERT_EQ(c.storage == VL_STORAGE_SQL ? VL_stream_set_integer(stream, 1, &key)
                                            : VL_stream_set_double(stream, 1, &number),
                0);
      ASSERT_EQ(VL_stream_set_shape(stream, 2, box(100 * key, 100, 50, 60)), 0);
      ASSERT_EQ(VL_stream_execute(stream), 0) << key << " " << connection->error.err_msg1;
    }
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    VL_stream_free(stream);
    EXPECT_EQ(superuser_value(
                  "SELECT string_agg(concat_ws(' ', id, round(postgis.ST_XMin(b)::numeric, 3), "
                  "round(postgis.ST_YMax(b)::numeric, 3)), ';' ORDER BY id) FROM (SELECT id, "
                  "postgis.Box3D(mdsys.sdo_postgis(shape)) AS b FROM " DB_TEST_USER "." +
                  std::string(c.table) + ") x"),
              "1 100.000 160.000;2 200.000 160.000");

    ASSERT_EQ(VL_layer_delete(connection, c.table, "SHAPE"), 0) << connection->error.err_msg1;
    const std::string registration_id =
        superuser_value("SELECT registration_id FROM vlm.table_registry WHERE table_name = '" +
                        std::string(c.table) + "'");
    EXPECT_EQ(VL_table_delete(connection, c.table), 0) << connection->error.err_msg1;
    superuser_value("SELECT dbms_pipe.remove_pipe('Velmor_IdPipe" + registration_id + "')");
  }
  EXPECT_EQ(connection->link_lost, 0);
}

// Filters without a search envelope (the spatial filters go first): the
// worker tests every row's geometry, whether the client selects it or not.
TEST_F(SdoLayer, FiltersWithoutASearchTestEveryRowsGeometry)
{
  constexpr const char *kTable = "E2E_SDO_FILTERED";
  superuser_value("DROP TABLE IF EXISTS " DB_TEST_USER ".e2e_sdo_filtered");
  ASSERT_NO_FATAL_FAILURE(create_sdo_layer(kTable));

  // Boxes of 50 on a 5 x 5 grid of 100 (ID = row * 5 + column).
  std::map<int32_t, VL_SHAPE *> boxes;
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  char id[] = "ID", shape_column[] = "SHAPE";
  char *columns[] = {id, shape_column};
  ASSERT_EQ(VL_stream_insert_table(stream, kTable, 2, columns), 0)
      << connection->error.err_msg1 << " " << connection->error.err_msg2;
  for (int32_t key = 0; key < 25; ++key) {
    boxes[key] = box(key % 5 * 100 + 10, key / 5 * 100 + 10, 50, 50);
    int32_t value = key;
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &value), 0);
    ASSERT_EQ(VL_stream_set_shape(stream, 2, boxes[key]), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << key << " " << connection->error.err_msg1;
  }
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  VL_stream_free(stream);
  ASSERT_EQ(superuser_value("SELECT count(*) FROM " DB_TEST_USER ".e2e_sdo_filtered"), "25");

  VL_SHAPE *diamond = box(0, 0, 1, 1);
  const VL_POINT ring[] = {{250, 40}, {460, 250}, {250, 460}, {40, 250}, {250, 40}};
  ASSERT_EQ(VL_shape_generate_polygon(5, 1, nullptr, ring, nullptr, nullptr, diamond), 0);
  VL_FILTER filter{};
  std::snprintf(filter.table, sizeof filter.table, "%s", kTable);
  std::snprintf(filter.column, sizeof filter.column, "SHAPE");
  filter.filter_type = VL_SHAPE_FILTER;
  filter.filter.shape = diamond;
  filter.method = GK_SEARCH_II;
  filter.truth = 1;
  // The ids whose boxes' interiors meet the diamond's, above min_id.
  const auto brute_force = [&](int32_t min_id) {
    std::vector<int32_t> ids;
    for (auto &[key, shape] : boxes) {
      int32_t matrix[9] = {};
      uint32_t word = 0;
      EXPECT_EQ(GkShapeFindRelation(&diamond->geometry, &shape->geometry, matrix, &word), 0);
      if (matrix[4] >= 0 && key > min_id)
        ids.push_back(key);
    }
    return ids;
  };

  struct Case {
    int16_t columns;
    const char *where;
    int32_t min_id;
  } cases[] = {{2, nullptr, -1}, {1, nullptr, -1}, {2, "ID > 12", 12}, {1, "ID > 12", 12}};
  for (const Case &k : cases) {
    SCOPED_TRACE(std::to_string(k.columns) + (k.where ? k.where : ""));
    VL_STREAM *query = nullptr;
    ASSERT_EQ(VL_stream_create(connection, &query), 0);
    char table_name[] = "E2E_SDO_FILTERED";
    char *tables[] = {table_name};
    std::string clause = k.where ? k.where : "";
    const VL_SQL_CONSTRUCT construct{1, tables, k.where ? clause.data() : nullptr};
    VL_ERROR error{};
    ASSERT_EQ(VL_stream_query(query, k.columns, columns, &construct), 0)
        << (VL_stream_get_ext_error(query, &error), error.err_msg1) << " " << error.err_msg2 << " "
        << error.ext_error;
    ASSERT_EQ(VL_stream_set_spatial_constraints(query, kSpatialFirst, 0, 1, &filter), 0)
        << connection->error.err_msg1;
    ASSERT_EQ(VL_stream_execute(query), 0) << connection->error.err_msg1;
    std::vector<int32_t> ids;
    VL_SHAPE *got = box(0, 0, 1, 1);
    VL_ERROR_CODE status = 0;
    while ((status = VL_stream_fetch(query)) == 0) {
      int32_t value = 0;
      ASSERT_EQ(VL_stream_get_integer(query, 1, &value), 0);
      ids.push_back(value);
      if (k.columns < 2)
        continue;
      ASSERT_EQ(VL_stream_get_shape(query, 2, got), 0);
      VL_ENVELOPE e{}, expected{};
      ASSERT_EQ(VL_shape_get_extent(got, 0, &e), 0);
      ASSERT_EQ(VL_shape_get_extent(boxes.at(value), 0, &expected), 0);
      EXPECT_NEAR(e.minx, expected.minx, 1e-6) << value;
      EXPECT_NEAR(e.maxy, expected.maxy, 1e-6) << value;
    }
    EXPECT_EQ(status, -4) << connection->error.err_msg1;
    VL_stream_free(query);
    std::sort(ids.begin(), ids.end());
    const std::vector<int32_t> expected = brute_force(k.min_id);
    EXPECT_GT(expected.size(), 3u);
    EXPECT_LT(expected.size(), boxes.size()); // the filter drops boxes
    EXPECT_EQ(ids, expected);
  }

  ASSERT_EQ(VL_layer_delete(connection, kTable, "SHAPE"), 0) << connection->error.err_msg1;
  const std::string registration = superuser_value(
      "SELECT registration_id FROM vlm.table_registry WHERE table_name = 'E2E_SDO_FILTERED'");
  superuser_value("SELECT dbms_pipe.remove_pipe('Velmor_IdPipe" + registration + "')");
}

// The extent of a log file's rows, of a versioned table read in a state
// (its own rows added, its deleted rows gone) and over a join with another
// table, through a stream's query and through the log file's extent
// request.
TEST_F(SdoLayer, TheLogFilesExtentIsReadInAStateAndOverAJoin)
{
  constexpr const char *kLogged = "E2E_SDO_LOGGED";
  constexpr const char *kLog = "E2E_SDO_LOG";
  VL_layer_delete(connection, kLogged, "SHAPE");
  for (const char *table : {kLogged, "E2E_SDO_ZONES"})
    stream_test::client_statement(connection, std::string("DROP TABLE ") + table);
  VL_log_delete(connection, kLog);
  // A versioned table has no unique index.
  ASSERT_NO_FATAL_FAILURE(create_sdo_layer(kLogged, VL_STORAGE_EXTERNAL, "ID INTEGER"));
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  char id_column[] = "ID", shape_column[] = "SHAPE";
  char *columns[] = {id_column, shape_column};
  // Row `id` with a box of 50 at (x, y), written in the stream's state.
  const auto insert = [&](int32_t id, double x, double y) {
    ASSERT_EQ(VL_stream_insert_table(stream, kLogged, 2, columns), 0) << connection->error.err_msg1;
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &id), 0);
    ASSERT_EQ(VL_stream_set_shape(stream, 2, box(x, y, 50, 50)), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << id << " " << connection->error.err_msg1;
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
  };
  // Rows 1 to 3 at (100 * id, 100) in the table, then versioned; in a
  // state, row 2 deleted and row 4 added at (600, 600).
  for (int32_t id = 1; id <= 3; ++id)
    ASSERT_NO_FATAL_FAILURE(insert(id, 100.0 * id, 100));
  VL_REGINFO *registration = nullptr;
  ASSERT_EQ(VL_reginfo_create(&registration), 0);
  ASSERT_EQ(VL_registration_get_info(connection, kLogged, registration), 0);
  ASSERT_EQ(VL_reginfo_set_multiversion(registration, 1), 0);
  ASSERT_EQ(VL_registration_alter(connection, registration), 0) << connection->error.err_msg1;
  int32_t registration_id = 0;
  ASSERT_EQ(VL_reginfo_get_id(registration, &registration_id), 0);
  VL_reginfo_free(registration);
  const auto row_id = [&](int32_t id, bool in_state) {
    const std::string table =
        in_state ? "a" + std::to_string(registration_id) : std::string("e2e_sdo_logged");
    return std::atoi(superuser_value("SELECT objectid FROM " + stream_test::client_table(table) +
                                     " WHERE id = " + std::to_string(id))
                         .c_str());
  };
  VL_STATEINFO *state = nullptr;
  ASSERT_EQ(VL_stateinfo_create(&state), 0);
  ASSERT_EQ(VL_state_create(connection, state, 0, state), 0) << connection->error.err_msg1;
  int32_t state_id = 0;
  ASSERT_EQ(VL_stateinfo_get_id(state, &state_id), 0);
  VL_stateinfo_free(state);
  ASSERT_EQ(VL_stream_set_state(stream, state_id, 0, 0), 0);
  ASSERT_NO_FATAL_FAILURE(insert(4, 600, 600));
  ASSERT_EQ(VL_stream_set_state(stream, state_id, 0, 0), 0);
  ASSERT_EQ(VL_stream_delete_row(stream, kLogged, row_id(2, false)), 0)
      << connection->error.err_msg1;
  ASSERT_EQ(stream_test::client_statement(
                connection, "CREATE TABLE E2E_SDO_ZONES (PARCEL_ID INTEGER, KIND INTEGER)"),
            0);
  for (const char *zone : {"(1, 1)", "(2, 2)", "(3, 1)", "(4, 2)"})
    ASSERT_EQ(stream_test::client_statement(
                  connection, std::string("INSERT INTO E2E_SDO_ZONES VALUES ") + zone),
              0);

  // The log file lists rows 1, 2 and 4.
  char logged[] = "E2E_SDO_LOGGED", zones[] = "E2E_SDO_ZONES";
  VL_LOG log = 0;
  ASSERT_EQ(VL_log_open(connection, kLog, logged, VL_LOG_OPEN_CREATE, VL_LOG_PERSISTENCE_ON, &log),
            0)
      << connection->error.err_msg1;
  const std::vector<int32_t> ids = {row_id(1, false), row_id(2, false), row_id(4, true)};
  ASSERT_EQ(VL_log_add_id_list(connection, log, static_cast<int32_t>(ids.size()), ids.data()), 0);
  ASSERT_EQ(VL_log_close(connection, log), 0);

  const auto text = [](const VL_ENVELOPE &e) {
    char out[96];
    std::snprintf(out, sizeof out, "%g %g %g %g", e.minx, e.miny, e.maxx, e.maxy);
    return std::string(out);
  };
  const char *kind1 = "E2E_SDO_LOGGED.ID = E2E_SDO_ZONES.PARCEL_ID AND E2E_SDO_ZONES.KIND = 1";
  const char *kind2 = "E2E_SDO_LOGGED.ID = E2E_SDO_ZONES.PARCEL_ID AND E2E_SDO_ZONES.KIND = 2";
  struct Case {
    bool in_state;
    const char *join; // the zones joined under this condition, or none
    const char *extent;
  } cases[] = {
      {false, nullptr, "100 100 250 150"}, // rows 1 and 2
      {true, nullptr, "100 100 650 650"},  // rows 1 and 4
      {false, kind1, "100 100 150 150"},   // row 1
      {false, kind2, "200 100 250 150"},   // row 2
      {true, kind2, "600 600 650 650"},    // row 4
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.in_state ? "in the state " : "in the table ") +
                 (c.join ? c.join : ""));
    ASSERT_EQ(VL_stream_set_state(stream, c.in_state ? state_id : 0, 0, 0), 0);
    VL_QUERYINFO *query = nullptr;
    ASSERT_EQ(VL_queryinfo_create(&query), 0);
    char *tables[] = {logged, zones};
    ASSERT_EQ(VL_queryinfo_set_tables(query, c.join ? 2 : 1, tables, nullptr), 0);
    ASSERT_EQ(VL_queryinfo_set_where_clause(query, c.join ? c.join : ""), 0);
    ASSERT_EQ(VL_queryinfo_set_logfile(query, kLog), 0);
    VL_ENVELOPE extent{};
    LFLOAT minz = -1, maxz = -1;
    EXPECT_EQ(VL_stream_calculate_layer_extent(stream, query, &extent, &minz, &maxz), 0)
        << connection->error.err_msg1 << " " << connection->error.err_msg2;
    EXPECT_EQ(text(extent), c.extent);
    VL_queryinfo_free(query);
    if (c.in_state || c.join == nullptr)
      continue;
    // The log file's extent request reads the table itself.
    std::string clause = c.join;
    const VL_SQL_CONSTRUCT construct{2, tables, clause.data()};
    VL_ENVELOPE by_log{};
    EXPECT_EQ(VL_log_calculate_extent(connection, kLog, &by_log, &minz, &maxz, &construct), 0)
        << connection->error.err_msg1;
    EXPECT_EQ(text(by_log), c.extent);
  }
  VL_stream_free(stream);
  EXPECT_EQ(connection->link_lost, 0);
}

} // namespace
} // namespace sdo_layer_end_to_end_test
