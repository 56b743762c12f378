// Tiles of a raster column fetched under a raster constraint, and one
// stored tile read by its key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "query/layer_query/query_setup.h"
#include "rows/raster_tiles/tests/database/tile_stream_fixture.h"
#include "vlm_dbtile_fetch.h"
#include "vlm_dbtiles.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kLargestTile = 64;

class TileFetch : public TileStream
{
protected:
  void SetUp() override
  {
    TileStream::SetUp();
    const std::string band = "vlm_bnd_" + std::to_string(kRasterColumnId);
    sql("DROP TABLE " + band);
    ASSERT_EQ(sql("CREATE TABLE " + band +
                  " (rasterband_id INTEGER, sequence_nbr INTEGER, raster_id INTEGER, band_types "
                  "INTEGER, block_width INTEGER, block_height INTEGER)"),
              0);
    // Raster 7 has bands 1 to 3 (ids 71 to 73), raster 9 band 1 (id 91).
    for (const char *row : {"71, 1, 7, 4, 8, 8", "72, 2, 7, 4, 8, 8", "73, 3, 7, 4, 8, 8",
                            "91, 1, 9, 2, 4, 4"}) {
      ASSERT_EQ(sql("INSERT INTO " + band + " VALUES (" + row + ")"), 0);
    }
    ASSERT_EQ(db_init_insert_raster(stream), 0) << log.text();
    ASSERT_EQ(db_bind_insert_raster(stream), 0);
    for (int32_t band_id : {71, 72, 73, 91})
      for (int32_t row = 0; row < 2; ++row)
        insert(band_id, 0, row, 10 + band_id % 10);
    insert(71, 1, 0, 3);
    ASSERT_EQ(db_transaction_commit(instance.get()), 0);
    stream->spec.raster_buffer_size = 200;
  }
  // A tile at column 5 whose bytes are its band id.
  void insert(int32_t band_id, int32_t level, int32_t row, int32_t length)
  {
    std::vector<unsigned char> buffer(static_cast<size_t>(length) + 4,
                                      static_cast<unsigned char>(band_id));
    ASSERT_EQ(DB_execute_insert_tile(stream, band_id, row, 5, level, buffer.data(), length), 0)
        << log.text();
  }
  void constrain(std::vector<int32_t> bands, int32_t level = 0, int32_t largest = kLargestTile)
  {
    auto *c = static_cast<VL_RASCONSTRAINT *>(std::calloc(1, sizeof(VL_RASCONSTRAINT)));
    c->level = level;
    c->num_bands = static_cast<int32_t>(bands.size());
    c->band_list = static_cast<int32_t *>(std::calloc(bands.size() + 1, sizeof(int32_t)));
    for (size_t i = 0; i < bands.size(); ++i)
      c->band_list[i] = bands[i];
    ASSERT_EQ(DB_stream_set_raster_constraint(stream, c, 5, 0, largest), 0);
  }
  // "band:row,column:length" of every tile of the raster.
  std::string tiles(int32_t raster_id)
  {
    std::string out;
    DB_FETCHED_TILE tile{};
    int32_t status = 0;
    while ((status = DB_stream_fetch_tile(stream, raster_id, &tile)) == 0) {
      out += std::to_string(tile.rasterband_id) + ":" + std::to_string(tile.row) + "," +
             std::to_string(tile.column) + ":" + std::to_string(tile.length) + " ";
      for (int32_t i = 0; i < tile.length; ++i)
        EXPECT_EQ(tile.data[i], tile.rasterband_id);
      EXPECT_EQ(tile.pixels, tile.rasterband_id == 91 ? 16 : 64);
    }
    EXPECT_EQ(status, -4) << stream->error.err_msg1;
    return out;
  }
};

TEST_F(TileFetch, BandsOneAndThreeOfEachRasterInTileOrder)
{
  constrain({1, 3});
  ASSERT_EQ(DB_stream_init_raster_query(stream), 0) << log.text() << stream->error.err_msg1;
  EXPECT_EQ(tiles(7), "71:0,0:11 73:0,0:13 71:1,0:11 73:1,0:13 ");
  EXPECT_EQ(tiles(9), "91:0,0:11 91:1,0:11 ");
  EXPECT_EQ(tiles(7), "71:0,0:11 73:0,0:13 71:1,0:11 73:1,0:13 ");
}

TEST_F(TileFetch, AnotherRasterRestartsTheQueryMidWay)
{
  constrain({1});
  stream->spec.raster_buffer_size = kLargestTile + 28; // arrays of one row
  ASSERT_EQ(DB_stream_init_raster_query(stream), 0) << log.text();
  DB_FETCHED_TILE tile{};
  ASSERT_EQ(DB_stream_fetch_tile(stream, 7, &tile), 0);
  EXPECT_EQ(tile.rasterband_id, 71);
  EXPECT_EQ(tiles(9), "91:0,0:11 91:1,0:11 ");
}

TEST_F(TileFetch, OtherBandNumbersPrepareTheirOwnStatement)
{
  constrain({1, 3});
  ASSERT_EQ(DB_stream_init_raster_query(stream), 0);
  constrain({1, 2}, 0);
  ASSERT_EQ(DB_stream_init_raster_query(stream), 0) << log.text();
  EXPECT_EQ(tiles(7), "71:0,0:11 72:0,0:12 71:1,0:11 72:1,0:12 ");
  constrain({1}, 1);
  ASSERT_EQ(DB_stream_init_raster_query(stream), 0);
  EXPECT_EQ(tiles(7), "71:0,0:3 ");
}

TEST_F(TileFetch, ABufferOrColumnThatCannotServeIsRefused)
{
  constrain({1});
  stream->spec.raster_buffer_size = kLargestTile + 23;
  EXPECT_EQ(DB_stream_init_raster_query(stream), -294);
  stream->raster_column_id = 0;
  EXPECT_EQ(DB_stream_init_raster_query(stream), -226);
}

TEST_F(TileFetch, APixelReadFindsOneTileOrNone)
{
  const unsigned char *data = nullptr;
  int32_t length = 20;
  ASSERT_EQ(DB_stream_fetch_pixel_data(stream, 72, 0, 1, 5, &data, &length), 0) << log.text();
  ASSERT_EQ(length, 12);
  EXPECT_EQ(data[11], 72);
  length = 20;
  EXPECT_EQ(DB_stream_fetch_pixel_data(stream, 72, 0, 9, 5, &data, &length), 0);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(data, nullptr);
  length = 1000; // needs an element of 1033 bytes
  EXPECT_EQ(DB_stream_fetch_pixel_data(stream, 72, 0, 1, 5, &data, &length), -294);
}

TEST_F(TileFetch, APixelReadLeavesUndeliveredTilesAlone)
{
  constrain({1, 2});
  ASSERT_EQ(DB_stream_init_raster_query(stream), 0);
  DB_FETCHED_TILE tile{};
  ASSERT_EQ(DB_stream_fetch_tile(stream, 7, &tile), 0);
  const unsigned char *data = nullptr;
  int32_t length = 20;
  ASSERT_EQ(DB_stream_fetch_pixel_data(stream, 73, 0, 0, 5, &data, &length), 0);
  ASSERT_EQ(DB_stream_fetch_tile(stream, 7, &tile), 0);
  EXPECT_EQ(tile.rasterband_id, 72);
  EXPECT_EQ(tile.data[0], 72);
}

} // namespace
} // namespace vlmdb::test
