// Layer queries with spatial filters run as spatial searches on the
// cluster: the rows handed out equal a brute-force test of every stored
// feature with the geometry engine, batch after batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/cache/cursor_cache.h"
#include "core/cache/spatial_cursor_cache.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream_layer.h"
#include "gk_relate.h"
#include "layers/sdo/sdo_stream_section.h"
#include "layers/sdo_feature_buffers.h"
#include "layers/sdo_geometry/tests/sdo_box_sql.h"
#include "layers/writes/tests/database/feature_fixture.h"
#include "ops/nvelop.h"
#include "ops/srchtest.h"
#include "query/attribute_arrays/array_rows.h"
#include "query/fetch/feature_fetch_state.h"
#include "query/layer_query/layer_query.h"
#include "query/layer_query/query_setup.h"
#include "query/query_fetch.h"
#include "query/search/search_run.h"
#include "query/search/search_sql.h"
#include "query/tests/database/search_filters.h"
#include "testing/versioned_tables.h"
#include "versions/envelopes/edit_envelopes.h"
#include "versions/envelopes/layer_envelopes.h"
#include "vlm_dbquery.h"
#include "vlm_filter.h"

namespace vlmdb::test
{
namespace search_run_test
{

constexpr int32_t kPointKind = 0x2;
constexpr int32_t kAreaKind = 0x10;
constexpr double kUnits = 1000; // system units per plane unit

// A small deterministic generator of coordinates.
struct Lcg {
  uint32_t state = 12345;
  double next(double range)
  {
    state = state * 1103515245u + 12345u;
    return static_cast<double>((state >> 8) % 1000000) / 1000000.0 * range;
  }
};

int64_t to_system(double value)
{
  return static_cast<int64_t>(value * kUnits + 0.5);
}

// A window and a diamond that crosses it: the window's envelope filter and
// the diamond's interiors filter together.
struct Filters {
  std::unique_ptr<Shape> window, diamond;
  std::vector<VL_FILTER> list;
  int64_t envelope[4];
};

class SearchRun : public FeatureTableTest
{
protected:
  // The window from (minx, miny) to (maxx, maxy) and the diamond of the
  // corners `reach` away from `centre`; the search envelope is the
  // window's.
  Filters crossing(const VL_ENVELOPE &box, VL_POINT centre, double reach)
  {
    Filters f;
    f.window = make({{box.minx, box.miny},
                     {box.maxx, box.miny},
                     {box.maxx, box.maxy},
                     {box.minx, box.maxy},
                     {box.minx, box.miny}});
    const double x = centre.x, y = centre.y;
    f.diamond =
        make({{x, y - reach}, {x + reach, y}, {x, y + reach}, {x - reach, y}, {x, y - reach}});
    f.list = {shape_filter(*f.window, GK_SEARCH_ENVP), shape_filter(*f.diamond, GK_SEARCH_II)};
    const GkSysEnvelope &window = f.window->record.geometry.envelope;
    f.envelope[0] = window.minx;
    f.envelope[1] = window.miny;
    f.envelope[2] = window.maxx;
    f.envelope[3] = window.maxy;
    return f;
  }

  // `count` squares of 30 at points drawn over the plane, stored.
  void store_squares(int32_t count)
  {
    Lcg random;
    std::vector<std::unique_ptr<Shape>> shapes;
    for (int32_t i = 0; i < count; ++i) {
      const double x = random.next(950) + 0.25, y = random.next(950) + 0.25;
      shapes.push_back(make({{x, y}, {x + 30, y}, {x + 30, y + 30}, {x, y + 30}, {x, y}}));
    }
    store(std::move(shapes));
  }

