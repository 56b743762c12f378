// Layer queries of an Oracle Spatial layer with spatial filters and no
// search envelope: every row's geometry, selected or joined behind the
// caller's columns, is tested, and the rows handed out equal a brute-force
// test of every stored box with the geometry engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gk_relate.h"
#include "layers/sdo/sdo_stream_section.h"
#include "layers/sdo_geometry/tests/sdo_box_sql.h"
#include "ops/nvelop.h"
#include "ops/srchtest.h"
#include "query/filters/tests/database/sdo_parcels_fixture.h"
#include "query/layer_query/layer_query.h"
#include "query/layer_query/query_setup.h"
#include "query/query_fetch.h"
#include "query/tests/database/search_filters.h"
#include "testing/versioned_tables.h"
#include "vlm_dblog.h"
#include "vlm_dbquery.h"
#include "vlm_filter.h"

namespace vlmdb::test
{
namespace sdo_filtered_query_test
{

constexpr int32_t kAreaKind = 0x10;
constexpr int32_t kNormalized = static_cast<int32_t>(0x80000000);

class SdoFilteredQuery : public SdoParcelsTest
{
protected:
  void SetUp() override
  {
    SdoParcelsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(make_parcels("id INTEGER, shape MDSYS.SDO_GEOMETRY"));
  }
  // A polygon of the layer's coordinate reference with its envelope.
  std::unique_ptr<Shape> polygon(const std::vector<VL_POINT> &points)
  {
    return search_polygon(*stream->layer, points);
  }
  static std::vector<VL_POINT> box(double x, double y, double w, double h)
  {
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
  }
  // Boxes of 50 on a 4 x 4 grid of 100 (id = row * 4 + column), row 16
  // without geometry; the boxes by id.
  void store_grid()
  {
    for (int32_t i = 0; i < 16; ++i) {
      const double x = i % 4 * 100, y = i / 4 * 100;
      ASSERT_EQ(c.sql("INSERT INTO parcels VALUES (" + std::to_string(i) + ", " +
                      sdo_box_sql(static_cast<int32_t>(x), static_cast<int32_t>(y)) + ")"),
                0)
          << c->error.err_msg1;
      boxes[i] = polygon(box(x, y, 50, 50));
    }
    ASSERT_EQ(c.sql("INSERT INTO parcels VALUES (16, NULL)"), 0);
  }
  // The layer query of the columns with the filters and no search
  // envelope, executed (in the state the filter reads, when one is given).
  int32_t execute(std::vector<const char *> columns, const char *where,
                  std::vector<VL_FILTER> &filters, StateFilter *state = nullptr,
                  int32_t log_descriptor = 0)
  {
    construct = {1, tables, const_cast<char *>(where)};
    VLS_initialize_queryinfo(&info);
    info.num_columns = static_cast<int32_t>(columns.size());
    info.columns = const_cast<char **>(columns.data());
    info.construct = &construct;
    if (int32_t status = DB_stream_init_query_layer(stream, &info, state, nullptr, nullptr);
        status != 0) {
      return status;
    }
    int16_t count = 0;
    VL_COLUMN_DEF *described = nullptr;
    if (int32_t status = DB_stream_describe_sql(stream, nullptr, &count, &described, nullptr);
        status != 0) {
      return status;
    }
    visible = count;
    const int64_t unordered[4] = {1, 1, 0, 0};
    if (int32_t status = DB_stream_set_spatial_constraints(
            stream, static_cast<int16_t>(filters.size()), filters.data(), unordered, 0);
        status != 0) {
      return status;
    }
    return DB_stream_execute_query(stream, log_descriptor, 0, state, nullptr);
  }
  // Every row's id; with the geometry selected, each row's delivered shape
  // must be its own box.
  std::vector<int64_t> fetch_all()
  {
    std::vector<std::vector<uint8_t>> buffers(visible, std::vector<uint8_t>(4096));
    std::vector<void *> values;
    for (auto &buffer : buffers)
      values.push_back(buffer.data());
    std::vector<int16_t> indicators(visible);
    const int32_t shape_column =
        stream->query_fetch->shape_position < visible ? stream->query_fetch->shape_position : -1;
    std::vector<int64_t> ids;
    int32_t status;
    int16_t shape_indicator = 0;
    int32_t row_id = 0;
    while ((status = DB_stream_fetch_row(stream, 0, values.data(), indicators.data(),
                                         &shape_indicator, &row_id)) == 0) {
      int32_t id = 0;
      std::memcpy(&id, buffers[0].data(), sizeof id);
      ids.push_back(id);
      if (stream->row_id_position >= 0)
        EXPECT_EQ(row_id, id);
      EXPECT_EQ(shape_indicator, 2) << id;
      if (shape_column < 0)
        continue;
      const auto *shape = reinterpret_cast<const VL_SHAPE *>(buffers[shape_column].data());
      Shape got(stream->layer->coordref);
      const int32_t size = VLS_get_compressed_buffer_size(shape);
      if (VLS_comp_feature_alloc_by_size(&got.record, stream->layer->eflags, size) != 0) {
        ADD_FAILURE() << id;
        continue;
      }
      std::memcpy(got.record.compressed, shape->compressed, static_cast<size_t>(size));
      got.record.geometry.numPoints = shape->geometry.numPoints;
      got.record.geometry.kind = shape->geometry.kind;
      EXPECT_EQ(VLS_feature_uncompress(1, &got.record), 0) << id;
      EXPECT_EQ(GksNvelop(&got.record.geometry), 0) << id;
      const GkSysEnvelope &e = got.record.geometry.envelope;
      const GkSysEnvelope &expected = boxes.at(id)->record.geometry.envelope;
      EXPECT_EQ(e.minx, expected.minx) << id;
      EXPECT_EQ(e.maxy, expected.maxy) << id;
    }
    if (shape_column >= 0)
      VLS_comp_feature_free(reinterpret_cast<VL_SHAPE *>(buffers[shape_column].data()));
    EXPECT_EQ(status, -4) << stream->error.err_msg1;
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // The ids of the boxes whose interiors meet the polygon's, above min_id.
  std::vector<int64_t> brute_force(Shape &polygon, int64_t min_id)
  {
    std::vector<int64_t> ids;
    for (auto &[id, shape] : boxes) {
      int32_t matrix[9] = {};
      uint32_t word = 0;
      EXPECT_EQ(
          GkShapeFindRelation(&polygon.record.geometry, &shape->record.geometry, matrix, &word), 0);
      if (matrix[4] >= 0 && id > min_id)
        ids.push_back(id);
    }
    return ids;
  }
  static VL_FILTER filter(Shape &shape, const char *table = "PARCELS")
  {
    VL_FILTER f{};
    f.filter_type = VL_SHAPE_FILTER;
    f.filter.shape = &shape.record;
    f.method = GK_SEARCH_II;
    f.truth = 1;
    std::snprintf(f.table, sizeof f.table, "%s", table);
    std::strcpy(f.column, "SHAPE");
    return f;
  }

  std::map<int64_t, std::unique_ptr<Shape>> boxes;
  char table_name[8] = "PARCELS";
  char *tables[1] = {table_name};
  VL_SQL_CONSTRUCT construct{};
  VL_QUERYINFO info{};
  int16_t visible = 0;
};

TEST_F(SdoFilteredQuery, EveryRowsGeometryIsTestedWhetherSelectedOrNot)
{
  ASSERT_NO_FATAL_FAILURE(open_parcels(DB_LAYER_STORAGE_SDO | kAreaKind));
  ASSERT_NO_FATAL_FAILURE(store_grid());
  // A diamond over the middle of the grid.
  std::unique_ptr<Shape> diamond =
      polygon({{200, 20}, {380, 200}, {200, 380}, {20, 200}, {200, 20}});
  std::vector<VL_FILTER> filters = {filter(*diamond)};
  struct Case {
    std::vector<const char *> columns;
    const char *where;
    int64_t min_id;
  } cases[] = {
      {{"ID"}, nullptr, -1},
      {{"ID"}, "ID > 5", 5},
      {{"ID", "SHAPE"}, nullptr, -1},
      {{"ID", "SHAPE", "ID"}, "ID > 5", 5},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(std::to_string(k.columns.size()) + (k.where ? k.where : ""));
    ASSERT_EQ(execute(k.columns, k.where, filters), 0)
        << stream->error.err_msg1 << " " << c->error.err_msg1;
    EXPECT_EQ(stream->query_fetch->visible, static_cast<int16_t>(k.columns.size()));
    const std::vector<int64_t> expected = brute_force(*diamond, k.min_id);
    ASSERT_GT(expected.size(), 4u); // more than one array
    EXPECT_EQ(fetch_all(), expected);
    // Executed again, the same rows come.
    ASSERT_EQ(DB_stream_execute_query(stream, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(fetch_all(), expected);
    DB_stream_close(stream, 0, 0);
  }
}

// A log file given at the execution adds the row-id column behind the
// geometry the filters test: each row keeps its shape and its id.
TEST_F(SdoFilteredQuery, ALoggedRowIdFollowsTheJoinedGeometry)
{
  ASSERT_NO_FATAL_FAILURE(open_parcels(DB_LAYER_STORAGE_SDO | kAreaKind));
  ASSERT_NO_FATAL_FAILURE(store_grid());
  ASSERT_EQ(c.sql("ALTER TABLE parcels ADD kind INTEGER"), 0);
  ASSERT_EQ(c.sql("UPDATE parcels SET kind = id * 2"), 0);
  std::unique_ptr<Shape> diamond =
      polygon({{200, 20}, {380, 200}, {200, 380}, {20, 200}, {200, 20}});
  std::vector<VL_FILTER> filters = {filter(*diamond)};
  const char *columns[] = {"KIND"};
  construct = {1, tables, nullptr};
  VLS_initialize_queryinfo(&info);
  info.num_columns = 1;
  info.columns = const_cast<char **>(columns);
  info.construct = &construct;
  ASSERT_EQ(DB_stream_init_query_layer(stream, &info, nullptr, nullptr, nullptr), 0);
  int16_t count = 0;
  VL_COLUMN_DEF *described = nullptr;
  ASSERT_EQ(DB_stream_describe_sql(stream, nullptr, &count, &described, nullptr), 0);
  ASSERT_EQ(count, 1);
  const int64_t unordered[4] = {1, 1, 0, 0};
  ASSERT_EQ(DB_stream_set_spatial_constraints(stream, 1, filters.data(), unordered, 0), 0);
  VL_LOGINFO &loginfo = stream->auto_log.loginfo;
  loginfo.flags = DB_LOG_TABLE_TARGET;
  std::snprintf(loginfo.table_name, sizeof loginfo.table_name, "%s.PARCELS", test_user());
  std::strcpy(loginfo.registration.owner, test_user());
  std::strcpy(loginfo.registration.table_name, "PARCELS");
  std::strcpy(loginfo.registration.rowid_column, "ID");
  loginfo.registration.flags = 0x1 | 0x2;
  stream->auto_log.on = 1;
  stream->auto_log.descriptor = 5;
  ASSERT_EQ(DB_stream_execute_query(stream, 5, 0, nullptr, nullptr), 0) << stream->error.err_msg1;
  EXPECT_EQ(stream->row_id_position, 2); // behind the kind and the geometry
  int32_t kind = 0;
  int16_t indicator = 0, shape_indicator = 0;
  void *values[] = {&kind};
  int32_t row_id = 0;
  std::vector<int64_t> ids;
  int32_t status;
  while ((status = DB_stream_fetch_row(stream, 0, values, &indicator, &shape_indicator, &row_id)) ==
         0) {
    EXPECT_EQ(kind, row_id * 2);
    ids.push_back(row_id);
  }
  EXPECT_EQ(status, -4) << stream->error.err_msg1;
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, brute_force(*diamond, -1));
  stream->auto_log = {};
}

// A versioned table's rows are tested on the geometries of the state the
// query reads: a row moved in the state by its own geometry there, a
// deleted row not at all, an added row with the others.
TEST_F(SdoFilteredQuery, AVersionedLayersRowsAreTestedOnTheStatesGeometries)
{
  constexpr int32_t kRegistration = 42;
  // Selects are described by the database, as the versioned layer
  // queries' own tests have them.
  VL_SERVERINFO config{};
  config.DisableDC = 1;
  c->server_info = &config;
  struct Restore {
    DB_INSTANCE *instance;
    ~Restore()
    {
      instance->server_info = nullptr;
    }
  } restore{c.get()};
  make_state_tree();
  c.sql("DELETE FROM USER_SDO_GEOM_METADATA WHERE TABLE_NAME = 'VS_PARCELS'");
  make_versioned_tables(c.get(), "vs_parcels", kRegistration,
                        "objectid INTEGER, shape MDSYS.SDO_GEOMETRY");
  const auto sdo_box = [](int32_t x, int32_t y) { return sdo_box_sql(x, y); };
  // Base boxes on a 3 x 3 grid of 100; in state 3 (lineage 0, 3) row 4
  // moves out of the diamond, row 3 is deleted and row 10 is added inside
  // it.
  for (int32_t i = 0; i < 9; ++i)
    ASSERT_EQ(c.sql("INSERT INTO vs_parcels VALUES (" + std::to_string(i) + ", " +
                    sdo_box(i % 3 * 100, i / 3 * 100) + ")"),
              0)
        << c->error.err_msg1;
  ASSERT_EQ(c.sql("INSERT INTO d42 VALUES (0, 4, 3)"), 0);
  ASSERT_EQ(c.sql("INSERT INTO d42 VALUES (0, 3, 3)"), 0);
  ASSERT_EQ(c.sql("INSERT INTO a42 VALUES (4, " + sdo_box(600, 600) + ", 3)"), 0);
  ASSERT_EQ(c.sql("INSERT INTO a42 VALUES (10, " + sdo_box(120, 120) + ", 3)"), 0);
  LayerRow row;
  row.layer_id = 9;
  row.owner = test_user();
  row.table = "VS_PARCELS";
  row.eflags = DB_LAYER_STORAGE_SDO | kAreaKind;
  add_layer(row);
  superuser_ok("INSERT INTO vlm.table_registry (registration_id, table_name, owner, "
               "object_flags, registration_date, rowid_column) VALUES (42, 'VS_PARCELS', '" +
               std::string(test_user()) + "', 12, 1000, 'OBJECTID')");
  VL_STREAM_SPEC spec{};
  spec.max_array_size = 4;
  ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "s", spec), 0);
  ASSERT_EQ(DB_layer_get_info(c.get(), stream, 9, &stream->layer), 0);
  static char vs_parcels[] = "VS_PARCELS";
  tables[0] = vs_parcels;

