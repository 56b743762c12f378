// A layer query of the spatial column alone: its shapes come from one
// feature query over the feature table joined to the business table, the
// same rows and shapes as the feature join of the same layer hands out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/state_filter.h"
#include "layers/writes/tests/database/feature_fixture.h"
#include "ops/nvelop.h"
#include "ops/srchtest.h"
#include "query/fetch/feature_fetch.h"
#include "query/fetch/feature_fetch_state.h"
#include "query/layer_query/layer_query.h"
#include "query/layer_query/query_setup.h"
#include "query/query_fetch.h"
#include "query/shapes_only_scan.h"
#include "query/tests/database/search_filters.h"
#include "testing/versioned_tables.h"
#include "vlm_dbquery.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace shapes_only_query_test
{

// A line of n points from (x, 10).
std::vector<VL_POINT> line_of(int32_t x, int32_t n)
{
  std::vector<VL_POINT> points;
  for (int32_t i = 0; i < n; ++i)
    points.push_back({static_cast<double>(x + 2 * i), static_cast<double>(10 + (i % 2) * 7)});
  return points;
}

// One fetched row as the caller sees it: the shape indicator and the
// stored bytes (empty for a NULL shape).
using FetchedRow = std::pair<int16_t, std::string>;

class ShapesOnlyQuery : public FeatureTableTest
{
protected:
  void TearDown() override
  {
    VLS_free_row_pointers(&row);
    FeatureTableTest::TearDown();
  }
  // Lines at x = 0, 20, 40 (60 points, longer than a slice) and 60; the
  // business rows: each of the first three once, the first again, two
  // NULL shapes and a shape id without feature. The line at 60 belongs to
  // no row.
  void store()
  {
    for (const auto &points : {line_of(0, 2), line_of(20, 3), line_of(40, 60), line_of(60, 4)}) {
      Shape shape(stream->layer->coordref);
      shape.line(points, stream->layer->eflags);
      int32_t fid = 0;
      ASSERT_EQ(insert(shape, &fid), 0) << stream->error.err_msg1;
      fids.push_back(fid);
    }
    const std::vector<std::string> shapes{
        std::to_string(fids[0]), "NULL", std::to_string(fids[1]), "99999",
        std::to_string(fids[2]), "NULL", std::to_string(fids[0])};
    for (size_t i = 0; i < shapes.size(); ++i)
      ASSERT_EQ(
          c.sql("INSERT INTO roads VALUES (" + std::to_string(i + 1) + ", " + shapes[i] + ")"), 0);
  }
  // A polygon of the layer's coordinate reference, its envelope computed.
  std::unique_ptr<Shape> polygon(const std::vector<VL_POINT> &points)
  {
    return search_polygon(*stream->layer, points);
  }
  // Sets the query of the columns on ROADS up with the filters (and the
  // search envelope when given), describes and (unless told not to)
  // executes it.
  void query(std::vector<const char *> names, const char *where = nullptr, const char *by = nullptr,
             const std::vector<VL_FILTER> &filters = {}, const int64_t *window = nullptr,
             bool execute = true)
  {
    active_filters = filters; // the stream keeps pointing at them
    VLS_free_row_pointers(&row);
    row = Row_Pointers{};
    columns.clear();
    for (const char *name : names)
      columns.push_back(const_cast<char *>(name));
    construct = {1, tables, const_cast<char *>(where)};
    VL_QUERYINFO info{};
    info.num_columns = static_cast<int32_t>(columns.size());
    info.columns = columns.data();
    info.construct = &construct;
    info.by_clause = const_cast<char *>(by);
    ASSERT_EQ(DB_stream_init_query_layer(stream, &info, state, nullptr, nullptr), 0)
        << c.log.text();
    VL_COLUMN_DEF *described = nullptr;
    ASSERT_EQ(DB_stream_describe_sql(stream, nullptr, &row.num_columns, &described, nullptr), 0)
        << c.log.text();
    row.columns = described;
    ASSERT_EQ(VLS_allocate_row_pointers(&row, 100), 0);
    if (!filters.empty()) {
      const int64_t none[4] = {1, 1, 0, 0};
      ASSERT_EQ(DB_stream_set_spatial_constraints(stream,
                                                  static_cast<int16_t>(active_filters.size()),
                                                  active_filters.data(), window ? window : none, 0),
                0);
    }
    if (execute)
      ASSERT_EQ(DB_stream_execute_query(stream, 0, 0, state, nullptr), 0) << c.log.text();
  }
  // Every row of the query, sorted; the row ids beside them.
  std::vector<FetchedRow> fetch_all(int32_t shape_column, std::vector<int32_t> *row_ids = nullptr)
  {
    std::vector<FetchedRow> rows;
    int16_t shape_indicator = 0;
    int32_t row_id = 0, status;
    while ((status = DB_stream_fetch_row(stream, 0, row.values, row.indicators, &shape_indicator,
                                         &row_id)) == 0) {
      const auto *shape = static_cast<const VL_SHAPE *>(row.values[shape_column]);
      EXPECT_EQ(row.indicators[shape_column], shape_indicator);
      std::string bytes;
      if (shape_indicator == 2) {
        bytes.assign(reinterpret_cast<const char *>(shape->compressed),
                     VLS_get_compressed_buffer_size(shape));
      }
      rows.emplace_back(shape_indicator, bytes);
      if (row_ids)
        row_ids->push_back(shape_indicator == 2
                               ? row_id - static_cast<int32_t>(shape->geometry.reserved[1])
                               : row_id);
    }
    EXPECT_EQ(status, -4) << c.log.text() << stream->error.err_msg1;
    EXPECT_EQ(DB_stream_fetch_row(stream, 0, row.values, row.indicators, &shape_indicator, &row_id),
              -4);
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  std::vector<int32_t> fids;
  std::vector<VL_FILTER> active_filters;
  StateFilter *state = nullptr; // the version state the query reads
  Row_Pointers row{};
  std::vector<char *> columns;
  char table_name[8] = "ROADS";
  char *tables[1] = {table_name};
  VL_SQL_CONSTRUCT construct{};
};

// Without filters, with a filter that rejects some shapes, and with a
// search envelope (which searches instead): the rows of the spatial column
// alone equal the shape column of the feature join's rows, NULL shapes
// included where the join hands them out; each shape's row id is its
// feature id, a NULL row's -1. Two rows an array, 64-byte slices: the
// long line is read again by its ROWID. Executed again, the scan starts
// over.
TEST_F(ShapesOnlyQuery, TheShapeColumnAloneReturnsTheFeatureJoinsShapes)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kLine, 2, 2 * 64);
  ASSERT_NO_FATAL_FAILURE(store());
  // Envelopes meet for the lines at 0 and 20, not at 40 or 60.
  const std::unique_ptr<Shape> window = polygon({{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}});
  const GkSysEnvelope e = window->record.geometry.envelope;
  const int64_t envelope[4] = {e.minx, e.miny, e.maxx, e.maxy};
  struct Case {
    const char *name;
    std::vector<VL_FILTER> filters;
    const int64_t *window;
    int32_t plan;
    size_t rows; // shapes and NULL shapes
  };
  const std::vector<Case> cases{
      {"no filter", {}, nullptr, DB_PLAN_SEPARATE, 6},
      {"envelope filter", {shape_filter(*window, GK_SEARCH_ENVP)}, nullptr, DB_PLAN_SEPARATE, 3},
      {"search envelope", {shape_filter(*window, GK_SEARCH_ENVP)}, envelope, DB_PLAN_JSF, 3},
  };
  for (const Case &each : cases) {
    SCOPED_TRACE(each.name);
    ASSERT_NO_FATAL_FAILURE(query({"ID", "SHAPE"}, nullptr, nullptr, each.filters, each.window));
    const std::vector<FetchedRow> joined = fetch_all(1);
    ASSERT_EQ(joined.size(), each.rows);

    ASSERT_NO_FATAL_FAILURE(query({"SHAPE"}, nullptr, nullptr, each.filters, each.window));
    EXPECT_EQ(stream->query_plan, each.plan);
    const bool scan = each.plan == DB_PLAN_SEPARATE;
    EXPECT_EQ(stream->query_fetch->features_only, scan ? 1 : 0);
    std::vector<int32_t> row_ids;
    EXPECT_EQ(fetch_all(0, scan ? &row_ids : nullptr), joined);
    for (int32_t id : row_ids)
      EXPECT_TRUE(id == 0 || id == -1) << "row id off its fid by " << id;
    if (!scan)
      continue;
    ASSERT_EQ(DB_stream_execute_query(stream, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(fetch_all(0), joined);
  }
}

// The BLOB and well-known-binary kinds read their values through
// locators: the scan hands out the shapes the feature join does.
class ShapesOnlyQueryOfKind : public ShapesOnlyQuery, public ::testing::WithParamInterface<int32_t>
{
};

TEST_P(ShapesOnlyQueryOfKind, TheScanEqualsTheFeatureJoin)
{
  open_layer(GetParam() | kLine, 2, 2 * 64);
  ASSERT_NO_FATAL_FAILURE(store());
  ASSERT_NO_FATAL_FAILURE(query({"ID", "SHAPE"}));
  const std::vector<FetchedRow> joined = fetch_all(1);
  ASSERT_EQ(joined.size(), 6u);
  ASSERT_NO_FATAL_FAILURE(query({"SHAPE"}));
  EXPECT_EQ(stream->query_fetch->features_only, 1);
  EXPECT_EQ(fetch_all(0), joined);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShapesOnlyQueryOfKind,
                         ::testing::Values(DB_LAYER_STORAGE_BLOB, DB_LAYER_STORAGE_WKB));

// The feature query of the scan: the full-scan hint, both tables, the
// join on the spatial column as its only condition, no id list and no
// order.
TEST_F(ShapesOnlyQuery, TheScansFeatureQueryJoinsTheBusinessTableAndNothingElse)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kLine, 3, 3 * 64);
  ASSERT_NO_FATAL_FAILURE(query({"SHAPE"}));
  ASSERT_EQ(stream->query_fetch->features_only, 1);
  ASSERT_EQ(db_prepare_feature_query_by_storage_type(stream), 0) << c.log.text();
  const std::string owner = stream->layer->owner;
  EXPECT_EQ(stream->feature_fetch->query_text,
            "SELECT /*+ FULL (F_) */ F_.fid,F_.numofpts,F_.entity,F_.points,F_.rowid FROM " +
                owner + ".F7 F_, " + owner + ".ROADS B_ WHERE F_.fid = B_.SHAPE");
  // The set-up's own statement is not run.
  EXPECT_EQ(stream->attribute.stmt, nullptr);
}