  // A polygon (or a point for one point) of the layer's coordinate
  // reference, its envelope computed.
  std::unique_ptr<Shape> make(const std::vector<VL_POINT> &points)
  {
    auto shape = std::make_unique<Shape>(stream->layer->coordref);
    GkShape *g = &shape->record.geometry;
    const auto n = static_cast<int32_t>(points.size());
    const GK_ERROR_CODE made =
        n == 1 ? GkShapeGeneratePoint(1, points.data(), nullptr, nullptr, g)
               : GkShapeGeneratePolygon(n, 1, nullptr, points.data(), nullptr, nullptr, g);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(GksNvelop(g), 0);
    EXPECT_EQ(VLS_feature_compress(&shape->record, stream->layer->eflags), 0);
    return shape;
  }
  // PARCELS made anew: boxes of 50 in SDO_GEOMETRY on a 3 x 3 grid of 100,
  // id = row * 3 + column.
  void make_parcel_grid()
  {
    c.sql("DELETE FROM USER_SDO_GEOM_METADATA WHERE TABLE_NAME = 'PARCELS'");
    c.sql("DROP TABLE parcels");
    ASSERT_EQ(c.sql("CREATE TABLE parcels (id INTEGER, shape MDSYS.SDO_GEOMETRY)"), 0);
    for (int32_t i = 0; i < 9; ++i) {
      ASSERT_EQ(c.sql("INSERT INTO parcels VALUES (" + std::to_string(i) + ", " +
                      sdo_box_sql(i % 3 * 100, i / 3 * 100) + ")"),
                0)
          << c->error.err_msg1;
    }
  }
  // A stream over the Oracle Spatial layer `layer_id` of `table`,
  // registered under `registration_id` with its flags and row-id column;
  // arrays of `array_size` rows (0: the default).
  void sdo_layer_stream(int32_t layer_id, const char *table, int32_t registration_id,
                        int32_t flags, const char *rowid_column, int32_t array_size)
  {
    LayerRow row;
    row.layer_id = layer_id;
    row.owner = test_user();
    row.table = table;
    row.eflags = DB_LAYER_STORAGE_SDO | kAreaKind;
    add_layer(row);
    superuser_ok("INSERT INTO vlm.table_registry (registration_id, table_name, owner, "
                 "object_flags, registration_date, rowid_column) VALUES (" +
                 std::to_string(registration_id) + ", '" + table + "', '" + test_user() + "', " +
                 std::to_string(flags) + ", 1000, '" + rowid_column + "')");
    VL_STREAM_SPEC spec{};
    spec.max_array_size = array_size;
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "s", spec), 0);
    ASSERT_EQ(DB_layer_get_info(c.get(), stream, layer_id, &stream->layer), 0);
  }
  // Stores the shapes with one business row each (id = 10 x fid); the
  // shapes by fid.
  void store(std::vector<std::unique_ptr<Shape>> shapes)
  {
    ASSERT_EQ(db_init_insert_feature(stream), 0) << stream->error.err_msg1;
    ASSERT_EQ(db_allocate_insert_feature_array(stream), 0) << stream->error.err_msg1;
    for (auto &shape : shapes) {
      stream->sdo.current_shape = &shape->record;
      int32_t fid = 0;
      ASSERT_EQ(db_buffer_feature(stream, &fid), 0) << stream->error.err_msg1;
      stored[fid] = std::move(shape);
    }
    ASSERT_EQ(db_execute_features(stream), 0) << stream->error.err_msg1;
    ASSERT_EQ(c.sql("INSERT INTO roads (id, shape) SELECT fid * 10, fid FROM F7"), 0);
  }
  // The layer query of the columns with the filters; executed.
  int32_t execute(std::vector<const char *> columns, const char *where,
                  std::vector<VL_FILTER> &filters, const int64_t window[4],
                  const char *by = nullptr)
  {
    construct = {1, tables, const_cast<char *>(where)};
    VLS_initialize_queryinfo(&info);
    info.by_clause = const_cast<char *>(by);
    info.num_columns = static_cast<int32_t>(columns.size());
    info.columns = const_cast<char **>(columns.data());
    info.construct = &construct;
    if (int32_t status = DB_stream_init_query_layer(stream, &info, nullptr, nullptr, nullptr);
        status != 0) {
      return status;
    }
    int16_t count = 0;
    VL_COLUMN_DEF *described = nullptr;
    if (int32_t status = DB_stream_describe_sql(stream, nullptr, &count, &described, nullptr);
        status != 0) {
      return status;
    }
    if (int32_t status = DB_stream_set_spatial_constraints(
            stream, static_cast<int16_t>(filters.size()), filters.data(), window, 0);
        status != 0) {
      return status;
    }
    return DB_stream_execute_query(stream, 0, 0, nullptr, nullptr);
  }
  // Every row's first column, and its shape when selected, in id order;
  // the fetch's last status must be the end.
  std::vector<int64_t> fetch_all(bool check_shapes)
  {
    std::vector<int64_t> ids = fetch_in_order(check_shapes);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // The same in the order of the rows.
  std::vector<int64_t> fetch_in_order(bool check_shapes)
  {
    const DB_QUERY_FETCH *fetch = stream->query_fetch;
    std::vector<std::vector<uint8_t>> buffers(fetch->count, std::vector<uint8_t>(4096));
    std::vector<void *> values;
    for (auto &buffer : buffers)
      values.push_back(buffer.data());
    std::vector<int16_t> indicators(fetch->count);
    std::vector<int64_t> ids;
    int32_t status = 0;
    for (;;) {
      int16_t shape_indicator = 0;
      int32_t row_id = 0;
      status = DB_stream_fetch_row(stream, 0, values.data(), indicators.data(), &shape_indicator,
                                   &row_id);
      if (status != 0)
        break;
      ids.push_back(first_value(buffers[0]));
      if (check_shapes) {
        EXPECT_EQ(shape_indicator, 2);
        const VL_SHAPE &shape = stream->feature_fetch->shape;
        const int32_t fid = static_cast<int32_t>(shape.geometry.reserved[1]);
        EXPECT_EQ(fid * 10, ids.back());
        EXPECT_EQ(VLS_get_compressed_buffer_size(&shape),
                  VLS_get_compressed_buffer_size(&stored.at(fid)->record));
        // The caller's record of the shape column holds the same shape.
        const auto *delivered =
            reinterpret_cast<const VL_SHAPE *>(buffers[fetch->shape_position].data());
        EXPECT_EQ(delivered->geometry.reserved[1], shape.geometry.reserved[1]);
        EXPECT_EQ(VLS_get_compressed_buffer_size(delivered),
                  VLS_get_compressed_buffer_size(&shape));
      }
    }
    // The feature-join plan hands each shape out in the shape column's
    // record.
    if (fetch->shape_position >= 0)
      VLS_comp_feature_free(reinterpret_cast<VL_SHAPE *>(buffers[fetch->shape_position].data()));
    EXPECT_EQ(status, -4) << stream->error.err_msg1
                          << (stream->search.run ? stream->search.run->attribute_text : "");
    return ids;
  }
  int64_t first_value(const std::vector<uint8_t> &buffer) const
  {
    const DB_QUERY_FETCH *fetch = stream->query_fetch;
    if (fetch->fetch_types[0] == SQLT_FLT) {
      double value;
      std::memcpy(&value, buffer.data(), sizeof value);
      return static_cast<int64_t>(value);
    }
    if (fetch->fetch_sizes[0] == 4 && fetch->columns[0].vlm_type != VL_INT64_TYPE) {
      int32_t value;
      std::memcpy(&value, buffer.data(), sizeof value);
      return value;
    }
    int64_t value;
    std::memcpy(&value, buffer.data(), sizeof value);
    return value;
  }
  // The ids of the stored features that pass both filters by brute force:
  // the window's envelope and the interiors of the polygon.
  std::vector<int64_t> brute_force(const GkSysEnvelope &window, Shape &polygon, int64_t min_id)
  {
    std::vector<int64_t> ids;
    for (auto &[fid, shape] : stored) {
      GkShape *g = &shape->record.geometry;
      const GkSysEnvelope &e = g->envelope;
      if (e.minx > window.maxx || e.maxx < window.minx || e.miny > window.maxy ||
          e.maxy < window.miny || fid * 10 <= min_id) {
        continue;
      }
      int32_t matrix[9] = {};
      uint32_t word = 0;
      EXPECT_EQ(GkShapeFindRelation(&polygon.record.geometry, g, matrix, &word), 0);
      if (matrix[4] >= 0)
        ids.push_back(fid * 10);
    }
    return ids;
  }

  std::map<int32_t, std::unique_ptr<Shape>> stored;
  char table_name[8] = "ROADS";
  char *tables[1] = {table_name};
  VL_SQL_CONSTRUCT construct{};
  VL_QUERYINFO info{};
};

TEST_F(SearchRun, AWindowOfAThousandPolygonsEqualsTheBruteForceTest)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kAreaKind, 100, 32000);
  Lcg random;
  std::vector<std::unique_ptr<Shape>> shapes;
  for (int32_t i = 0; i < 1000; ++i) {
    // Squares and triangles up to 2.5 cells wide over 10 x 10 cells.
    const double x = random.next(950) + 0.25, y = random.next(950) + 0.25;
    const double w = random.next(250) + 1, h = random.next(250) + 1;
    if (i % 3 == 0)
      shapes.push_back(make({{x, y}, {x + w, y}, {x, y + h}, {x, y}}));
    else
      shapes.push_back(make({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}));
  }
  // Squares of 30 touching the window's edges: x = 700 and x = 200 on cell
  // boundaries (the first lies in the window's last cell column alone),
  // y = 650 and y = 150 inside cells.
  for (const VL_POINT corner :
       {VL_POINT{700, 440}, VL_POINT{170, 440}, VL_POINT{440, 650}, VL_POINT{440, 120}}) {
    const double x = corner.x, y = corner.y;
    shapes.push_back(make({{x, y}, {x + 30, y}, {x + 30, y + 30}, {x, y + 30}, {x, y}}));
  }
  store(std::move(shapes));

  Filters f = crossing({200, 150, 700, 650}, {450, 450}, 350);
  const GkSysEnvelope window = f.window->record.geometry.envelope;
  const int64_t *envelope = f.envelope;

  struct Case {
    std::vector<const char *> columns;
    const char *where;
    int64_t min_id;
  };
  for (const Case &each : {Case{{"ID", "SHAPE"}, nullptr, 0}, Case{{"ID"}, nullptr, 0},
                           Case{{"ID", "SHAPE"}, "ROADS.ID > 5000", 5000}}) {
    SCOPED_TRACE(each.where ? each.where : std::to_string(each.columns.size()));
    ASSERT_EQ(execute(each.columns, each.where, f.list, envelope), 0)
        << stream->error.err_msg1 << (stream->sql ? stream->sql->text : "") << "\n"
        << (stream->search.run ? stream->search.run->attribute_text : "");
    EXPECT_EQ(stream->query_plan, DB_PLAN_JSF);
    const std::vector<int64_t> expected = brute_force(window, *f.diamond, each.min_id);
    ASSERT_GT(expected.size(), 150u); // more than one batch
    EXPECT_EQ(fetch_all(each.columns.size() == 2), expected);

    // Every batch re-ran one statement of 100 ids; the last one's unused
    // slots are 0.
    const DB_SEARCH_RUN &run = *stream->search.run;
    EXPECT_NE(run.attribute_text.find(":fid99)"), std::string::npos) << run.attribute_text;
    EXPECT_EQ(run.attribute_text.find(":fid100"), std::string::npos);
    const auto used = static_cast<int32_t>(run.batch.size());
    // The ids went back to the cached cursor with the statement bound to
    // them.
    const std::vector<int32_t> *ids = &run.attribute_ids;
    const CursorCache &cache = c->cursor_cache;
    for (int32_t e = 0; e < cache.spatial_entries_in_use && ids->empty(); ++e)
      for (const SpatialCursor *k = cache.spatial_index[e].first; k; k = k->next)
        if (k->attribute_text == run.attribute_text)
          ids = &k->attribute_ids;
    ASSERT_EQ(ids->size(), 100u);
    EXPECT_TRUE(std::all_of(ids->begin() + used, ids->end(), [](int32_t id) { return id == 0; }));
  }

  // Without a search envelope every row of the feature join is tested; a
  // row without shape is dropped, not a failure.
  ASSERT_EQ(c.sql("INSERT INTO roads (id, shape) VALUES (7, NULL)"), 0);
  const int64_t unordered[4] = {1, 1, 0, 0};
  ASSERT_EQ(execute({"ID", "SHAPE"}, nullptr, f.list, unordered), 0) << stream->error.err_msg1;
  EXPECT_EQ(stream->query_plan, DB_PLAN_JFA);
  EXPECT_EQ(fetch_all(true), brute_force(window, *f.diamond, 0));
  // Without the shape column the feature table is joined for the filters
  // alone: the caller sees its columns only, with a clause of its own.
  for (const Case &each : {Case{{"ID"}, nullptr, 0}, Case{{"ID"}, "ROADS.ID > 5000", 5000}}) {
    SCOPED_TRACE(each.where ? each.where : "no clause");
    ASSERT_EQ(execute(each.columns, each.where, f.list, unordered), 0) << stream->error.err_msg1;
    EXPECT_EQ(stream->query_fetch->visible, 1);
    EXPECT_EQ(fetch_all(false), brute_force(window, *f.diamond, each.min_id));
  }
}