  std::unique_ptr<Shape> diamond =
      polygon({{150, 10}, {290, 150}, {150, 290}, {10, 150}, {150, 10}});
  std::vector<VL_FILTER> filters = {filter(*diamond, "VS_PARCELS")};
  // Brute force over each state's boxes.
  const auto passing = [&](const std::map<int64_t, std::vector<VL_POINT>> &rows) {
    std::vector<int64_t> ids;
    for (const auto &[id, points] : rows) {
      std::unique_ptr<Shape> shape = polygon(points);
      int32_t matrix[9] = {};
      uint32_t word = 0;
      EXPECT_EQ(
          GkShapeFindRelation(&diamond->record.geometry, &shape->record.geometry, matrix, &word),
          0);
      if (matrix[4] >= 0)
        ids.push_back(id);
    }
    return ids;
  };
  std::map<int64_t, std::vector<VL_POINT>> base, state3;
  for (int32_t i = 0; i < 9; ++i)
    base[i] = box(i % 3 * 100, i / 3 * 100, 50, 50);
  state3 = base;
  state3.erase(3);
  state3[4] = box(600, 600, 50, 50);
  state3[10] = box(120, 120, 50, 50);
  char objectid[] = "OBJECTID", shape_name[] = "SHAPE";
  char *view_columns[] = {objectid, shape_name};
  struct Case {
    int32_t state;
    std::vector<const char *> columns;
    std::vector<int64_t> expected;
  } cases[] = {{2, {"OBJECTID"}, passing(base)},
               {3, {"OBJECTID"}, passing(state3)},
               {3, {"OBJECTID", "SHAPE"}, passing(state3)}};
  ASSERT_NE(cases[0].expected, cases[1].expected);
  for (Case &k : cases) {
    SCOPED_TRACE(std::to_string(k.state) + " " + std::to_string(k.columns.size()));
    StateFilterTable table{};
    StateFilter state{};
    one_table_filter("VS_PARCELS", kRegistration, view_columns, 2, &table, &state);
    read_state(c.get(), &state, STATE_FILTER_NORMAL, k.state);
    // A closed stream holds no layer until its next query.
    ASSERT_EQ(DB_layer_get_info(c.get(), stream, 9, &stream->layer), 0);
    boxes.clear();
    for (const auto &[id, points] : k.state == 2 ? base : state3)
      boxes[id] = polygon(points);
    ASSERT_EQ(execute(k.columns, nullptr, filters, &state), 0)
        << stream->error.err_msg1 << " " << c->error.err_msg1;
    EXPECT_EQ(fetch_all(), k.expected);
    DB_stream_close(stream, 0, 0);
    std::free(state.lineage_list);
  }
}

TEST_F(SdoFilteredQuery, ANormalizedLayersShapesAreNoStorageTheFetchReads)
{
  ASSERT_NO_FATAL_FAILURE(open_parcels(kNormalized | DB_LAYER_STORAGE_SDO | kAreaKind));
  std::unique_ptr<Shape> square = polygon(box(0, 0, 100, 100));
  std::vector<VL_FILTER> filters = {filter(*square)};
  EXPECT_EQ(execute({"ID"}, nullptr, filters), -196);
}

} // namespace sdo_filtered_query_test
} // namespace vlmdb::test
