// A stream's layer taken from its spatial filters, the entity filter added
// to its where clause, and the current row's shape tested against the
// filters, over layers of the live catalog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "layers/tests/database/layers_connection.h"
#include "ops/nvelop.h"
#include "ops/tests/test_shape.h"
#include "query/filters/entity_filter.h"
#include "query/filters/feature_fetch.h"
#include "query/filters/stream_filters.h"
#include "vlm_compressed_feature.h"

namespace vlmdb::test
{
namespace
{

using gktest::rect;

class StreamFilters : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { recreate_catalog_tables(); }
  void SetUp() override
  {
    clear_layer_tables();
    add_spatial_reference(1, 1000);
    add_layer(row(1, "ROADS", 0x01000002));
    add_layer(row(2, "PARCELS", 0x01000002));
    add_layer(row(3, "WELLS", 0x01000002 | DB_LAYER_LOAD_ONLY));
    add_layer(row(4, "SKETCHES", 0x2)); // no storage kind
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "s", VL_STREAM_SPEC{}), 0);
  }
  void TearDown() override
  {
    DB_stream_free(stream);
    std::free(stream);
  }
  static LayerRow row(int32_t id, const std::string &table, int32_t eflags)
  {
    LayerRow r;
    r.layer_id = id;
    r.owner = test_user();
    r.table = table;
    r.eflags = eflags;
    return r;
  }
  static VL_FILTER on(const char *table)
  {
    VL_FILTER filter{};
    std::snprintf(filter.table, sizeof filter.table, "%s", table);
    std::snprintf(filter.column, sizeof filter.column, "SHAPE");
    filter.filter_type = VL_SHAPE_FILTER;
    return filter;
  }
  int32_t set_layer(std::vector<VL_FILTER> filters)
  {
    return db_set_stream_layer_from_filters(stream, static_cast<int16_t>(filters.size()),
                                            filters.data());
  }
  // The stream's query: its tables, where clause and entity mask.
  void query(std::vector<const char *> tables, const char *where, int32_t entity_mask)
  {
    VL_SQL_CONSTRUCT construct{};
    construct.num_tables = static_cast<int32_t>(tables.size());
    construct.tables = const_cast<char **>(tables.data());
    construct.where = const_cast<char *>(where);
    const char *columns[] = {"NAME"};
    VL_QUERYINFO info{};
    info.num_columns = 1;
    info.columns = const_cast<char **>(columns);
    info.construct = &construct;
    info.entity_type = entity_mask;
    ASSERT_EQ(db_set_queryinfo(stream, &info), 0);
  }

  LayersConnection c;
  DB_STREAM *stream = nullptr;
};

TEST_F(StreamFilters, TheFirstNamedLayerBecomesTheStreamsAndOthersAreRefused)
{
  EXPECT_EQ(set_layer({on(""), on("ROADS"), on("roads")}), 0);
  ASSERT_NE(stream->layer, nullptr);
  EXPECT_EQ(stream->layer->layer_id, 1);
  EXPECT_STREQ(stream->layer_table, "ROADS");
  EXPECT_STREQ(stream->spatial_column, "SHAPE");
  EXPECT_EQ(std::string(stream->feature_table), std::string(test_user()) + ".F1");
  EXPECT_EQ(set_layer({on("ROADS"), on("PARCELS")}), -24);
}

TEST_F(StreamFilters, FiltersNamingNoLayerLeaveTheStreamWithoutOne)
{
  EXPECT_EQ(set_layer({on(""), on("")}), -17);
  EXPECT_EQ(set_layer({on("")}), -17);
  EXPECT_EQ(stream->layer, nullptr);
  EXPECT_EQ(set_layer({}), 0);
  EXPECT_EQ(set_layer({on("WELLS")}), -77);
  EXPECT_EQ(stream->layer, nullptr);
  EXPECT_EQ(set_layer({on("NO_SUCH_TABLE")}), -20);
  // A stream over other tables may not take the filter's layer.
  query({"PARCELS"}, nullptr, 0);
  EXPECT_EQ(set_layer({on("ROADS")}), -24);
  EXPECT_EQ(set_layer({on("PARCELS")}), 0);
}