TEST_F(SearchRun, APointLayerIsSearchedThroughItsIndexRowsAlone)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kPointKind, 50, 3200);
  Lcg random;
  std::vector<std::unique_ptr<Shape>> shapes;
  for (int32_t i = 0; i < 400; ++i)
    shapes.push_back(make({{random.next(1000) + 0.25, random.next(1000) + 0.25}}));
  // Points on the window's edges, which lie on cell boundaries.
  for (const VL_POINT point :
       {VL_POINT{900, 480}, VL_POINT{100, 520}, VL_POINT{520, 900}, VL_POINT{480, 100}})
    shapes.push_back(make({point}));
  store(std::move(shapes));

  Filters f = crossing({100, 100, 900, 900}, {500, 500}, 500);
  const GkSysEnvelope window = f.window->record.geometry.envelope;
  const int64_t *envelope = f.envelope;
  ASSERT_EQ(execute({"ID", "SHAPE"}, nullptr, f.list, envelope), 0) << stream->error.err_msg1;
  EXPECT_EQ(stream->query_plan, DB_PLAN_INDEX_ONLY);
  const std::vector<int64_t> expected = brute_force(window, *f.diamond, 0);
  ASSERT_GT(expected.size(), 50u);
  EXPECT_EQ(fetch_all(true), expected);
}

// The connection keeps the search statement of a window: the same query
// again reuses it with the same rows, while a second stream running it at
// the same time prepares its own.
TEST_F(SearchRun, ARepeatedWindowReusesTheConnectionsCachedStatement)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kAreaKind, 50, 16000);
  store_squares(200);
  Filters f = crossing({200, 150, 700, 650}, {450, 450}, 350);
  const GkSysEnvelope window = f.window->record.geometry.envelope;
  const int64_t *envelope = f.envelope;
  const std::vector<int64_t> expected = brute_force(window, *f.diamond, 0);
  ASSERT_GT(expected.size(), 10u);
  const CursorCache &cache = c->cursor_cache;

  ASSERT_EQ(execute({"ID", "SHAPE"}, nullptr, f.list, envelope), 0) << stream->error.err_msg1;
  const SpatialCursor *cursor = stream->search.run->cursor;
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(fetch_all(true), expected);
  const int32_t hits = cache.spatial_hits, misses = cache.spatial_misses;
  const OCIStmt *attribute = cursor->attribute.stmt;
  ASSERT_NE(attribute, nullptr);

  ASSERT_EQ(execute({"ID", "SHAPE"}, nullptr, f.list, envelope), 0) << stream->error.err_msg1;
  EXPECT_EQ(stream->search.run->cursor, cursor);
  EXPECT_EQ(cache.spatial_hits, hits + 1);
  EXPECT_EQ(cache.spatial_misses, misses);
  EXPECT_EQ(cursor->hits, 1);
  EXPECT_EQ(fetch_all(true), expected);

  // The statement that reads the batches' attribute rows was reused and
  // went back with it.
  EXPECT_EQ(cursor->attribute_prepared, 1);
  EXPECT_EQ(cursor->attribute.stmt, attribute);
  EXPECT_EQ(cursor->holder, nullptr);
  // With the id storage its binds point into, which the reuse kept.
  EXPECT_NE(cursor->attribute_ids_bound, nullptr);
  EXPECT_EQ(cursor->attribute_ids_bound, cursor->attribute_ids.data());

  // The same stream executed again without a new description finds the
  // same rows.
  ASSERT_EQ(DB_stream_execute_query(stream, 0, 0, nullptr, nullptr), 0) << stream->error.err_msg1;
  EXPECT_EQ(stream->search.run->cursor, cursor);
  EXPECT_EQ(cache.spatial_hits, hits + 2);

  // While the first stream holds the statement a second runs uncached.
  DB_STREAM *first = stream;
  stream = nullptr;
  VL_STREAM_SPEC spec = first->spec;
  ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "s", spec), 0);
  ASSERT_EQ(DB_layer_get_info(c.get(), stream, first->layer->layer_id, &stream->layer), 0);
  ASSERT_EQ(execute({"ID", "SHAPE"}, nullptr, f.list, envelope), 0) << stream->error.err_msg1;
  EXPECT_EQ(stream->search.run->cursor, nullptr);
  EXPECT_EQ(cache.spatial_hits, hits + 2);
  EXPECT_EQ(cache.spatial_misses, misses + 1);
  EXPECT_EQ(fetch_all(true), expected);
  DB_stream_free(stream);
  std::free(stream);
  stream = first;
  EXPECT_EQ(fetch_all(true), expected);
  EXPECT_EQ(cursor->holder, nullptr);
}

