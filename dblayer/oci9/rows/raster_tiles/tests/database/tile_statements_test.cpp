// Tile inserts with their length prefix, the commit threshold outside a
// user transaction, and parked conflict tiles.
#include <gtest/gtest.h>

#include <vector>

#include "rows/raster_tiles/tests/database/tile_stream_fixture.h"
#include "vlm_dbtiles.h"
#include "vlm_dbtrans.h"

namespace vlmdb::test
{
namespace
{

class TileStatements : public TileStream
{
protected:
  void SetUp() override
  {
    TileStream::SetUp();
    ASSERT_EQ(db_init_insert_raster(stream), 0) << log.text();
    ASSERT_EQ(db_bind_insert_raster(stream), 0);
  }
  // A buffer with 4 free bytes, then `length` bytes counting up from `first`.
  static std::vector<unsigned char> tile(int32_t length, unsigned char first = 0)
  {
    std::vector<unsigned char> buffer(length + 4);
    for (int32_t i = 0; i < length; ++i)
      buffer[i + 4] = static_cast<unsigned char>(first + i);
    return buffer;
  }
  int32_t insert(int32_t band, int32_t row, std::vector<unsigned char> &buffer)
  {
    return DB_execute_insert_tile(stream, band, row, 3, 0, buffer.data(),
                                  static_cast<int32_t>(buffer.size()) - 4);
  }
};

TEST_F(TileStatements, StoresTheLengthLittleEndianBeforeTheData)
{
  auto buffer = tile(1000, 7);
  ASSERT_EQ(insert(1, 2, buffer), 0) << log.text();
  EXPECT_EQ(committed("count(*)"), "0"); // below the commit threshold
  ASSERT_EQ(db_transaction_commit(instance.get()), 0);
  EXPECT_EQ(committed("length(block_data) || ':' || encode(substr(block_data, 1, 7), 'hex')"),
            "1004:e8030000070809");
  EXPECT_EQ(committed("rasterband_id || ',' || rrd_factor || ',' || row_nbr || ',' || col_nbr"),
            "1,0,2,3");
}

TEST_F(TileStatements, CommitsAfterEveryFourMebibytesOutsideAUserTransaction)
{
  auto buffer = tile(1 << 20);
  for (int32_t row = 1; row <= 8; ++row) {
    ASSERT_EQ(insert(1, row, buffer), 0) << log.text();
    const int32_t visible = row / 4 * 4;
    EXPECT_EQ(committed("count(*)"), std::to_string(visible)) << "after tile " << row;
  }
}

TEST_F(TileStatements, InsideAUserTransactionTheIntervalCountsTiles)
{
  ASSERT_EQ(DB_trans_set_autocommit(instance.get(), 2), 0);
  ASSERT_EQ(DB_trans_user_start(instance.get()), 0);
  auto buffer = tile(10);
  ASSERT_EQ(insert(1, 1, buffer), 0);
  EXPECT_EQ(committed("count(*)"), "0");
  ASSERT_EQ(insert(1, 2, buffer), 0);
  EXPECT_EQ(committed("count(*)"), "2");
  ASSERT_EQ(DB_trans_user_rollback(instance.get()), 0);
}

TEST_F(TileStatements, AParkedTileMakesRoomForANewOneWithItsKey)
{
  auto first = tile(16, 1);
  ASSERT_EQ(insert(4, 1, first), 0);
  ASSERT_EQ(DB_stream_save_conflict_tile(stream, 4, 0, 1, 3), 0) << log.text();
  auto second = tile(16, 100);
  ASSERT_EQ(insert(4, 1, second), 0) << log.text();
  ASSERT_EQ(db_transaction_commit(instance.get()), 0);
  EXPECT_EQ(committed("string_agg(rasterband_id || ':' || encode(substr(block_data, 5, 1), 'hex'), "
                      "',' ORDER BY rasterband_id)"),
            "-4:01,4:64");
  // The parking statement stays prepared for the next tile.
  auto other = tile(16);
  ASSERT_EQ(insert(5, 1, other), 0);
  ASSERT_EQ(DB_stream_save_conflict_tile(stream, 5, 0, 1, 3), 0);
  ASSERT_EQ(db_transaction_commit(instance.get()), 0);
  EXPECT_EQ(committed("count(*)", "rasterband_id < 0"), "2");
}

TEST_F(TileStatements, ACollidingTileFailsAndReleasesTheStatement)
{
  auto buffer = tile(8);
  ASSERT_EQ(insert(1, 1, buffer), 0);
  EXPECT_EQ(insert(1, 1, buffer), -51);
  EXPECT_EQ(stream->error.vlm_error, -51);
  EXPECT_NE(stream->error.ext_error, 0);
  EXPECT_NE(log.text().find("DB_execute_insert_tile Error ("), std::string::npos) << log.text();
  EXPECT_EQ(insert(1, 2, buffer), -66); // until the insert is prepared again
  ASSERT_EQ(db_init_insert_raster(stream), 0);
  ASSERT_EQ(db_bind_insert_raster(stream), 0);
  EXPECT_EQ(insert(1, 2, buffer), 0);
}

TEST_F(TileStatements, AMissingBlockTableFailsTheStatements)
{
  DB_stream_close(stream, 0, 0);
  stream->raster_column_id = 999;
  auto buffer = tile(8);
  const int32_t prepared = db_init_insert_raster(stream);
  if (prepared == 0) {
    ASSERT_EQ(db_bind_insert_raster(stream), 0);
    EXPECT_EQ(insert(1, 1, buffer), -51);
  } else {
    EXPECT_EQ(prepared, -37);
  }
  EXPECT_EQ(stream->raster_tile.binds_requested, 0);
  EXPECT_EQ(DB_stream_save_conflict_tile(stream, 1, 0, 0, 0), -51);
  EXPECT_EQ(stream->conflict_tile.binds_requested, 0);
}

} // namespace
} // namespace vlmdb::test
