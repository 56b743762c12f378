// A layer's grid index rebuilt from its feature table and its statistics,
// on the cluster.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layers/grid/grid_cells.h"
#include "layers/grid/index_rebuild.h"
#include "layers/writes/tests/database/feature_fixture.h"
#include "vlm_dbspatial_index.h"

namespace vlmdb::test
{
namespace index_rebuild_test
{

constexpr int32_t kPointKind = 0x2;
constexpr int32_t kAreaKind = 0x10;

class IndexRebuild : public FeatureTableTest
{
protected:
  // Stores polygons (or points for one point) by buffered inserts, which
  // keep the grid index as they go.
  void store(const std::vector<std::vector<VL_POINT>> &shapes)
  {
    ASSERT_EQ(db_init_insert_feature(stream), 0) << stream->error.err_msg1;
    ASSERT_EQ(db_allocate_insert_feature_array(stream), 0) << stream->error.err_msg1;
    for (const auto &points : shapes) {
      Shape shape(stream->layer->coordref);
      const auto n = static_cast<int32_t>(points.size());
      GkShape *g = &shape.record.geometry;
      ASSERT_EQ(n == 1 ? GkShapeGeneratePoint(1, points.data(), nullptr, nullptr, g)
                       : GkShapeGeneratePolygon(n, 1, nullptr, points.data(), nullptr, nullptr, g),
                0);
      ASSERT_EQ(VLS_feature_compress(&shape.record, stream->layer->eflags), 0);
      stream->sdo.current_shape = &shape.record;
      int32_t fid = 0;
      ASSERT_EQ(db_buffer_feature(stream, &fid), 0) << stream->error.err_msg1;
    }
    ASSERT_EQ(db_execute_features(stream), 0) << stream->error.err_msg1;
    ASSERT_EQ(db_transaction_commit(c.get()), 0);
  }
};

TEST_F(IndexRebuild, TheRebuiltIndexEqualsTheOneKeptByTheInserts)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kAreaKind, 50, 32000);
  // 200 features: the second array of 100 is full, so a third fetch finds
  // the end. One feature covers 12 cells.
  std::vector<std::vector<VL_POINT>> shapes;
  for (int32_t i = 0; i < 199; ++i) {
    const double x = (i * 37) % 900 + 0.5, y = (i * 53) % 900 + 0.5;
    shapes.push_back({{x, y}, {x + 30 + i % 170, y}, {x, y + 20 + i % 90}, {x, y}});
  }
  shapes.push_back({{10.5, 10.5}, {390.5, 10.5}, {390.5, 290.5}, {10.5, 290.5}, {10.5, 10.5}});
  store(shapes);
  const std::vector<DB_SPIX_ROW> kept = grid_rows();
  ASSERT_GT(kept.size(), 200u);

  ASSERT_EQ(DB_layer_generate_spix(c.get(), stream->layer, 1), 0) << c->error.err_msg1;
  EXPECT_TRUE(same_rows(grid_rows(), kept));

  // A feature grown past 1000 cells fails the rebuild, which leaves the
  // index empty rather than half built.
  ASSERT_EQ(c.sql("UPDATE F7 SET emaxx = 9000, emaxy = 9000 WHERE fid = (SELECT MAX(fid) FROM F7)"),
            0);
  EXPECT_EQ(DB_layer_generate_spix(c.get(), stream->layer, 1), DB_GRID_TOO_SMALL);
  EXPECT_TRUE(grid_rows().empty());
}

TEST_F(IndexRebuild, StatisticsOfOnePointAndOfAnEmptyLayer)
{
  open_layer(DB_LAYER_STORAGE_BINARY | kPointKind, 10, 3200);
  VL_SI_STATS statistics{};
  ASSERT_EQ(DB_layer_sp_stats(c.get(), stream->layer, &statistics), 0) << c->error.err_msg1;
  EXPECT_EQ(statistics.grids[0].indexRecords, 0);
  EXPECT_EQ(statistics.nGrids, 1);

  store({{{50.5, 50.5}}});
  ASSERT_EQ(DB_layer_sp_stats(c.get(), stream->layer, &statistics), 0) << c->error.err_msg1;
  const VL_GRID_STATS &level = statistics.grids[0];
  EXPECT_EQ(std::vector<int32_t>({level.features, level.indexRecords, level.gridCells,
                                  level.maxFPG, level.featuresInside1, level.groupCounts[0]}),
            std::vector<int32_t>({1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(std::string(statistics.table), std::string(test_user()) + ".ROADS");
  EXPECT_STREQ(statistics.column, "SHAPE");
}

} // namespace index_rebuild_test
} // namespace vlmdb::test