// The attribute statement of a cached search keeps its columns defined in
// a set of the connection's attribute pool: a reuse re-attaches them, and
// defines them anew in another set only when its own is lent elsewhere.
TEST_F(SearchRun, ACachedSearchKeepsItsAttributeDefinesFromRunToRun)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kAreaKind, 50, 16000);
  // Rows of a few columns in a small buffer: several fetches a batch.
  stream->spec.attribute_bytes = 200;
  store_squares(120);
  Filters f = crossing({100, 100, 900, 900}, {500, 500}, 500);
  const GkSysEnvelope window = f.window->record.geometry.envelope;
  const int64_t *envelope = f.envelope;
  const std::vector<int64_t> expected = brute_force(window, *f.diamond, 0);
  ASSERT_GT(expected.size(), 20u);

  ASSERT_EQ(execute({"ID", "SHAPE"}, nullptr, f.list, envelope), 0) << stream->error.err_msg1;
  const SpatialCursor *cursor = stream->search.run->cursor;
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(fetch_all(true), expected);
  // Back with the cursor: the columns laid out in a pooled set of the
  // stream's attribute bytes, as many rows as it holds.
  const AttributeDefines &defines = cursor->attribute_defines;
  ASSERT_EQ(defines.defined_columns, 2);
  ASSERT_NE(defines.set, nullptr);
  EXPECT_EQ(defines.set->size, 200);
  EXPECT_EQ(defines.set->in_use, 0);
  const int64_t width = db_attr_row_width(defines.sizes.data(), defines.defined_columns);
  EXPECT_EQ(defines.rows, db_attr_array_size(200, width, 50));
  EXPECT_LT(defines.rows, 50);
  EXPECT_EQ(defines.statement, cursor->attribute.stmt);
  AttributeBufferSet *first_set = defines.set;

  // The same query again: the defines are re-attached, not made anew.
  ASSERT_EQ(execute({"ID", "SHAPE"}, nullptr, f.list, envelope), 0) << stream->error.err_msg1;
  ASSERT_EQ(stream->search.run->cursor, cursor);
  EXPECT_EQ(fetch_all(true), expected);
  EXPECT_EQ(defines.buffers_replaced, 0);
  EXPECT_EQ(defines.set, first_set);
  EXPECT_EQ(defines.statement, cursor->attribute.stmt);

  // With its set lent to another holder, a reuse lays the columns out in
  // another set and defines them there.
  first_set->in_use = 1;
  ASSERT_EQ(execute({"ID", "SHAPE"}, nullptr, f.list, envelope), 0) << stream->error.err_msg1;
  EXPECT_EQ(fetch_all(true), expected);
  EXPECT_EQ(defines.buffers_replaced, 1);
  EXPECT_NE(defines.set, first_set);
  EXPECT_EQ(first_set->in_use, 1); // the other holder's still
  EXPECT_EQ(defines.set->in_use, 0);

  // With every set lent and attribute bytes below one row, the new set
  // still holds a row.
  AttributeBufferSet *second_set = defines.set;
  second_set->in_use = 1;
  stream->spec.attribute_bytes = 8;
  ASSERT_EQ(execute({"ID", "SHAPE"}, nullptr, f.list, envelope), 0) << stream->error.err_msg1;
  EXPECT_EQ(fetch_all(true), expected);
  EXPECT_EQ(defines.rows, 1);
  EXPECT_EQ(defines.set->size, width);
  first_set->in_use = second_set->in_use = 0;
}

// A search in cell order runs on the database with the caller's by-clause
// merged into its own ordering: each row comes once, and the batches of
// candidates follow the statement's order (the rows of one batch come as
// the attribute statement reads them). A by-clause naming the spatial
// column orders by feature id; without one the order is the cells'.
TEST_F(SearchRun, ACellOrderedSearchRunsWithTheCallersByClause)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kAreaKind, 20, 16000);
  store_squares(120);
  Filters f = crossing({200, 150, 700, 650}, {450, 450}, 350);
  f.list = {shape_filter(*f.window, GK_SEARCH_ENVP_BY_GRID)};
  const GkSysEnvelope &w = f.window->record.geometry.envelope;
  std::vector<int64_t> expected;
  std::map<int64_t, std::pair<int64_t, int64_t>> first_cell; // by row id
  for (const auto &[fid, shape] : stored) {
    const GkSysEnvelope &e = shape->record.geometry.envelope;
    if (e.minx > w.maxx || e.maxx < w.minx || e.miny > w.maxy || e.maxy < w.miny)
      continue;
    expected.push_back(fid * 10);
    const std::vector<DB_SPIX_ROW> rows = expected_grid_rows(fid, shape->record);
    const auto lowest =
        std::min_element(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
          return std::pair(a.gx, a.gy) < std::pair(b.gx, b.gy);
        });
    first_cell[fid * 10] = {lowest->gx, lowest->gy};
  }
  ASSERT_GT(expected.size(), 40u); // several batches
  using Key = std::pair<int64_t, int64_t>;
  struct Case {
    const char *by;
    std::function<Key(int64_t)> key;
  } cases[] = {
      {"ORDER BY SHAPE",
       [](int64_t id) {
         return Key{id, 0};
       }},
      {"order by shape desc",
       [](int64_t id) {
         return Key{-id, 0};
       }},
      {nullptr, [&](int64_t id) { return first_cell.at(id); }},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.by ? k.by : "no by-clause");
    ASSERT_EQ(execute({"ID", "SHAPE"}, nullptr, f.list, f.envelope, k.by), 0)
        << stream->error.err_msg1 << "\n"
        << (stream->sql ? stream->sql->text : "");
    EXPECT_EQ(stream->query_plan, DB_PLAN_JSF);
    const std::vector<int64_t> rows = fetch_in_order(true);
    std::vector<int64_t> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, expected);
    const auto batch = static_cast<size_t>(stream->search.run->array_size);
    for (size_t first = batch; first < rows.size(); first += batch) {
      Key highest_before = k.key(rows[first - batch]), lowest = k.key(rows[first]);
      for (size_t i = first - batch; i < first; ++i)
        highest_before = std::max(highest_before, k.key(rows[i]));
      for (size_t i = first; i < std::min(rows.size(), first + batch); ++i)
        lowest = std::min(lowest, k.key(rows[i]));
      EXPECT_LE(highest_before, lowest) << "batch from row " << first;
    }
  }
}

