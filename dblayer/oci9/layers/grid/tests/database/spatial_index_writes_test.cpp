// Grid index rows of a stream's feature writes: buffered, written when the
// buffer fills or at the flush, deleted by batches of feature ids.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/stream/stream.h"
#include "layers/grid/grid_cells.h"
#include "layers/grid/spatial_index_writes.h"
#include "layers/grid/tests/database/spatial_index_rows.h"
#include "layers/tests/database/layers_connection.h"
#include "vlm_dblayers.h"

// Rows compare field by field (found by argument lookup, at global scope).
static bool operator==(const DB_SPIX_ROW &a, const DB_SPIX_ROW &b)
{
  return a.sp_fid == b.sp_fid && a.gx == b.gx && a.gy == b.gy && a.eminx == b.eminx &&
         a.eminy == b.eminy && a.emaxx == b.emaxx && a.emaxy == b.emaxy;
}

namespace vlmdb::test
{
namespace
{

constexpr int32_t kWriteLayer = 7;
constexpr int64_t kCell = 100000; // grid size 100 at 1000 units

class SpatialIndexWrites : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
  }
  void SetUp() override
  {
    clear_layer_tables();
    add_spatial_reference(1, 1000);
    LayerRow row;
    row.layer_id = kWriteLayer;
    row.owner = test_user();
    add_layer(row);
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
    c.sql("DROP TABLE S7");
    ASSERT_EQ(c.sql("CREATE TABLE S7 (sp_fid INTEGER, gx INTEGER, gy INTEGER, eminx INTEGER, "
                    "eminy INTEGER, emaxx INTEGER, emaxy INTEGER)"),
              0);
  }
  void TearDown() override
  {
    DB_stream_free(stream);
    std::free(stream);
    c.sql("DROP TABLE S7");
  }
  void open_stream(int32_t capacity)
  {
    VL_STREAM_SPEC spec{};
    spec.max_array_size = capacity;
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "s", spec), 0);
    ASSERT_EQ(DB_layer_get_info(c.get(), stream, kWriteLayer, &stream->layer), 0);
    ASSERT_EQ(db_init_insert_spix(stream), 0) << stream->error.err_msg1;
    ASSERT_EQ(db_bind_insert_update_spix(stream), 0);
  }
  // The rows of S7 in the connection's transaction, ordered.
  std::vector<DB_SPIX_ROW> stored()
  {
    return spatial_index_rows(c.get());
  }

  LayersConnection c;
  DB_STREAM *stream = nullptr;
};

TEST_F(SpatialIndexWrites, PointsWaitForTheFlushAndMatchTheirCells)
{
  open_stream(100);
  std::vector<DB_SPIX_ROW> expected;
  const int64_t sizes[DB_GRID_LEVELS] = {kCell, 0, 0};
  for (int32_t fid = 1; fid <= 30; ++fid) {
    const int64_t at = fid * 37000;
    const int64_t envelope[4] = {at, at, at, at};
    ASSERT_EQ(db_gen_feature_spix_records(stream, fid, envelope), 0);
    ASSERT_EQ(db_grid_feature_rows(sizes, fid, envelope, &expected), 0);
  }
  EXPECT_TRUE(stored().empty());
  ASSERT_EQ(db_execute_insert_spix(stream), 0) << stream->error.err_msg1;
  EXPECT_EQ(stream->spix.row_count, 0);
  EXPECT_EQ(stored(), expected);
}

TEST_F(SpatialIndexWrites, FullBufferIsWrittenAtOnce)
{
  open_stream(3);
  const int64_t envelope[4] = {kCell / 2, kCell / 2, kCell * 3 / 2, kCell * 3 / 2}; // 2 x 2
  ASSERT_EQ(db_gen_feature_spix_records(stream, 5, envelope), 0);
  EXPECT_EQ(stored().size(), 3u);
  EXPECT_EQ(stream->spix.row_count, 1);
  const int64_t too_wide[4] = {0, 0, kCell * 40, kCell * 30};
  EXPECT_EQ(db_gen_feature_spix_records(stream, 6, too_wide), DB_GRID_TOO_SMALL);
  EXPECT_EQ(stream->spix.row_count, 1);
}

TEST_F(SpatialIndexWrites, DeleteBatchesOfAnySize)
{
  open_stream(10);
  for (int32_t fid = 1; fid <= 5; ++fid) {
    const int64_t envelope[4] = {fid * kCell, 0, fid * kCell, 0};
    ASSERT_EQ(db_gen_feature_spix_records(stream, fid, envelope), 0);
  }
  ASSERT_EQ(db_execute_insert_spix(stream), 0);
  int32_t first[1] = {1};
  ASSERT_EQ(db_init_delete_spix_array(stream, 1, 1, first), 0) << stream->error.err_msg1;
  ASSERT_EQ(db_execute_delete_spix_array(stream), 0);
  int32_t larger[3] = {2, 3, 4}; // more ids than the first batch
  ASSERT_EQ(db_init_delete_spix_array(stream, 0, 3, larger), 0) << stream->error.err_msg1;
  ASSERT_EQ(db_execute_delete_spix_array(stream), 0);
  const std::vector<DB_SPIX_ROW> left = stored();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].sp_fid, 5);
  EXPECT_EQ(db_init_delete_spix_array(stream, 0, 0, larger), -66);
}

TEST_F(SpatialIndexWrites, FailedInsertKeepsTheRows)
{
  open_stream(10);
  const int64_t envelope[4] = {kCell, kCell, kCell, kCell};
  ASSERT_EQ(db_gen_feature_spix_records(stream, 1, envelope), 0);
  ASSERT_EQ(c.sql("DROP TABLE S7"), 0);
  EXPECT_EQ(db_execute_insert_spix(stream), -51);
  EXPECT_EQ(stream->spix.row_count, 1);
  EXPECT_NE(stream->error.ext_error, 0);
}

} // namespace
} // namespace vlmdb::test
