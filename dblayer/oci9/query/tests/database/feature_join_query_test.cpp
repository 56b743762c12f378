// A layer query under the feature-join plan: the feature table's columns
// fetched beside the attributes, hidden from the caller, each row's shape
// handed to the caller's shape record.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/stream/stream_layer.h"
#include "layers/writes/tests/database/feature_fixture.h"
#include "query/fetch/feature_fetch_state.h"
#include "query/layer_query/query_setup.h"
#include "query/query_fetch.h"
#include "vlm_anno.h"
#include "vlm_dbquery.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace feature_join_query_test
{

// A line of n points from (x, 10).
std::vector<VL_POINT> line_of(int32_t x, int32_t n)
{
  std::vector<VL_POINT> points;
  for (int32_t i = 0; i < n; ++i)
    points.push_back({static_cast<double>(x + 2 * i), static_cast<double>(10 + (i % 2) * 7)});
  return points;
}

class FeatureJoinQuery : public FeatureTableTest
{
protected:
  void TearDown() override
  {
    VLS_free_row_pointers(&row);
    FeatureTableTest::TearDown();
  }
  // Stores the lines; the stored bytes by fid.
  std::map<int32_t, std::string> store(const std::vector<std::vector<VL_POINT>> &lines)
  {
    std::map<int32_t, std::string> stored;
    for (const auto &points : lines) {
      Shape shape(stream->layer->coordref);
      shape.line(points, stream->layer->eflags);
      int32_t fid = 0;
      EXPECT_EQ(insert(shape, &fid), 0) << stream->error.err_msg1;
      stored[fid] = shape.hex();
    }
    return stored;
  }
  // Sets the query of the columns on ROADS up, describes and executes it.
  void query(std::vector<const char *> names)
  {
    std::vector<char *> columns;
    for (const char *name : names)
      columns.push_back(const_cast<char *>(name));
    char table[] = "ROADS";
    char *tables[] = {table};
    VL_SQL_CONSTRUCT construct{1, tables, nullptr};
    VL_QUERYINFO info{};
    info.num_columns = static_cast<int32_t>(columns.size());
    info.columns = columns.data();
    info.construct = &construct;
    char by[] = "ORDER BY ID";
    info.by_clause = by;
    ASSERT_EQ(DB_stream_init_query_layer(stream, &info, nullptr, nullptr, nullptr), 0)
        << c.log.text();
    VL_COLUMN_DEF *described = nullptr;
    VL_LAYERINFO **layers = nullptr;
    ASSERT_EQ(DB_stream_describe_sql(stream, nullptr, &row.num_columns, &described, &layers), 0)
        << c.log.text();
    layer_of_columns.assign(layers, layers + row.num_columns);
    std::free(layers);
    row.columns = described;
    ASSERT_EQ(VLS_allocate_row_pointers(&row, 100), 0);
    ASSERT_EQ(DB_stream_execute_query(stream, 0, 0, nullptr, nullptr), 0) << c.log.text();
  }

  Row_Pointers row{};
  std::vector<VL_LAYERINFO *> layer_of_columns;
};

// Two rows an array, 64-byte slices: the long line is read again by its
// ROWID; a row without a shape keeps its attributes, a row whose shape id
// has no feature is left out.
TEST_F(FeatureJoinQuery, EachRowBringsItsShapeFromTheJoinedFeatureTable)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kLine, 2, 2 * 64);
  const std::map<int32_t, std::string> stored =
      store({line_of(0, 2), line_of(5, 60), line_of(9, 3)});
  ASSERT_EQ(stored.size(), 3u);
  auto fid = stored.begin();
  const int32_t first = (fid++)->first, second = (fid++)->first, third = fid->first;
  for (const std::string &values :
       {"1, " + std::to_string(first), std::string("2, NULL"), "3, " + std::to_string(second),
        std::string("4, 99999"), "5, " + std::to_string(third)}) {
    ASSERT_EQ(c.sql("INSERT INTO roads VALUES (" + values + ")"), 0);
  }

  query({"ID", "SHAPE"});
  EXPECT_EQ(stream->query_plan, DB_PLAN_JFA);
  ASSERT_EQ(row.num_columns, 2);
  EXPECT_EQ(stream->query_fetch->count, 7); // the feature columns stay hidden
  EXPECT_EQ(row.columns[1].vlm_type, VL_SHAPE_TYPE);
  EXPECT_EQ(layer_of_columns[0], nullptr);
  EXPECT_EQ(layer_of_columns[1], stream->layer);

  struct Expected {
    int32_t id;
    int16_t shape_indicator;
    int32_t fid;
  };
  std::vector<Expected> fetched;
  std::map<int32_t, std::string> shapes;
  int16_t shape_indicator = 0;
  int32_t row_id = 0;
  int32_t status;
  while ((status = DB_stream_fetch_row(stream, 0, row.values, row.indicators, &shape_indicator,
                                       &row_id)) == 0) {
    const auto *shape = static_cast<const VL_SHAPE *>(row.values[1]);
    const auto shape_fid =
        shape_indicator == 2 ? static_cast<int32_t>(shape->geometry.reserved[1]) : 0;
    fetched.push_back({*static_cast<int32_t *>(row.values[0]), shape_indicator, shape_fid});
    if (shape_indicator == 2) {
      shapes[shape_fid] = std::string(reinterpret_cast<const char *>(shape->compressed),
                                      VLS_get_compressed_buffer_size(shape));
    }
  }
  ASSERT_EQ(status, -4) << c.log.text();
  EXPECT_EQ(DB_stream_fetch_row(stream, 0, row.values, row.indicators, &shape_indicator, &row_id),
            -4);
  const std::vector<Expected> expected = {{1, 2, first}, {2, 1, 0}, {3, 2, second}, {5, 2, third}};
  ASSERT_EQ(fetched.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(fetched[i].id, expected[i].id);
    EXPECT_EQ(fetched[i].shape_indicator, expected[i].shape_indicator);
    EXPECT_EQ(fetched[i].fid, expected[i].fid);
  }
  ASSERT_EQ(shapes.size(), 3u);
  for (const auto &[id, bytes] : shapes) {
    std::string hex;
    char two[3];
    for (unsigned char b : bytes) {
      std::snprintf(two, sizeof two, "%02x", b);
      hex += two;
    }
    EXPECT_EQ(hex, stored.at(id)) << id;
  }
}