// Anything beside the spatial column keeps the query on the feature join.
TEST_F(ShapesOnlyQuery, AQueryWithMoreThanTheSpatialColumnIsNoScan)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kLine, 2, 2 * 64);
  ASSERT_NO_FATAL_FAILURE(store());
  struct Case {
    const char *name;
    std::vector<const char *> columns;
    const char *where;
    const char *by;
    size_t rows;
  };
  for (const Case &each : {Case{"where clause", {"SHAPE"}, "ROADS.ID < 4", nullptr, 3},
                           Case{"second column", {"SHAPE", "ID"}, nullptr, nullptr, 6},
                           Case{"by clause", {"SHAPE"}, nullptr, "ORDER BY ID", 6}}) {
    SCOPED_TRACE(each.name);
    ASSERT_NO_FATAL_FAILURE(query(each.columns, each.where, each.by));
    EXPECT_EQ(stream->query_fetch->features_only, 0);
    EXPECT_EQ(stream->query_plan, DB_PLAN_JFA);
    EXPECT_EQ(fetch_all(0).size(), each.rows);
  }
}

// A versioned table read in a state is no scan: its rows come through
// the state's views, which the feature table knows nothing of.
TEST_F(ShapesOnlyQuery, AQueryUnderAVersionStateIsNoScan)
{
  ASSERT_NO_FATAL_FAILURE(make_state_tree());
  ASSERT_NO_FATAL_FAILURE(
      make_versioned_tables(c.get(), "roads", 77, "objectid INTEGER, shape INTEGER"));
  c->init.registration_find_by_name = [](void *, const char *table, VL_REGINFO *registration) {
    if (std::string(table).find("ROADS") == std::string::npos)
      return -220;
    *registration = versioned_registration(77, "ROADS");
    return 0;
  };
  VL_SERVERINFO config{};
  config.DisableDC = 1;
  c->server_info = &config;
  open_layer(DB_LAYER_STORAGE_BINARY | kLine, 2, 2 * 64);
  ASSERT_NO_FATAL_FAILURE(store());
  char id[] = "OBJECTID", shape[] = "SHAPE";
  char *view_columns[] = {id, shape};
  StateFilterTable roads{};
  StateFilter versioned{};
  one_table_filter("ROADS", 77, view_columns, 2, &roads, &versioned);
  ASSERT_NO_FATAL_FAILURE(read_state(c.get(), &versioned, STATE_FILTER_NORMAL, 2));
  state = &versioned;
  ASSERT_NO_FATAL_FAILURE(query({"SHAPE"}));
  EXPECT_EQ(stream->layer_query->shapes_only, 0);
  EXPECT_EQ(stream->query_fetch->features_only, 0);
  EXPECT_EQ(stream->query_plan, DB_PLAN_JFA);
  EXPECT_EQ(fetch_all(0).size(), 6u);
  state = nullptr;
  std::free(versioned.lineage_list);
  c->server_info = nullptr;
  for (const char *table : {"A77", "D77"})
    c.sql(std::string("DROP TABLE ") + table);
}

// What the execution itself brings keeps the query on the feature join:
// a log file given to it or kept by the stream, row locks.
TEST_F(ShapesOnlyQuery, ALogFileOrRowLocksAtTheExecutionKeepTheFeatureJoin)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kLine, 2, 2 * 64);
  ASSERT_NO_FATAL_FAILURE(query({"SHAPE"}, nullptr, nullptr, {}, nullptr, false));
  EXPECT_TRUE(db_shapes_only_scan_applies(stream, 0));
  struct Case {
    const char *name;
    int32_t log_descriptor;
    int32_t auto_log;
    int32_t row_locks;
  };
  for (const Case &each : {Case{"log file given", 3, 0, 0}, Case{"log file kept", 0, 1, 0},
                           Case{"row locks", 0, 0, 1}}) {
    SCOPED_TRACE(each.name);
    stream->auto_log.on = each.auto_log;
    stream->row_locks.on = each.row_locks;
    EXPECT_FALSE(db_shapes_only_scan_applies(stream, each.log_descriptor));
  }
  stream->auto_log.on = stream->row_locks.on = 0;
}

} // namespace shapes_only_query_test
} // namespace vlmdb::test