// A by-clause orders the whole of a search longer than a fetch batch, not
// each batch alone: the candidates' statement joins the layer's table and
// orders by it, whether it joins the feature table (areas) or reads the
// index rows alone (points).
class OrderedSearch : public SearchRun, public ::testing::WithParamInterface<int32_t>
{
};

TEST_P(OrderedSearch, AByClauseOrdersEveryBatchOfTheSearch)
{
  const bool points = GetParam() == kPointKind;
  open_layer(DB_LAYER_STORAGE_BINARY | GetParam(), 20, 3200);
  Lcg random;
  std::vector<std::unique_ptr<Shape>> shapes;
  for (int32_t i = 0; i < 150; ++i) {
    const double x = random.next(950) + 0.25, y = random.next(950) + 0.25;
    shapes.push_back(points ? make({{x, y}})
                            : make({{x, y}, {x + 30, y}, {x + 30, y + 30}, {x, y + 30}, {x, y}}));
  }
  store(std::move(shapes));
  Filters f = crossing({100, 100, 900, 900}, {500, 500}, 500);
  const std::vector<int64_t> matching =
      brute_force(f.window->record.geometry.envelope, *f.diamond, 0);
  ASSERT_GT(matching.size(), 60u); // several batches of 20
  struct Case {
    const char *by;
    bool descending;
  } cases[] = {{"ORDER BY ID DESC", true}, {"order by roads.id", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.by);
    ASSERT_EQ(execute({"ID", "SHAPE"}, nullptr, f.list, f.envelope, c.by), 0)
        << stream->error.err_msg1 << "\n"
        << (stream->sql ? stream->sql->text : "");
    EXPECT_EQ(stream->query_plan, points ? DB_PLAN_INDEX_ONLY : DB_PLAN_JSF);
    std::vector<int64_t> expected = matching;
    if (c.descending)
      std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(fetch_in_order(true), expected) << (stream->sql ? stream->sql->text : "");
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OrderedSearch, ::testing::Values(kAreaKind, kPointKind),
                         [](const auto &info) {
                           return std::string(info.param == kPointKind ? "Points" : "Areas");
                         });

// The search statement of an Oracle Spatial layer run on the stand-in with
// its window bound as a geometry: the boxes the window overlaps.
TEST_F(SearchRun, AnOracleSpatialWindowFindsTheBoxesItOverlaps)
{
  ASSERT_NO_FATAL_FAILURE(make_parcel_grid());
  ASSERT_NO_FATAL_FAILURE(sdo_layer_stream(8, "PARCELS", 8, 4, "ID", 10));
  db_stream_take_layer(stream, stream->layer);
  ASSERT_EQ(db_sqltype_allocate_buffers(stream), 0) << stream->error.err_msg1;

  // The query the statement serves: the layer's table, kept by the stream
  // for the statement only.
  char parcels[] = "PARCELS";
  char *names[] = {parcels};
  construct = {1, names, nullptr};
  VLS_initialize_queryinfo(&info);
  info.construct = &construct;
  struct Lend {
    DB_STREAM *stream;
    ~Lend() { stream->query_info = nullptr; }
  } lent{stream};
  stream->query_info = &info;
  stream->spatial_constraints = 1;
  db_layer_query_of(stream)->constraints.envelope_set = 1;
  ASSERT_EQ(db_gen_search_sqlstmt(stream), 0) << stream->error.err_msg1;
  const std::string search = stream->sql->text;
  EXPECT_NE(search.find("mdsys.sdo_filter(PARCELS.SHAPE, "), std::string::npos) << search;

  std::unique_ptr<Shape> window = make({{120, 20}, {260, 20}, {260, 160}, {120, 160}, {120, 20}});
  DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  section->writes.filter_mode = true;
  section->writes.filter_shape = &window->record.geometry;
  DB_SDA sda;
  db_sda_init(c.get(), &sda);
  sda.binds_requested = 6;
  sda.defines_requested = 1;
  ASSERT_EQ(db_sda_prepare_stmt(&sda, ("SELECT q.id FROM (" + search + ") q ORDER BY 1").c_str()),
            0)
      << db_sda_oci_error(&sda).text << "\n" << search;
  ASSERT_EQ(db_sqltype_bind_columns(stream, &sda), 0) << stream->error.err_msg1;
  ASSERT_EQ(db_sqltype_buffer_feature(stream), 0) << stream->error.err_msg1;
  int32_t ids[10] = {};
  int16_t indicators[10] = {};
  ASSERT_EQ(db_sda_define_array_by_pos(&sda, 1, ids, sizeof(int32_t), SQLT_INT, indicators,
                                       nullptr, sizeof(int32_t), nullptr),
            0);
  EXPECT_EQ(db_sda_execute_and_fetch(&sda, 10), 1403) << db_sda_oci_error(&sda).text;
  EXPECT_EQ(std::vector<int32_t>(ids, ids + db_sda_get_rpc(&sda)),
            (std::vector<int32_t>{1, 2, 4, 5}));
  db_sda_free(&sda);
}

TEST_F(SearchRun, AnOracleSpatialSearchRunsThroughTheColumnsOwnIndex)
{
  // The server's column registry cannot be read yet.
  c->init.registered_column_get_list = [](void *, const char *, void **, int16_t *) {
    return -83;
  };
  ASSERT_NO_FATAL_FAILURE(make_parcel_grid());
  ASSERT_NO_FATAL_FAILURE(sdo_layer_stream(8, "PARCELS", 8, 4, "ID", 10));
  std::strcpy(table_name, "PARCELS");

  std::unique_ptr<Shape> window = make({{120, 20}, {260, 20}, {260, 160}, {120, 160}, {120, 20}});
  std::unique_ptr<Shape> inside = make({{0, 0}, {180, 0}, {180, 300}, {0, 300}, {0, 0}});
  std::vector<VL_FILTER> filters = {shape_filter(*window, GK_SEARCH_ENVP),
                                    shape_filter(*inside, GK_SEARCH_II)};
  const GkSysEnvelope e = window->record.geometry.envelope;
  const int64_t envelope[4] = {e.minx, e.miny, e.maxx, e.maxy};
  ASSERT_EQ(execute({"ID"}, nullptr, filters, envelope), 0)
      << stream->error.err_msg1 << (stream->sql ? stream->sql->text : "");
  // Of the window's boxes 1, 2, 4 and 5 those whose interiors meet x < 180.
  EXPECT_EQ(fetch_all(false), (std::vector<int64_t>{1, 4}));

  // With the geometry column selected each row's shape is the search
  // row's geometry, handed to the caller's record of the column; a column
  // behind the geometry keeps its place.
  ASSERT_EQ(execute({"ID", "SHAPE", "ID"}, nullptr, filters, envelope), 0)
      << stream->error.err_msg1;
  {
    const DB_QUERY_FETCH *fetch = stream->query_fetch;
    ASSERT_EQ(fetch->shape_position, 1);
    std::vector<std::vector<uint8_t>> buffers(fetch->count, std::vector<uint8_t>(4096));
    std::vector<void *> values;
    for (auto &buffer : buffers)
      values.push_back(buffer.data());
    std::vector<int16_t> indicators(fetch->count);
    std::map<int64_t, int64_t> min_x; // by id, in system units
    int32_t status;
    int16_t shape_indicator = 0;
    int32_t row_id = 0;
    while ((status = DB_stream_fetch_row(stream, 0, values.data(), indicators.data(),
                                         &shape_indicator, &row_id)) == 0) {
      EXPECT_EQ(shape_indicator, 2);
      int32_t again = 0;
      std::memcpy(&again, buffers[2].data(), sizeof again);
      EXPECT_EQ(again, first_value(buffers[0]));
      Shape got(stream->layer->coordref);
      const auto *shape = reinterpret_cast<const VL_SHAPE *>(buffers[1].data());
      const int32_t size = VLS_get_compressed_buffer_size(shape);
      ASSERT_EQ(VLS_comp_feature_alloc_by_size(&got.record, stream->layer->eflags, size), 0);
      std::memcpy(got.record.compressed, shape->compressed, static_cast<size_t>(size));
      got.record.geometry.numPoints = shape->geometry.numPoints;
      got.record.geometry.kind = shape->geometry.kind;
      ASSERT_EQ(VLS_feature_uncompress(1, &got.record), 0);
      ASSERT_EQ(GksNvelop(&got.record.geometry), 0);
      min_x[first_value(buffers[0])] = got.record.geometry.envelope.minx;
    }
    EXPECT_EQ(status, -4) << stream->error.err_msg1;
    VLS_comp_feature_free(reinterpret_cast<VL_SHAPE *>(buffers[1].data()));
    const std::map<int64_t, int64_t> expected = {
        {1, make({{100, 0}, {150, 0}, {150, 50}, {100, 50}, {100, 0}})->record.geometry.envelope.minx},
        {4, make({{100, 100}, {150, 100}, {150, 150}, {100, 150}, {100, 100}})
                ->record.geometry.envelope.minx}};
    EXPECT_EQ(min_x, expected);
  }
  // Without filters there is no search and the rows bring the geometries.
  std::vector<VL_FILTER> none;
  EXPECT_EQ(execute({"ID", "SHAPE"}, nullptr, none, envelope), 0) << stream->error.err_msg1;
  EXPECT_EQ(fetch_all(false).size(), 9u);
}

// A query of an Oracle Spatial layer's geometry column without a search:
// each row's shape is read from its fetched geometry.
TEST_F(SearchRun, AnOracleSpatialQueryWithoutASearchDeliversEachRowsShape)
{
  c->init.registered_column_get_list = [](void *, const char *, void **, int16_t *) {
    return -83;
  };
  c.sql("DELETE FROM USER_SDO_GEOM_METADATA WHERE TABLE_NAME = 'PARCELS'");
  c.sql("DROP TABLE parcels");
  ASSERT_EQ(c.sql("CREATE TABLE parcels (id INTEGER, shape MDSYS.SDO_GEOMETRY)"), 0);
  // Boxes of 50 at x = 100 * id; row 3 has no geometry.
  for (int32_t i = 0; i < 12; ++i) {
    const std::string x = std::to_string(i * 100);
    const std::string shape =
        i == 3 ? std::string("NULL")
               : "MDSYS.SDO_GEOMETRY(2003, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 1003, 3), "
                 "MDSYS.SDO_ORDINATE_ARRAY(" + x + ", 0, " + x + " + 50, 50))";
    ASSERT_EQ(c.sql("INSERT INTO parcels VALUES (" + std::to_string(i) + ", " + shape + ")"), 0)
        << c->error.err_msg1;
  }
  // The rows come in three arrays.
  ASSERT_NO_FATAL_FAILURE(sdo_layer_stream(8, "PARCELS", 8, 4, "ID", 5));
  std::strcpy(table_name, "PARCELS");
  std::vector<VL_FILTER> none;
  const int64_t no_window[4] = {1, 1, 0, 0};
  ASSERT_EQ(execute({"ID", "SHAPE"}, nullptr, none, no_window), 0) << stream->error.err_msg1;
  const DB_QUERY_FETCH *fetch = stream->query_fetch;
  ASSERT_EQ(fetch->shape_position, 1);
  std::vector<std::vector<uint8_t>> buffers(fetch->count, std::vector<uint8_t>(4096));
  std::vector<void *> values;
  for (auto &buffer : buffers)
    values.push_back(buffer.data());
  std::vector<int16_t> indicators(fetch->count);
  std::map<int64_t, int64_t> min_x; // by id, in system units; -1 without a shape
  int32_t status;
  int16_t shape_indicator = 0;
  int32_t row_id = 0;
  while ((status = DB_stream_fetch_row(stream, 0, values.data(), indicators.data(),
                                       &shape_indicator, &row_id)) == 0) {
    const int64_t id = first_value(buffers[0]);
    const auto *shape = reinterpret_cast<const VL_SHAPE *>(buffers[1].data());
    if (shape_indicator != 2) {
      min_x[id] = -1;
      continue;
    }
    Shape got(stream->layer->coordref);
    const int32_t size = VLS_get_compressed_buffer_size(shape);
    ASSERT_EQ(VLS_comp_feature_alloc_by_size(&got.record, stream->layer->eflags, size), 0);
    std::memcpy(got.record.compressed, shape->compressed, static_cast<size_t>(size));
    got.record.geometry.numPoints = shape->geometry.numPoints;
    got.record.geometry.kind = shape->geometry.kind;
    ASSERT_EQ(VLS_feature_uncompress(1, &got.record), 0);
    ASSERT_EQ(GksNvelop(&got.record.geometry), 0);
    min_x[id] = got.record.geometry.envelope.minx;
  }
  EXPECT_EQ(status, -4) << stream->error.err_msg1;
  VLS_comp_feature_free(reinterpret_cast<VL_SHAPE *>(buffers[1].data()));
  ASSERT_EQ(min_x.size(), 12u);
  for (const auto &[id, x] : min_x) {
    const double at = static_cast<double>(id) * 100;
    const int64_t expected =
        id == 3 ? -1 : make({{at, 0}, {at + 50, 0}, {at + 50, 50}, {at, 50}, {at, 0}})
                           ->record.geometry.envelope.minx;
    EXPECT_EQ(x, expected) << id;
  }
}

// An Oracle Spatial layer whose table is versioned is searched in the
// state the query reads: the window finds the rows of the state's read,
// deleted base rows left out and the lineage's added rows taken in.
TEST_F(SearchRun, AVersionedOracleSpatialLayerIsSearchedInItsState)
{
  constexpr int32_t kRegistration = 42;
  // Selects are described by the database, as the versioned layer
  // queries' own tests have them.
  VL_SERVERINFO config{};
  config.DisableDC = 1;
  c->server_info = &config;
  struct Restore {
    DB_INSTANCE *instance;
    ~Restore() { instance->server_info = nullptr; }
  } restore{c.get()};
  make_state_tree();
  c.sql("DELETE FROM USER_SDO_GEOM_METADATA WHERE TABLE_NAME = 'VS_PARCELS'");
  make_versioned_tables(c.get(), "vs_parcels", kRegistration,
                        "objectid INTEGER, shape MDSYS.SDO_GEOMETRY");
  const auto box = [](int32_t x, int32_t y) { return sdo_box_sql(x, y); };
  // Base boxes on a 3 x 3 grid of 100 (id = row * 3 + column); row 1 is
  // deleted in state 1 (lineage 0, 1, 2), row 10 added in state 3 (0, 3).
  for (int32_t i = 0; i < 9; ++i)
    ASSERT_EQ(c.sql("INSERT INTO vs_parcels VALUES (" + std::to_string(i) + ", " +
                    box(i % 3 * 100, i / 3 * 100) + ")"),
              0)
        << c->error.err_msg1;
  ASSERT_EQ(c.sql("INSERT INTO d42 VALUES (0, 1, 1)"), 0);
  ASSERT_EQ(c.sql("INSERT INTO a42 VALUES (10, " + box(200, 50) + ", 3)"), 0);
  ASSERT_NO_FATAL_FAILURE(sdo_layer_stream(9, "VS_PARCELS", 42, 12, "OBJECTID", 10));

  std::unique_ptr<Shape> window = make({{120, 20}, {260, 20}, {260, 160}, {120, 160}, {120, 20}});
  std::vector<VL_FILTER> filters = {shape_filter(*window, GK_SEARCH_ENVP)};
  std::strcpy(filters[0].table, "VS_PARCELS");
  std::strcpy(filters[0].column, "SHAPE");
  const GkSysEnvelope e = window->record.geometry.envelope;
  const int64_t envelope[4] = {e.minx, e.miny, e.maxx, e.maxy};
  char objectid[] = "OBJECTID", shape[] = "SHAPE", vs[] = "VS_PARCELS";
  char *view_columns[] = {objectid, shape};
  char *names[] = {vs};
  struct Case {
    int32_t state;
    std::vector<char *> columns;
    std::vector<int64_t> ids;
  } cases[] = {{2, {objectid}, {2, 4, 5}},
               {3, {objectid}, {1, 2, 4, 5, 10}},
               {3, {objectid, shape}, {1, 2, 4, 5, 10}}};
  for (Case &k : cases) {
    SCOPED_TRACE(std::to_string(k.state) + " " + std::to_string(k.columns.size()));
    StateFilterTable table{};
    StateFilter state{};
    one_table_filter("VS_PARCELS", kRegistration, view_columns, 2, &table, &state);
    read_state(c.get(), &state, STATE_FILTER_NORMAL, k.state);
    construct = {1, names, nullptr};
    VLS_initialize_queryinfo(&info);
    info.num_columns = static_cast<int32_t>(k.columns.size());
    info.columns = k.columns.data();
    info.construct = &construct;
    ASSERT_EQ(DB_stream_init_query_layer(stream, &info, &state, nullptr, nullptr), 0)
        << stream->error.err_msg1 << " " << c->error.err_msg1 << " " << c->error.err_msg2;
    int16_t count = 0;
    VL_COLUMN_DEF *described = nullptr;
    ASSERT_EQ(DB_stream_describe_sql(stream, nullptr, &count, &described, nullptr), 0);
    ASSERT_EQ(DB_stream_set_spatial_constraints(stream, 1, filters.data(), envelope, 0), 0);
    ASSERT_EQ(DB_stream_execute_query(stream, 0, 0, &state, nullptr), 0)
        << stream->error.err_msg1 << (stream->sql ? stream->sql->text : "");
    EXPECT_EQ(fetch_all(false), k.ids) << (stream->sql ? stream->sql->text : "");
    DB_stream_close(stream, 0, 0);
    std::free(state.lineage_list);
  }
}

// The extents of an Oracle Spatial layer's rows as the database bounds
// them: those a log file lists (within the construct's clause) and one row
// by its row id.
TEST_F(SearchRun, AnOracleSpatialLayersExtentsOfALogFileAndOfARow)
{
  constexpr int32_t kDataId = 77;
  c.sql("DROP TABLE VLM_logfile_data");
  ASSERT_NO_FATAL_FAILURE(make_parcel_grid());
  // The log file lists rows 1 and 5; another log file's row 8 is no part.
  ASSERT_EQ(c.sql("CREATE TABLE VLM_logfile_data (logfile_data_id INTEGER, vlm_row_id INTEGER)"),
            0);
  ASSERT_EQ(c.sql("INSERT INTO VLM_logfile_data VALUES (77, 1)"), 0);
  ASSERT_EQ(c.sql("INSERT INTO VLM_logfile_data VALUES (77, 5)"), 0);
  ASSERT_EQ(c.sql("INSERT INTO VLM_logfile_data VALUES (78, 8)"), 0);
  ASSERT_NO_FATAL_FAILURE(sdo_layer_stream(8, "PARCELS", 8, 4, "ID", 0));

  VL_LOGINFO log{};
  std::snprintf(log.table_name, sizeof log.table_name, "PARCELS");
  log.logfile_data_id = kDataId;
  char parcels[] = "PARCELS";
  char *names[] = {parcels};
  struct Case {
    const char *where;
    VL_ENVELOPE expected;
  } cases[] = {
      {nullptr, {100, 0, 250, 150}},
      {"ID > 1", {200, 100, 250, 150}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.where ? k.where : "no clause");
    construct = {1, names, const_cast<char *>(k.where)};
    VL_ENVELOPE got{};
    double minz = 0, maxz = 0;
    ASSERT_EQ(DB_envelope_get_by_logfile(c.get(), stream->layer, &log, &construct, nullptr, &got,
                                         &minz, &maxz),
              0)
        << c->error.err_msg1;
    EXPECT_EQ(got.minx, k.expected.minx);
    EXPECT_EQ(got.miny, k.expected.miny);
    EXPECT_EQ(got.maxx, k.expected.maxx);
    EXPECT_EQ(got.maxy, k.expected.maxy);
  }
  // A clause that is more than one condition is refused.
  char bad[] = "ID > 1) OR (1 = 1";
  construct = {1, names, bad};
  VL_ENVELOPE ignored{};
  EXPECT_EQ(DB_envelope_get_by_logfile(c.get(), stream->layer, &log, &construct, nullptr, &ignored,
                                       nullptr, nullptr),
            -42);

  construct = {1, names, nullptr};
  VL_ENVELOPE one{};
  ASSERT_EQ(DB_layer_calculate_row_envelope(stream, stream->layer, &construct, 0, 4, &one, nullptr,
                                            nullptr),
            0)
      << stream->error.err_msg1 << c->error.err_msg1;
  EXPECT_EQ(one.minx, 100);
  EXPECT_EQ(one.miny, 100);
  EXPECT_EQ(one.maxx, 150);
  EXPECT_EQ(one.maxy, 150);
  c.sql("DROP TABLE VLM_logfile_data");
}

TEST_F(SearchRun, AWindowWithoutFeaturesEndsAtOnce)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kAreaKind, 10, 3200);
  std::vector<std::unique_ptr<Shape>> shapes;
  shapes.push_back(make({{10, 10}, {20, 10}, {20, 20}, {10, 10}}));
  store(std::move(shapes));
  Filters f;
  f.window = make({{500, 500}, {600, 500}, {600, 600}, {500, 600}, {500, 500}});
  f.list = {shape_filter(*f.window, GK_SEARCH_ENVP)};
  const GkSysEnvelope window = f.window->record.geometry.envelope;
  const int64_t envelope[4] = {window.minx, window.miny, window.maxx, window.maxy};
  ASSERT_EQ(execute({"ID"}, nullptr, f.list, envelope), 0) << stream->error.err_msg1;
  EXPECT_EQ(fetch_all(false), std::vector<int64_t>{});
  // Filters without a search envelope test every row, none passing.
  const int64_t unordered[4] = {1, 1, 0, 0};
  ASSERT_EQ(execute({"ID"}, nullptr, f.list, unordered), 0) << stream->error.err_msg1;
  EXPECT_EQ(fetch_all(false), std::vector<int64_t>{});
}