TEST_F(StreamFilters, TheEntityFilterJoinsTheUsersClause)
{
  const std::string terms = "SHAPE.ENTITY = 1  OR SHAPE.ENTITY = 257  OR SHAPE.ENTITY = 2  OR "
                            "SHAPE.ENTITY = 258 ";
  struct Case {
    const char *where;
    std::string expected;
  } cases[] = {
      {nullptr, "WHERE " + terms},
      {"  ", "WHERE " + terms},
      {"a = 1 OR b = 2", "(a = 1 OR b = 2) AND (" + terms + ")"},
      {" \tWHERE a = 1", "(a = 1) AND (" + terms + ")"},
      {"whereabouts = 1", "(whereabouts = 1) AND (" + terms + ")"},
  };
  for (const Case &c : cases) {
    query({"ROADS"}, c.where, 0x2 | 0x4 | 0x40000);
    std::string text;
    ASSERT_EQ(db_get_entity_type_string(stream, text), 0);
    EXPECT_EQ(text, terms);
    EXPECT_EQ(std::string(stream->where), c.expected) << (c.where ? c.where : "(none)");
    EXPECT_EQ(stream->layer->layer_id, 1); // the first layer of the query's tables
  }
  query({"ROADS"}, "a = 1", 0x1); // no kind asked for: the clause stays
  std::string text;
  EXPECT_EQ(db_get_entity_type_string(stream, text), 0);
  EXPECT_EQ(text, "");
  EXPECT_STREQ(stream->where, "a = 1");
}

TEST_F(StreamFilters, AnEntityFilterNeedsALayerAmongTheTables)
{
  query({"NOT_A_LAYER"}, nullptr, 0x2);
  std::string text;
  EXPECT_EQ(db_get_entity_type_string(stream, text), -20);
}

// The current row's shape, compressed as the fetch delivers it.
void fetched(VL_SHAPE &shape, GK_SHAPE_KIND kind, const std::vector<GkSysPoint> &points, int32_t fid)
{
  const auto count = static_cast<int32_t>(points.size());
  ASSERT_EQ(VLS_comp_feature_alloc(&shape, count, 0, 1), 0);
  std::copy(points.begin(), points.end(), shape.geometry.points);
  shape.geometry.numPoints = count;
  shape.geometry.kind = kind;
  ASSERT_EQ(VLS_feature_compress(&shape, 0), 0);
  std::fill(shape.geometry.points, shape.geometry.points + count, GkSysPoint{-5, -5});
  shape.geometry.reserved[1] = static_cast<uint32_t>(fid);
}

TEST_F(StreamFilters, TheCurrentRowIsTestedAgainstEveryFilter)
{
  gktest::TestShape square(GK_SHAPE_AREA, rect(0, 0, 100, 100));
  ASSERT_EQ(GksNvelop(square.get()), GK_SUCCESS);
  VL_SHAPE filter_shape{};
  filter_shape.geometry = square.shape;
  VL_FILTER filter = on("ROADS");
  filter.filter.shape = &filter_shape;
  filter.method = 7;
  filter.truth = 1;
  stream->filters.set = FilterSet{1, &filter, 1, nullptr, nullptr};

  int32_t results[1] = {-7};
  fetched(stream->filters.shape, GK_SHAPE_POINT, {{50, 50}}, 11);
  EXPECT_EQ(db_test_feature(stream, results), 0);
  EXPECT_NE(results[0] & 0x80, 0) << "interiors meet";

  VLS_comp_feature_free(&stream->filters.shape);
  fetched(stream->filters.shape, GK_SHAPE_POINT, {{500, 50}}, 12);
  EXPECT_EQ(db_test_feature(stream, results), -1);
  EXPECT_EQ(results[0], 0);

  // Under the feature-join plan the row stays, its shape marked.
  stream->query_plan = DB_PLAN_JFA;
  VLS_comp_feature_free(&stream->filters.shape);
  fetched(stream->filters.shape, GK_SHAPE_POINT, {{500, 50}}, 12);
  EXPECT_EQ(db_test_feature(stream, results), 0);
  EXPECT_EQ(stream->filters.shape.geometry.kind, static_cast<GK_SHAPE_KIND>(-1));

  // A row-id filter among them is refused, and its specs are not kept.
  filter.filter_type = VL_ID_FILTER;
  db_stream_filters_free(stream);
  stream->filters.set = FilterSet{1, &filter, 1, nullptr, nullptr};
  fetched(stream->filters.shape, GK_SHAPE_POINT, {{50, 50}}, 13);
  EXPECT_EQ(db_test_feature(stream, results), -119);
  EXPECT_EQ(stream->filters.set.specs, nullptr);
  filter.filter_type = VL_SHAPE_FILTER;

  // A failure is the error, not a row filtered out.
  stream->filters.shape.compressed_capacity = 0;
  std::free(stream->filters.shape.compressed);
  stream->filters.shape.compressed = nullptr;
  const int32_t status = db_test_feature(stream, results);
  EXPECT_NE(status, 0);
  EXPECT_NE(status, -1);
}

TEST_F(StreamFilters, AFeatureRowNeedsALayerOfAKnownStorageKind)
{
  int16_t state = 0;
  EXPECT_EQ(db_fetch_stream_feature(stream, &state), -20);
  ASSERT_EQ(set_layer({on("SKETCHES")}), 0);
  EXPECT_EQ(db_fetch_stream_feature(stream, &state), -196);
}

} // namespace
} // namespace vlmdb::test