// Each fetched batch pairs its rows with their fids in ascending fid order,
// a row without shape first with fid 0.
TEST_F(FeatureJoinQuery, EachBatchSortsItsRowsByFid)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kLine, 3, 3 * 64);
  const std::map<int32_t, std::string> stored = store({line_of(0, 2), line_of(5, 3)});
  ASSERT_EQ(stored.size(), 2u);
  const int32_t low = stored.begin()->first, high = stored.rbegin()->first;
  for (const std::string &values : {"1, " + std::to_string(high), std::string("2, NULL"),
                                    "3, " + std::to_string(low), "4, " + std::to_string(high)})
    ASSERT_EQ(c.sql("INSERT INTO roads VALUES (" + values + ")"), 0);
  query({"ID", "SHAPE"});
  int16_t shape_indicator = 0;
  int32_t row_id = 0;
  ASSERT_EQ(DB_stream_fetch_row(stream, 0, row.values, row.indicators, &shape_indicator, &row_id),
            0)
      << c.log.text();
  const std::vector<DB_ROW_SORT_ENTRY> &list = stream->feature_fetch->sort_list;
  ASSERT_GE(list.size(), 3u);
  const std::vector<std::pair<int32_t, int32_t>> expected{{0, 1}, {low, 2}, {high, 0}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(list[i].id, expected[i].first) << i;
    EXPECT_EQ(list[i].position, expected[i].second) << i;
  }
  // The rows still come in the query's order.
  EXPECT_EQ(*static_cast<int32_t *>(row.values[0]), 1);
}

// An annotation layer: each fetched shape carries its row's text into the
// caller's annotation record, a row without text none, whatever the row
// before held.
TEST_F(FeatureJoinQuery, EachShapeOfAnAnnotationLayerCarriesItsText)
{
  constexpr int32_t kAnnotation = 0x200000;
  open_layer(DB_LAYER_STORAGE_BINARY | kLine | kAnnotation, 2, 2 * 256);
  const std::string longest(255, 'w');
  const std::vector<std::string> texts{"Main Street", "", longest, "B 27"};
  std::vector<int32_t> fids;
  for (size_t i = 0; i < texts.size(); ++i) {
    Shape shape(stream->layer->coordref);
    ASSERT_EQ(VLS_anno_create(&shape.record.anno), 0);
    std::snprintf(shape.record.anno->text, sizeof shape.record.anno->text, "%s", texts[i].c_str());
    shape.line(line_of(static_cast<int32_t>(i) * 10, 3), stream->layer->eflags);
    int32_t fid = 0;
    ASSERT_EQ(insert(shape, &fid), 0) << stream->error.err_msg1;
    ASSERT_EQ(c.sql("INSERT INTO roads VALUES (" + std::to_string(i + 1) + ", " +
                    std::to_string(fid) + ")"),
              0);
  }
  query({"ID", "SHAPE"});
  auto *target = static_cast<VL_SHAPE *>(row.values[1]);
  ASSERT_EQ(VLS_anno_create(&target->anno), 0); // as the worker makes it for such layers
  std::vector<std::string> fetched;
  int16_t shape_indicator = 0;
  int32_t row_id = 0, status;
  while ((status = DB_stream_fetch_row(stream, 0, row.values, row.indicators, &shape_indicator,
                                       &row_id)) == 0) {
    ASSERT_EQ(shape_indicator, 2);
    fetched.emplace_back(target->anno->text);
  }
  EXPECT_EQ(status, -4) << c.log.text();
  EXPECT_EQ(fetched, texts);
}

TEST_F(FeatureJoinQuery, ALayerOfNoStorageKindIsRefusedAtExecution)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kLine, 2, 2 * 64);
  stream->layer->eflags = kLine; // its flags name no storage kind
  db_stream_take_layer(stream, stream->layer);
  stream->query_plan = DB_PLAN_JFA;
  stream->shape_selected = 1;
  ASSERT_EQ(DB_stream_prepare_sql(stream, "SELECT id, shape, 0, 0, 0, 0, 0 FROM roads", 0), 0);
  VL_COLUMN_DEF *described = nullptr;
  ASSERT_EQ(DB_stream_describe_sql(stream, nullptr, &row.num_columns, &described, nullptr), 0);
  EXPECT_EQ(described[1].vlm_type, VL_SHAPE_TYPE);
  const size_t before = c.log.text().size();
  EXPECT_EQ(DB_stream_execute_query(stream, 0, 0, nullptr, nullptr), -196);
  EXPECT_NE(c.log.text().find("Invalid layer storage type.", before), std::string::npos);
}

} // namespace feature_join_query_test
} // namespace vlmdb::test