// A search over lines of 4,000 points and small squares, read through
// fetch slices of 160 bytes: every row of each storage kind comes back
// with every point it was stored with.
class SearchedShapes : public SearchRun, public ::testing::WithParamInterface<int32_t>
{
protected:
  // The delivered shape, unpacked, against the points stored with its id.
  void expect_whole(const VL_SHAPE &delivered)
  {
    const int32_t size = VLS_get_compressed_buffer_size(&delivered);
    VL_SHAPE got{};
    ASSERT_EQ(VLS_comp_feature_alloc_by_size(&got, stream->layer->eflags, size), 0);
    std::memcpy(got.compressed, delivered.compressed, static_cast<size_t>(size));
    got.geometry.numPoints = delivered.geometry.numPoints;
    got.geometry.kind = delivered.geometry.kind;
    EXPECT_EQ(VLS_feature_uncompress(1, &got), 0);
    const int32_t fid = static_cast<int32_t>(delivered.geometry.reserved[1]);
    ASSERT_EQ(stored.count(fid), 1u) << fid;
    EXPECT_EQ(coordinates(got.geometry), coordinates(stored.at(fid)->record.geometry))
        << "feature " << fid;
    VLS_comp_feature_free(&got);
  }
  static std::vector<int64_t> coordinates(const GkShape &g)
  {
    std::vector<int64_t> xy;
    for (int32_t i = 0; i < g.numPoints; ++i) {
      xy.push_back(g.points[i].x);
      xy.push_back(g.points[i].y);
    }
    return xy;
  }
};

