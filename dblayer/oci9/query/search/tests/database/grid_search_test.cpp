// A grid search set up on a stream and run on the cluster: the window's
// cells and envelope bound, each candidate read once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/stream/stream.h"
#include "core/stream/stream_layer.h"
#include "layers/tests/database/layers_connection.h"
#include "query/layer_query/layer_query.h"
#include "query/search/search_setup.h"
#include "vlm_dblayers.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kSearchLayer = 7;

class GridSearch : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
  }
  void SetUp() override
  {
    clear_layer_tables();
    add_spatial_reference(1, 1000); // grid size 100 is 100000 units
    LayerRow row;
    row.layer_id = kSearchLayer;
    row.owner = test_user();
    add_layer(row);
    c.sql("DROP TABLE S7");
    ASSERT_EQ(c.sql("CREATE TABLE S7 (sp_fid INTEGER, gx INTEGER, gy INTEGER, eminx INTEGER, "
                    "eminy INTEGER, emaxx INTEGER, emaxy INTEGER)"),
              0);
    // 1 inside the window; 2 in a far cell; 3 in two cells of the window;
    // 4 in a window cell but left of the window.
    for (const char *values : {"1, 0, 0, 2000, 2000, 9000, 9000",
                               "2, 5, 5, 500000, 500000, "
                               "510000, 510000",
                               "3, 0, 0, 90000, 10000, 120000, 20000",
                               "3, 1, 0, 90000, 10000, 120000, 20000", "4, 0, 0, 0, 0, 500, 500"}) {
      ASSERT_EQ(c.sql(std::string("INSERT INTO S7 VALUES (") + values + ")"), 0) << values;
    }
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "s", VL_STREAM_SPEC{}), 0);
    VL_LAYERINFO *layer = nullptr;
    ASSERT_EQ(DB_layer_get_info(c.get(), stream, kSearchLayer, &layer), 0);
    db_stream_take_layer(stream, layer);
    stream->spatial_constraints = 1;
    tables[0] = table_name;
    construct = {1, tables, nullptr};
    info.construct = &construct;
    stream->query_info = &info;
    DB_LAYER_QUERY *query = db_layer_query_of(stream);
    ASSERT_NE(query, nullptr);
    query->constraints.envelope_set = 1;
    const int64_t window[4] = {1000, 1000, 150000, 150000};
    std::copy(window, window + 4, query->constraints.envelope);
  }
  void TearDown() override
  {
    stream->query_info = nullptr;
    DB_stream_free(stream);
    std::free(stream);
    c.sql("DROP TABLE S7");
  }
  std::vector<int32_t> candidates()
  {
    DB_SDA *statement = &stream->search.statement;
    std::vector<int32_t> fids;
    int32_t status = db_sda_execute_and_fetch(statement, stream->search.array_size);
    EXPECT_TRUE(status == 0 || status == 1403) << status;
    const int32_t rows = db_sda_get_rpc(statement);
    fids.assign(stream->search.fids, stream->search.fids + rows);
    std::sort(fids.begin(), fids.end());
    return fids;
  }

  LayersConnection c;
  DB_STREAM *stream = nullptr;
  char table_name[8] = "ROADS";
  char *tables[1]{};
  VL_SQL_CONSTRUCT construct{};
  VL_QUERYINFO info{};
};

TEST_F(GridSearch, IndexOnlySearchReadsEachCandidateOnce)
{
  ASSERT_EQ(db_init_spatial_query(stream), 0) << c->error.err_msg1 << stream->error.err_msg1;
  EXPECT_EQ(stream->query_plan, DB_PLAN_INDEX_ONLY);
  EXPECT_EQ(stream->search.grid.cells[0][2], 1); // gmaxx of the window
  EXPECT_EQ(candidates(), (std::vector<int32_t>{1, 3}));

  // Another window: the same statement text, bound again.
  stream->layer_query->constraints.envelope[0] = 400000;
  stream->layer_query->constraints.envelope[1] = 400000;
  stream->layer_query->constraints.envelope[2] = 600000;
  stream->layer_query->constraints.envelope[3] = 600000;
  ASSERT_EQ(db_init_spatial_query(stream), 0);
  EXPECT_EQ(candidates(), (std::vector<int32_t>{2}));
}

// Windows whose edges lie on cell boundaries, and features that touch
// them: a feature on an edge is a candidate, one a unit beyond is not.
TEST_F(GridSearch, FeaturesTouchingTheWindowsEdgesAreCandidates)
{
  ASSERT_EQ(c.sql("DELETE FROM S7"), 0);
  // sp_fid, gx, gy, eminx, eminy, emaxx, emaxy
  for (const char *values : {"11, 1, 0, 100000, 5000, 110000, 6000",     // right of A
                             "12, 0, 1, 5000, 100000, 6000, 110000",     // above A
                             "13, 1, 1, 100000, 100000, 100000, 100000", // A's far corner
                             "14, 1, 0, 100001, 5000, 110000, 6000",     // a unit right of A
                             "15, 0, 1, 90000, 150000, 100000, 160000",  // left of B
                             "15, 1, 1, 90000, 150000, 100000, 160000"}) {
    ASSERT_EQ(c.sql(std::string("INSERT INTO S7 VALUES (") + values + ")"), 0) << values;
  }
  struct Case {
    const char *what;
    int64_t window[4];
    std::vector<int32_t> fids;
  } cases[] = {
      {"A", {0, 0, 100000, 100000}, {11, 12, 13}},
      {"B", {100000, 100000, 200000, 200000}, {13, 15}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    std::copy(k.window, k.window + 4, stream->layer_query->constraints.envelope);
    ASSERT_EQ(db_init_spatial_query(stream), 0) << stream->error.err_msg1;
    EXPECT_EQ(candidates(), k.fids);
  }
}

TEST_F(GridSearch, ASearchWithoutWindowOrShapeBufferIsRefused)
{
  stream->layer_query->constraints.envelope_set = 0;
  EXPECT_EQ(db_init_spatial_query(stream), DB_NO_SEARCH_ENVELOPE);
  stream->layer_query->constraints.envelope_set = 1;
  stream->extra_join = 1;                        // the feature table joins: plan 3
  EXPECT_EQ(db_init_spatial_query(stream), -57); // no shape buffer for its feature arrays
  EXPECT_EQ(stream->query_plan, DB_PLAN_JSF);
}

} // namespace
} // namespace vlmdb::test
