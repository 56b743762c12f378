// A spatial search as a client runs it: a binary layer made through the
// listener and a worker, 1,000 polygons stored through the layer storage of
// this process, then a window queried through the worker and fetched with
// the public calls. The rows equal a brute-force test of every stored
// feature; the fetched shapes, kept in a shape table, answer the window as
// the worker and PostGIS do.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client_statements.h"
#include "core/db_sda.h"
#include "core/stream/stream.h"
#include "gk_generate.h"
#include "gk_relate.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "layers/cache/layers_cache.h"
#include "layers/feature_writes.h"
#include "ops/nvelop.h"
#include "ops/srchtest.h"
#include "vlm_compressed_feature.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_dbinstance.h"
#include "vlm_dblayers.h"
#include "vlm_dbstream.h"
#include "vlm_fetch_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_row.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_shape_relate_api.h"
#include "vlm_shape_table_api.h"
#include "vlm_stream_api.h"

namespace spatial_search_end_to_end_test
{
namespace
{

using namespace hub_test;

constexpr int32_t kFeatures = 1000;
constexpr int32_t kSearchWhenPossible = 2;
constexpr int32_t kSpatialFirst = 1;

int32_t next_fid = 0;

int32_t fid_range(void *, int32_t, int32_t count)
{
  const int32_t first = next_fid + 1;
  next_fid += count;
  return first;
}

// A polygon of the coordinate reference with its envelope.
VL_SHAPE *polygon(const VL_COORDREF *coordref, const std::vector<VL_POINT> &points)
{
  VL_SHAPE *shape = nullptr;
  EXPECT_EQ(VL_shape_create(coordref, &shape), 0);
  EXPECT_EQ(GkShapeGeneratePolygon(static_cast<int32_t>(points.size()), 1, nullptr, points.data(),
                                   nullptr, nullptr, &shape->geometry),
            0);
  EXPECT_EQ(GksNvelop(&shape->geometry), 0);
  return shape;
}

std::vector<VL_POINT> box(double x, double y, double w, double h)
{
  return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
}

class SpatialSearch : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    Hub &hub = plain_hub();
    ASSERT_GT(hub.pid, 0);
    VL_CONNECTION *connection = connect(hub);
    ASSERT_NE(connection, nullptr);
    make_layer(connection);
    // Shapes are made while a connection is open.
    if (!HasFatalFailure())
      store_features();
    VL_connection_free(connection);
  }
  // Shapes are freed, as they are made, while a connection is open.
  static void TearDownTestSuite()
  {
    if (stored.empty() && !coordref)
      return;
    VL_CONNECTION *connection = connect(plain_hub());
    for (auto &[fid, shape] : stored)
      VL_shape_free(shape);
    stored.clear();
    VL_coordref_free(coordref);
    coordref = nullptr;
    if (connection)
      VL_connection_free(connection);
  }
  void SetUp() override
  {
    connection = connect(plain_hub());
    ASSERT_NE(connection, nullptr);
  }
  void TearDown() override
  {
    if (connection)
      VL_connection_free(connection);
  }
  static VL_CONNECTION *connect(Hub &hub)
  {
    return connect_client(hub);
  }