TEST_P(SearchedShapes, LongShapesComeBackWhole)
{
  open_layer(GetParam() | kAreaKind | 0x4, 10, 1600);
  std::vector<std::unique_ptr<Shape>> shapes;
  for (int32_t i = 0; i < 3; ++i) {
    std::vector<VL_POINT> points;
    for (int32_t k = 0; k < 4000; ++k)
      points.push_back({100 + k * 0.2, 300 + 100 * i + (k % 2) * 12.5});
    auto line = std::make_unique<Shape>(stream->layer->coordref);
    line->line(points, stream->layer->eflags);
    EXPECT_EQ(GksNvelop(&line->record.geometry), 0);
    shapes.push_back(std::move(line));
    for (int32_t k = 0; k < 8; ++k) { // squares between the lines
      const double x = 150 + 80 * k, y = 330 + 100 * i;
      shapes.push_back(make({{x, y}, {x + 20, y}, {x + 20, y + 20}, {x, y + 20}, {x, y}}));
    }
  }
  store(std::move(shapes));
  Filters f;
  f.window = make({{120, 250}, {900, 250}, {900, 700}, {120, 700}, {120, 250}});
  f.list = {shape_filter(*f.window, GK_SEARCH_ENVP)};
  const GkSysEnvelope window = f.window->record.geometry.envelope;
  const int64_t envelope[4] = {window.minx, window.miny, window.maxx, window.maxy};
  ASSERT_EQ(execute({"ID", "SHAPE"}, nullptr, f.list, envelope), 0) << stream->error.err_msg1;
  std::vector<uint8_t> id(8), shape(sizeof(VL_SHAPE));
  void *values[] = {id.data(), shape.data()};
  int16_t indicators[2] = {};
  size_t rows = 0;
  int32_t status = 0;
  for (;;) {
    int16_t shape_indicator = 0;
    int32_t row_id = 0;
    if ((status = DB_stream_fetch_row(stream, 0, values, indicators, &shape_indicator,
                                      &row_id)) != 0) {
      break;
    }
    ++rows;
    SCOPED_TRACE(rows);
    expect_whole(*reinterpret_cast<const VL_SHAPE *>(shape.data()));
  }
  EXPECT_EQ(status, -4) << stream->error.err_msg1;
  EXPECT_EQ(rows, stored.size());
  VLS_comp_feature_free(reinterpret_cast<VL_SHAPE *>(shape.data()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SearchedShapes,
                         ::testing::Values(DB_LAYER_STORAGE_BINARY, DB_LAYER_STORAGE_BLOB,
                                           DB_LAYER_STORAGE_WKB),
                         [](const auto &info) {
                           return info.param == DB_LAYER_STORAGE_BINARY ? std::string("Binary")
                                  : info.param == DB_LAYER_STORAGE_BLOB ? std::string("Blob")
                                                                        : std::string("Wkb");
                         });

} // namespace search_run_test
} // namespace vlmdb::test