  // A layer of points and areas on E2E_SEARCH_AREAS.SHAPE over (0, 0) to
  // (1000, 1000), grid cells of 100, made through the worker; its
  // coordinate reference is kept for the shapes.
  static void make_layer(VL_CONNECTION *connection)
  {
    ASSERT_EQ(stream_test::client_statement(
                  connection, "CREATE TABLE E2E_SEARCH_AREAS (ID NUMBER(10), SHAPE INTEGER)"),
              0);
    ASSERT_EQ(VL_coordref_create(&coordref), 0);
    const VL_ENVELOPE extent{0, 0, 1000, 1000};
    ASSERT_EQ(VL_coordref_set_xy_by_envelope(coordref, &extent), 0);
    VL_LAYERINFO *layer = nullptr;
    ASSERT_EQ(VL_layerinfo_create(coordref, &layer), 0);
    EXPECT_EQ(VL_layerinfo_set_spatial_column(layer, "E2E_SEARCH_AREAS", "SHAPE"), 0);
    EXPECT_EQ(VL_layerinfo_set_shape_types(layer, 0x12), 0);
    EXPECT_EQ(VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY), 0);
    EXPECT_EQ(VL_layerinfo_set_grid_sizes(layer, 100, 0, 0), 0);
    EXPECT_EQ(VL_layerinfo_set_envelope(layer, &extent), 0);
    ASSERT_EQ(VL_layer_create(connection, layer, 10, 4), 0) << connection->error.err_msg1;
    VL_layerinfo_free(layer);
    VL_LAYERINFO *read = nullptr;
    ASSERT_EQ(VL_layerinfo_create(nullptr, &read), 0);
    ASSERT_EQ(VL_layer_get_info(connection, "E2E_SEARCH_AREAS", "SHAPE", read), 0);
    EXPECT_EQ(VL_layerinfo_get_id(read, &layer_id), 0);
    VL_layerinfo_free(read);
  }

  // 1,000 squares and triangles up to 2.5 cells wide, stored through the
  // layer storage's buffered inserts (which keep the grid index), each with
  // a business row whose ID is ten times its feature id.
  static void store_features()
  {
    DB_INSTANCE_INIT init{};
    init.layer_get_fid_range = fid_range;
    DB_INSTANCE *instance = nullptr;
    ASSERT_EQ(DB_instance_open(nullptr, "vlm", DB_TEST_USER, worker_test::login_password().c_str(),
                               &init, 0, &instance, nullptr),
              0);
    ASSERT_EQ(db_layers_cache_create(instance, 2), 0);
    VL_STREAM_SPEC spec{};
    spec.max_array_size = 100;
    spec.shape_point_bytes = 32000;
    DB_STREAM *stream = nullptr;
    ASSERT_EQ(DB_stream_init(&stream, instance, DB_TEST_USER, "e2e", spec), 0);
    ASSERT_EQ(DB_layer_get_info(instance, stream, layer_id, &stream->layer), 0);
    ASSERT_EQ(db_init_insert_feature(stream), 0) << stream->error.err_msg1;
    ASSERT_EQ(db_allocate_insert_feature_array(stream), 0) << stream->error.err_msg1;
    uint32_t state = 12345;
    const auto next = [&state](double range) {
      state = state * 1103515245u + 12345u;
      return static_cast<double>((state >> 8) % 1000000) / 1000000.0 * range;
    };
    for (int32_t i = 0; i < kFeatures; ++i) {
      const double x = next(950) + 0.25, y = next(950) + 0.25;
      const double w = next(250) + 1, h = next(250) + 1;
      VL_SHAPE *shape = polygon(
          coordref, i % 3 == 0 ? std::vector<VL_POINT>{{x, y}, {x + w, y}, {x, y + h}, {x, y}}
                               : box(x, y, w, h));
      ASSERT_EQ(VLS_feature_compress(shape, stream->layer->eflags), 0);
      stream->sdo.current_shape = shape;
      int32_t fid = 0;
      ASSERT_EQ(db_buffer_feature(stream, &fid), 0) << stream->error.err_msg1;
      stored[fid] = shape;
    }
    ASSERT_EQ(db_execute_features(stream), 0) << stream->error.err_msg1;
    const std::string rows =
        "INSERT INTO e2e_search_areas (id, shape) SELECT fid * 10, fid FROM F" +
        std::to_string(layer_id);
    ASSERT_EQ(db_execute_ddlsql(instance, rows.c_str(), 0, DB_EXEC_COMMIT), 0);
    stream->layer = nullptr;
    DB_stream_free(stream);
    std::free(stream);
    DB_instance_close(instance);
  }

  // The ids of the stored features whose envelopes meet the window and
  // whose interiors meet the diamond's.
  static std::vector<int32_t> brute_force(const GkShape &window, GkShape &diamond)
  {
    std::vector<int32_t> ids;
    for (auto &[fid, shape] : stored) {
      const GkSysEnvelope &e = shape->geometry.envelope, &w = window.envelope;
      if (e.minx > w.maxx || e.maxx < w.minx || e.miny > w.maxy || e.maxy < w.miny)
        continue;
      int32_t matrix[9] = {};
      uint32_t word = 0;
      EXPECT_EQ(GkShapeFindRelation(&diamond, &shape->geometry, matrix, &word), 0);
      if (matrix[4] >= 0)
        ids.push_back(fid * 10);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // The IDs a query of ID and SHAPE answers under the filters.
  // *shapes counts the rows whose shape was read, -1 when the SHAPE column
  // did not arrive as a shape column.
  // Without with_shape the query selects ID alone (*shapes untouched).
  std::vector<int32_t> query(int16_t search_order, std::vector<VL_FILTER> &filters, int32_t *shapes,
                             bool with_shape = true)
  {
    VL_STREAM *stream = nullptr;
    EXPECT_EQ(VL_stream_create(connection, &stream), 0);
    char id[] = "ID", shape_column[] = "SHAPE", table[] = "E2E_SEARCH_AREAS";
    char *columns[] = {id, shape_column};
    char *tables[] = {table};
    const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
    std::vector<int32_t> ids;
    VL_SHAPE *shape = nullptr;
    EXPECT_EQ(VL_shape_create(coordref, &shape), 0);
    VL_ERROR error{};
    EXPECT_EQ(VL_stream_query(stream, with_shape ? 2 : 1, columns, &construct), 0)
        << (VL_stream_get_ext_error(stream, &error), error.err_msg1) << " " << error.err_msg2;
    EXPECT_EQ(VL_stream_set_spatial_constraints(
                  stream, search_order, 0, static_cast<int16_t>(filters.size()), filters.data()),
              0);
    EXPECT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
    VL_COLUMN_DEF second{};
    if (with_shape) {
      EXPECT_EQ(VL_stream_describe_column(stream, 2, &second), 0);
      if (second.vlm_type != VL_SHAPE_TYPE)
        *shapes = -1;
    }
    VL_ERROR_CODE status = 0;
    while ((status = VL_stream_fetch(stream)) == 0) {
      int32_t value = 0;
      EXPECT_EQ(VL_stream_get_integer(stream, 1, &value), 0);
      ids.push_back(value);
      if (with_shape && *shapes >= 0 && VL_stream_get_shape(stream, 2, shape) == 0 &&
          shape->geometry.numPoints > 0) {
        ++*shapes;
      }
    }
    EXPECT_EQ(status, -4);
    VL_shape_free(shape);
    VL_stream_free(stream);
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  static inline int32_t layer_id = 0;
  static inline std::map<int32_t, VL_SHAPE *> stored;
  static inline VL_COORDREF *coordref = nullptr;
  VL_CONNECTION *connection = nullptr;
};

TEST_F(SpatialSearch, AWindowAndADiamondAnswerTheBruteForceSet)
{
  VL_SHAPE *window = polygon(coordref, box(200, 150, 500, 500));
  VL_SHAPE *diamond =
      polygon(coordref, {{450, 100}, {800, 450}, {450, 800}, {100, 450}, {450, 100}});
  std::vector<VL_FILTER> filters(2);
  for (VL_FILTER &f : filters) {
    std::snprintf(f.table, sizeof f.table, "E2E_SEARCH_AREAS");
    std::snprintf(f.column, sizeof f.column, "SHAPE");
    f.filter_type = VL_SHAPE_FILTER;
    f.truth = 1;
  }
  filters[0].filter.shape = window;
  filters[0].method = GK_SEARCH_ENVP;
  filters[1].filter.shape = diamond;
  filters[1].method = GK_SEARCH_II;
  const std::vector<int32_t> expected = brute_force(window->geometry, diamond->geometry);
  ASSERT_GT(expected.size(), 150u); // more than one batch

  // The search through the grid index, and the filters tested on every row
  // of a plain query when the spatial filters go first.
  for (int16_t order : {kSearchWhenPossible, kSpatialFirst}) {
    SCOPED_TRACE(order);
    int32_t shapes = 0;
    EXPECT_EQ(query(order, filters, &shapes), expected);
    EXPECT_EQ(shapes, static_cast<int32_t>(expected.size()));
    // The filters decide on the rows' shapes without the shape column too.
    EXPECT_EQ(query(order, filters, &shapes, false), expected);
  }
  EXPECT_EQ(connection->link_lost, 0);
  VL_shape_free(window);
  VL_shape_free(diamond);
}

int32_t collect_id(void *argument, VL_SHAPE *, int32_t id, void *, int16_t, int32_t *)
{
  static_cast<std::set<int32_t> *>(argument)->insert(id);
  return 1;
}

// The IDs of the stored features that ST_Intersects finds for the window.
std::set<int32_t> postgis_ids(const std::map<int32_t, VL_SHAPE *> &shapes, VL_SHAPE *window)
{
  std::set<int32_t> ids;
  PGconn *pg = PQconnectdb("");
  EXPECT_EQ(PQstatus(pg), CONNECTION_OK) << PQerrorMessage(pg);
  const auto run = [pg](const std::string &sql, int count, const char *const *values) {
    PGresult *result = PQexecParams(pg, sql.c_str(), count, nullptr, values, nullptr, nullptr, 0);
    EXPECT_TRUE(PQresultStatus(result) == PGRES_COMMAND_OK ||
                PQresultStatus(result) == PGRES_TUPLES_OK)
        << sql << ": " << PQerrorMessage(pg);
    return result;
  };
  const auto text_of = [](VL_SHAPE *shape) {
    int32_t size = 0;
    EXPECT_EQ(VL_shape_get_text_size(shape, &size), 0);
    std::string text(static_cast<size_t>(size) + 1, '\0');
    EXPECT_EQ(VL_shape_as_text(shape, size + 1, text.data()), 0);
    text.resize(std::strlen(text.c_str()));
    return text;
  };
  PQclear(run("SET search_path = pg_temp, postgis, public", 0, nullptr));
  PQclear(run("CREATE TEMPORARY TABLE areas (id integer, geom postgis.geometry)", 0, nullptr));
  for (const auto &[fid, shape] : shapes) {
    const std::string id = std::to_string(fid * 10), text = text_of(shape);
    const char *values[] = {id.c_str(), text.c_str()};
    PQclear(run("INSERT INTO areas VALUES ($1::integer, ST_GeomFromText($2))", 2, values));
  }
  const std::string window_text = text_of(window);
  const char *values[] = {window_text.c_str()};
  PGresult *result =
      run("SELECT id FROM areas WHERE ST_Intersects(geom, ST_GeomFromText($1))", 1, values);
  for (int row = 0; row < PQntuples(result); ++row)
    ids.insert(std::atoi(PQgetvalue(result, row, 0)));
  PQclear(result);
  PQfinish(pg);
  return ids;
}

// The shapes of a window query kept in a shape table: its search over the
// window, the disjoint test over the fetched shapes and ST_Intersects over
// every stored feature find the rows the worker returned.
TEST_F(SpatialSearch, FetchedShapesAnswerTheWindowAsTheWorkerAndPostgisDo)
{
  VL_SHAPE *window = polygon(coordref, box(200.5, 150.5, 500, 500));
  VL_FILTER filter{};
  std::snprintf(filter.table, sizeof filter.table, "E2E_SEARCH_AREAS");
  std::snprintf(filter.column, sizeof filter.column, "SHAPE");
  filter.filter_type = VL_SHAPE_FILTER;
  filter.truth = 1;
  filter.filter.shape = window;
  filter.method = GK_SEARCH_ET_OR_II;

  const VL_ENVELOPE extent{0, 0, 1300, 1300};
  VL_STABLE *table = nullptr;
  ASSERT_EQ(VL_stable_create(&extent, coordref, &table), 0);
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  char id[] = "ID", shape_column[] = "SHAPE", table_name[] = "E2E_SEARCH_AREAS";
  char *columns[] = {id, shape_column};
  char *tables[] = {table_name};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  ASSERT_EQ(VL_stream_query(stream, 2, columns, &construct), 0);
  ASSERT_EQ(VL_stream_set_spatial_constraints(stream, kSearchWhenPossible, 0, 1, &filter), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
  std::set<int32_t> returned, not_disjoint;
  std::vector<VL_SHAPE *> fetched;
  VL_ERROR_CODE status = 0;
  while ((status = VL_stream_fetch(stream)) == 0) {
    int32_t value = 0;
    VL_SHAPE *shape = nullptr;
    ASSERT_EQ(VL_shape_create(coordref, &shape), 0);
    fetched.push_back(shape);
    ASSERT_EQ(VL_stream_get_integer(stream, 1, &value), 0);
    ASSERT_EQ(VL_stream_get_shape(stream, 2, shape), 0);
    returned.insert(value);
    ASSERT_EQ(VL_stable_add_shape(table, shape, value, nullptr), 0);
    if (VL_shape_is_disjoint(window, shape) == 0)
      not_disjoint.insert(value);
  }
  EXPECT_EQ(status, -4);
  VL_stream_free(stream);
  ASSERT_GT(returned.size(), 100u);

  std::set<int32_t> searched;
  EXPECT_EQ(VL_stable_search(table, 1, &filter, collect_id, &searched), 0);
  EXPECT_EQ(searched, returned);
  EXPECT_EQ(not_disjoint, returned);
  EXPECT_EQ(postgis_ids(stored, window), returned);

  VL_stable_free(table);
  for (VL_SHAPE *shape : fetched)
    VL_shape_free(shape);
  VL_shape_free(window);
  EXPECT_EQ(connection->link_lost, 0);
}

// A row-id filter names its shape by a row of the layer's table: the
// worker reads that row's shape and searches with it; a row that does not
// exist answers -22 and the stream keeps its filters.
TEST_F(SpatialSearch, ARowIdFilterSearchesWithTheShapeOfItsRow)
{
  constexpr int32_t kFid = 17;
  // The rows are found by the registered row-id column, else by the
  // spatial column (the feature id).
  const std::string rowid_column = worker_test::worker_database->superuser(
      "SELECT coalesce(rowid_column, '') FROM vlm.table_registry WHERE table_name = "
      "'E2E_SEARCH_AREAS'");
  const int32_t row = rowid_column.empty() ? kFid : kFid * 10;
  VL_FILTER by_id{};
  std::snprintf(by_id.table, sizeof by_id.table, "E2E_SEARCH_AREAS");
  std::snprintf(by_id.column, sizeof by_id.column, "SHAPE");
  std::snprintf(by_id.id_table, sizeof by_id.id_table, "E2E_SEARCH_AREAS");
  by_id.filter_type = VL_ID_FILTER;
  by_id.filter.id = row;
  by_id.truth = 1;
  by_id.method = GK_SEARCH_ENVP;
  std::vector<VL_FILTER> filters{by_id};

  const GkSysEnvelope &named = stored.at(kFid)->geometry.envelope;
  std::vector<int32_t> expected;
  for (auto &[fid, shape] : stored) {
    const GkSysEnvelope &e = shape->geometry.envelope;
    if (e.minx <= named.maxx && e.maxx >= named.minx && e.miny <= named.maxy &&
        e.maxy >= named.miny)
      expected.push_back(fid * 10);
  }
  std::sort(expected.begin(), expected.end());
  ASSERT_GT(expected.size(), 1u);
  int32_t shapes = 0;
  EXPECT_EQ(query(kSearchWhenPossible, filters, &shapes), expected);
  EXPECT_EQ(shapes, static_cast<int32_t>(expected.size()));

  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  VL_FILTER missing = by_id;
  missing.filter.id = 999999;
  EXPECT_EQ(VL_stream_set_spatial_constraints(stream, kSearchWhenPossible, 0, 1, &missing), -22);
  VL_stream_free(stream);
  EXPECT_EQ(connection->link_lost, 0);
}

} // namespace
} // namespace spatial_search_end_to_end_test
