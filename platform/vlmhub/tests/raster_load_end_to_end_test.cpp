// Rasters written with their rows through a stream on the listener and a
// worker, then read back: the row's raster attribute, the level-0 tiles
// byte for byte and the pyramid levels the worker built from them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client_statements.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "raster_test_support.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_column_values_api.h"
#include "vlm_command.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_fetch_api.h"
#include "vlm_pixel_codec.h"
#include "vlm_query_api.h"
#include "vlm_raster_attr_api.h"
#include "vlm_raster_column_api.h"
#include "vlm_raster_info_api.h"
#include "vlm_raster_requests_api.h"
#include "vlm_raster_tile_api.h"
#include "vlm_raster_tile_record.h"
#include "vlm_request.h"
#include "vlm_row_transfer.h"
#include "vlm_stream_api.h"
#include "vlm_stream_ops.h"
#include "vlm_table_api.h"
#include "vlm_tile_buffer.h"
#include "vlm_write_api.h"

namespace raster_load_end_to_end_test
{
namespace
{

using namespace hub_test;

// Tiles by (row, column): their pixel bytes.
using Tiles = std::map<std::pair<int32_t, int32_t>, std::vector<unsigned char>>;

class RasterLoadEndToEnd : public ClientSession
{
protected:
  void make_table(const char *table, bool with_coordref = false)
  {
    stream_test::client_statement(connection, std::string("DROP TABLE ") + table);
    ASSERT_EQ(stream_test::client_statement(connection, std::string("CREATE TABLE ") + table +
                                                            " (ID INTEGER, IMG INTEGER)"),
              0);
    VL_RASCOLINFO column{};
    std::memcpy(column.tag, "RaS", 4);
    std::strcpy(column.table_name, table);
    std::strcpy(column.raster_column, "IMG");
    column.minimum_id = 1;
    VL_COORDREF *coordref = nullptr;
    if (with_coordref) {
      const VL_ENVELOPE extent{-1000, -1000, 1000, 1000};
      ASSERT_EQ(VL_coordref_create(&coordref), 0);
      ASSERT_EQ(VL_coordref_set_xy_by_envelope(coordref, &extent), 0);
      column.coordref = coordref;
    }
    EXPECT_EQ(VL_rastercolumn_create(connection, &column), 0) << connection->error.err_msg1;
    VL_coordref_free(coordref);
  }

  // The attribute of an 8-bit image without pyramids, handed out by
  // scanlines.
  static VL_RASTERATTR *plain_attribute(Image &image, int32_t tile)
  {
    VL_RASTERATTR *attribute = nullptr;
    EXPECT_EQ(VL_rasterattr_create(&attribute, 1), 0);
    EXPECT_EQ(VL_rasterattr_set_image_size(attribute, image.width, image.height, 1), 0);
    EXPECT_EQ(VL_rasterattr_set_tile_size(attribute, tile, tile), 0);
    EXPECT_EQ(VL_rasterattr_set_pixel_type(attribute, VLS_PIXEL_TYPE_UCHAR), 0);
    EXPECT_EQ(VL_rasterattr_set_callback(attribute, give_scanline, &image), 0);
    return attribute;
  }

  // A mosaic of `image` into the row's raster at `extent`.
  VL_ERROR_CODE mosaic(const char *table, Image &image, int32_t tile, int32_t mode,
                       const VL_ENVELOPE &extent, int32_t pixel_type = VLS_PIXEL_TYPE_UCHAR)
  {
    VL_RASTERATTR *attribute = plain_attribute(image, tile);
    EXPECT_EQ(VL_rasterattr_set_extent(attribute, &extent), 0);
    EXPECT_EQ(VL_rasterattr_set_mosaic_mode(attribute, mode), 0);
    EXPECT_EQ(VL_rasterattr_set_pixel_type(attribute, pixel_type), 0);
    const VL_ERROR_CODE status = update(table, attribute);
    VL_rasterattr_free(attribute);
    return status;
  }

  // The row of ID 1 updated with `attribute` (null: the raster column set
  // null); the status of the execute.
  VL_ERROR_CODE update(const char *table, VL_RASTERATTR *attribute)
  {
    VL_STREAM *stream = nullptr;
    EXPECT_EQ(VL_stream_create(connection, &stream), 0);
    char img[] = "IMG";
    char *columns[] = {img};
    int16_t indicator = attribute ? VL_IND_VALUE : VL_IND_NULL;
    VL_ERROR_CODE status = VL_stream_update_table(stream, table, 1, columns, "ID = 1");
    if (status == 0)
      status = VL_stream_bind_input_column(stream, 1, attribute, &indicator);
    if (status == 0)
      status = VL_stream_execute(stream);
    VL_stream_free(stream);
    return status;
  }

  std::string count_in(const std::string &table, const std::string &where = "TRUE")
  {
    return worker_test::worker_database->superuser(
        "SELECT count(*) FROM " + stream_test::client_table(table) + " WHERE " + where);
  }

  // Level 1 of a one-tile-row 8-bit image, averaged from level 0.
  void expect_averaged_level1(VL_STREAM *stream, const Image &image, int32_t tile)
  {
    const Tiles level1 = read_level(stream, 1);
    ASSERT_EQ(level1.size(), static_cast<size_t>((image.width / 2 + tile - 1) / tile));
    for (const auto &[key, bytes] : level1) {
      SCOPED_TRACE(testing::Message() << "level 1 tile " << key.first << "," << key.second);
      ASSERT_GE(bytes.size(), static_cast<size_t>(tile * tile));
      for (int32_t y = 0; y < tile && 2 * y + 1 < image.height; ++y)
        for (int32_t x = 0; x < tile; ++x) {
          const int32_t sx = 2 * (key.second * tile + x), sy = 2 * y;
          if (sx + 1 >= image.width)
            continue;
          const int32_t sum = image.at(sx, sy) + image.at(sx + 1, sy) + image.at(sx, sy + 1) +
                              image.at(sx + 1, sy + 1);
          ASSERT_EQ(bytes[y * tile + x], sum >> 2) << x << "," << y;
        }
    }
  }

  // One row with its raster; the status of the execute.
  VL_ERROR_CODE insert(const char *table, Image &image, int32_t tile, int32_t max_level,
                       int32_t interpolation)
  {
    VL_RASTERATTR *attribute = nullptr;
    EXPECT_EQ(VL_rasterattr_create(&attribute, 1), 0);
    EXPECT_EQ(VL_rasterattr_set_image_size(attribute, image.width, image.height, 1), 0);
    EXPECT_EQ(VL_rasterattr_set_tile_size(attribute, tile, tile), 0);
    EXPECT_EQ(VL_rasterattr_set_pixel_type(attribute, VLS_PIXEL_TYPE_UCHAR), 0);
    EXPECT_EQ(VL_rasterattr_set_pyramid_info(attribute, max_level, 0, interpolation), 0);
    EXPECT_EQ(VL_rasterattr_set_callback(attribute, give_scanline, &image), 0);
    const VL_ERROR_CODE status = insert_row(table, attribute);
    VL_rasterattr_free(attribute);
    return status;
  }

  // One row of a plain `image` placed at `extent`; the status of the
  // execute.
  VL_ERROR_CODE insert_at(const char *table, Image &image, int32_t tile, const VL_ENVELOPE &extent)
  {
    VL_RASTERATTR *attribute = plain_attribute(image, tile);
    EXPECT_EQ(VL_rasterattr_set_extent(attribute, &extent), 0);
    const VL_ERROR_CODE status = insert_row(table, attribute);
    VL_rasterattr_free(attribute);
    return status;
  }

  // The row of ID 1 with `attribute`; the status of the execute.
  VL_ERROR_CODE insert_row(const char *table, VL_RASTERATTR *attribute)
  {
    VL_STREAM *stream = nullptr;
    EXPECT_EQ(VL_stream_create(connection, &stream), 0);
    char id[] = "ID", img[] = "IMG";
    char *columns[] = {id, img};
    VL_ERROR_CODE status = VL_stream_insert_table(stream, table, 2, columns);
    int32_t key = 1;
    int16_t indicator = VL_IND_VALUE;
    if (status == 0)
      status = VL_stream_set_integer(stream, 1, &key);
    if (status == 0)
      status = VL_stream_bind_input_column(stream, 2, attribute, &indicator);
    if (status == 0)
      status = VL_stream_execute(stream);
    VL_stream_free(stream);
    return status;
  }

  // An update of row 1 with `attribute` written as the client's load
  // writes it, up to its tiles: the stream, and the raster's one band as
  // the worker answers it. The caller sends the tiles and frees the stream.
  void begin_tile_update(const char *table, VL_RASTERATTR *attribute, VL_STREAM **stream,
                         VL_RASBANDINFO *band)
  {
    ASSERT_EQ(VL_stream_create(connection, stream), 0);
    char img[] = "IMG";
    char *columns[] = {img};
    ASSERT_EQ(VL_stream_update_table(*stream, table, 1, columns, "ID = 1"), 0);
    (*stream)->row.values[0] = attribute;
    (*stream)->row.indicators[0] = VL_IND_VALUE;
    CHANLSYS *channel = connection->channel;
    ASSERT_EQ(VLS_srvr_command(channel, ExecuteUpdateTable), 0);
    ASSERT_EQ(CH_write_long(channel, (*stream)->server_stream_id), 0);
    ASSERT_EQ(VLS_stream_write_parameters(*stream), 0);
    ASSERT_EQ(VLS_write_out_of_band_row(channel, &(*stream)->row), 0);
    ASSERT_EQ(CH_write_long(channel, (*stream)->raster_column_id), 0);
    ASSERT_EQ(CH_write_rasterattr(channel, attribute), 0);
    ASSERT_EQ(CH_flush(channel), 0);
    (*stream)->row.values[0] = nullptr;
    (*stream)->row.indicators[0] = VL_IND_NULL;
    VL_ERROR_CODE answer = -1;
    int32_t count = 0;
    ASSERT_EQ(CH_read_long(channel, &answer), 0);
    ASSERT_EQ(answer, 0);
    ASSERT_EQ(CH_read_long(channel, &count), 0);
    ASSERT_EQ(count, 1);
    ASSERT_EQ(CH_read_rasterband_list(channel, band, &count), 0);
  }

  // Opens a query of the table's raster and fetches its one row.
  VL_STREAM *fetch_raster(const char *table, VL_RASTERATTR **raster)
  {
    VL_STREAM *stream = nullptr;
    EXPECT_EQ(VL_stream_create(connection, &stream), 0);
    char img[] = "IMG", name[64];
    std::snprintf(name, sizeof name, "%s", table);
    char *columns[] = {img};
    char *tables[] = {name};
    const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
    EXPECT_EQ(VL_stream_query(stream, 1, columns, &construct), 0) << connection->error.err_msg1;
    EXPECT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
    EXPECT_EQ(VL_stream_fetch(stream), 0) << connection->error.err_msg1;
    EXPECT_EQ(VL_rasterattr_create(raster, 0), 0);
    EXPECT_EQ(VL_stream_get_raster(stream, 1, *raster), 0) << connection->error.err_msg1;
    return stream;
  }

  // The stored tiles of one level, empty positions left out.
  Tiles read_level(VL_STREAM *stream, int32_t level)
  {
    VL_RASCONSTRAINT *constraint = nullptr;
    EXPECT_EQ(VL_rasconstraint_create(&constraint), 0);
    EXPECT_EQ(VL_rasconstraint_set_level(constraint, level), 0);
    EXPECT_EQ(VL_stream_query_raster_tile(stream, constraint), 0) << connection->error.err_msg1;
    VL_rasconstraint_free(constraint);
    VL_RASTILEINFO *tile = nullptr;
    EXPECT_EQ(VL_rastileinfo_create(&tile), 0);
    Tiles tiles;
    VL_ERROR_CODE status = 0;
    while ((status = VL_stream_get_raster_tile(stream, tile)) == 0) {
      void *pixels = nullptr;
      int32_t length = 0, row = 0, column = 0;
      EXPECT_EQ(VL_rastileinfo_get_pixel_data(tile, &pixels, &length), 0);
      EXPECT_EQ(VL_rastileinfo_get_rowcol(tile, &row, &column), 0);
      if (length > 0) {
        const auto *bytes = static_cast<const unsigned char *>(pixels);
        tiles[{row, column}].assign(bytes, bytes + length);
      }
    }
    EXPECT_EQ(status, -4) << connection->error.err_msg1;
    VL_rastileinfo_free(tile);
    return tiles;
  }
};

// A table dropped and made again under the same name with other columns
// and a raster column takes a raster in its new column, whether that column
// keeps the first one's name or has another.
TEST_F(RasterLoadEndToEnd, ATableMadeAgainTakesARasterInItsNewColumn)
{
  constexpr char kTable[] = "E2E_RASTER_AGAIN";
  constexpr int32_t kTile = 16;
  const auto load = [&](const char *key_column, const char *raster_column) {
    ASSERT_EQ(stream_test::client_statement(connection, std::string("CREATE TABLE ") + kTable +
                                                            " (" + key_column + " INTEGER, " +
                                                            raster_column + " INTEGER)"),
              0);
    VL_RASCOLINFO column{};
    std::memcpy(column.tag, "RaS", 4);
    std::strcpy(column.table_name, kTable);
    std::strcpy(column.raster_column, raster_column);
    column.minimum_id = 1;
    ASSERT_EQ(VL_rastercolumn_create(connection, &column), 0) << connection->error.err_msg1;
    Image image(kTile, kTile);
    VL_RASTERATTR *attribute = plain_attribute(image, kTile);
    VL_STREAM *stream = nullptr;
    ASSERT_EQ(VL_stream_create(connection, &stream), 0);
    std::string key = key_column, raster = raster_column;
    char *columns[] = {key.data(), raster.data()};
    ASSERT_EQ(VL_stream_insert_table(stream, kTable, 2, columns), 0)
        << connection->error.err_msg1;
    int32_t one = 1;
    int16_t indicator = VL_IND_VALUE;
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &one), 0);
    ASSERT_EQ(VL_stream_bind_input_column(stream, 2, attribute, &indicator), 0);
    EXPECT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
    VL_stream_free(stream);
    VL_rasterattr_free(attribute);
    EXPECT_EQ(count_in("e2e_raster_again", raster + " > 0"), "1");
  };
  // The delete leaves no raster column definition behind.
  const auto definitions = [] {
    return worker_test::worker_database->superuser(
        "SELECT count(*) FROM vlm.raster_columns WHERE table_name = 'E2E_RASTER_AGAIN'");
  };
  for (const char *again : {"IMG", "PICTURE"}) {
    SCOPED_TRACE(again);
    VL_table_delete(connection, kTable);
    load("ID", "IMG");
    ASSERT_EQ(VL_table_delete(connection, kTable), 0) << connection->error.err_msg1;
    EXPECT_EQ(definitions(), "0");
    load("KEY_NO", again);
    ASSERT_EQ(VL_table_delete(connection, kTable), 0) << connection->error.err_msg1;
    EXPECT_EQ(definitions(), "0");
  }
  EXPECT_EQ(connection->link_lost, 0);
}

TEST_F(RasterLoadEndToEnd, ALoadedRasterReadsBackByteEqualWithItsAveragedLevel)
{
  make_table("E2E_RASTER_3X2");
  constexpr int32_t kTile = 16;
  Image image(3 * kTile, 2 * kTile);
  ASSERT_EQ(insert("E2E_RASTER_3X2", image, kTile, 1, 2), 0) << connection->error.err_msg1;

  VL_RASTERATTR *raster = nullptr;
  VL_STREAM *stream = fetch_raster("E2E_RASTER_3X2", &raster);
  VL_COLUMN_DEF described{};
  ASSERT_EQ(VL_stream_describe_column(stream, 1, &described), 0);
  EXPECT_EQ(described.vlm_type, VL_RASTER_TYPE);
  int16_t count = 0;
  VL_COLUMN_DEF *table_columns = nullptr;
  ASSERT_EQ(VL_table_describe(connection, "E2E_RASTER_3X2", &count, &table_columns), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(table_columns[1].vlm_type, VL_RASTER_TYPE);
  VL_table_free_descriptions(table_columns);
  int32_t width = 0, height = 0, bands = 0;
  EXPECT_EQ(VL_rasterattr_get_image_size(raster, &width, &height, &bands), 0);
  EXPECT_EQ(std::vector<int32_t>({width, height, bands}),
            std::vector<int32_t>({image.width, image.height, 1}));

  const Tiles level0 = read_level(stream, 0);
  ASSERT_EQ(level0.size(), 6u);
  for (const auto &[key, bytes] : level0) {
    SCOPED_TRACE(testing::Message() << "tile " << key.first << "," << key.second);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kTile * kTile));
    for (int32_t y = 0; y < kTile; ++y)
      for (int32_t x = 0; x < kTile; ++x)
        ASSERT_EQ(bytes[y * kTile + x], image.at(key.second * kTile + x, key.first * kTile + y));
  }

  // Level 1 is 24 x 16 pixels: two tiles, the second valid in its left half.
  expect_averaged_level1(stream, image, kTile);
  VL_stream_free(stream);
  VL_rasterattr_free(raster);
  EXPECT_EQ(connection->link_lost, 0);
}

// Each level is made from the level below: kept in memory by the load (its
// tiles then made side by side), or read back from the database when the
// worker may hold little (BLOBMEM of 2,000 bytes keeps 128,000: less than
// level 0 and the levels above it). Both ways store the same tiles.
TEST_F(RasterLoadEndToEnd, AutomaticPyramidsStoreEveryLevelTheAttributeDescribes)
{
  constexpr int32_t kTile = 128;
  const struct {
    const char *table;
    int32_t blob_memory; // 0: the configured one
  } cases[] = {{"E2E_RASTER_AUTO", 0}, {"E2E_RASTER_READ_BACK", 2000}};
  VL_CONNECTION *own = connection;
  std::vector<std::vector<Tiles>> levels_of_case;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.table);
    VL_CONNECTION *small = nullptr;
    if (c.blob_memory > 0) {
      auto &database = *worker_test::worker_database;
      const std::string kept =
          database.superuser("SELECT num_prop_value FROM vlm.server_config WHERE prop_name = "
                             "'BLOBMEM'");
      ASSERT_EQ(database.superuser("UPDATE vlm.server_config SET num_prop_value = " +
                                   std::to_string(c.blob_memory) + " WHERE prop_name = 'BLOBMEM'"),
                "");
      small = connect_client(hub);
      ASSERT_EQ(database.superuser("UPDATE vlm.server_config SET num_prop_value = " + kept +
                                   " WHERE prop_name = 'BLOBMEM'"),
                "");
      ASSERT_NE(small, nullptr);
      connection = small;
    }
    make_table(c.table);
    Image image(1000, 600);
    ASSERT_EQ(insert(c.table, image, kTile, -1, 1), 0) << connection->error.err_msg1;

    VL_RASTERATTR *raster = nullptr;
    VL_STREAM *stream = fetch_raster(c.table, &raster);
    int32_t max_level = 0, skip = 0;
    ASSERT_EQ(VL_rasterattr_get_max_level(raster, &max_level, &skip), 0);
    EXPECT_EQ(max_level, 4); // the larger of 4 (1000 columns) and 3 (600 rows)
    const std::vector<std::pair<int32_t, int32_t>> sizes{
        {1000, 600}, {500, 300}, {250, 150}, {125, 75}, {63, 38}};
    std::vector<Tiles> &levels = levels_of_case.emplace_back();
    for (int32_t level = 0; level <= max_level && level < 5; ++level) {
      SCOPED_TRACE(level);
      int32_t width = 0, height = 0, dx = 0, dy = 0, bands = 0;
      ASSERT_EQ(
          VL_rasterattr_get_image_size_by_level(raster, &width, &height, &dx, &dy, &bands, level),
          0);
      EXPECT_EQ(std::make_pair(width, height), sizes[level]);
      const size_t across = (width + kTile - 1) / kTile, down = (height + kTile - 1) / kTile;
      const Tiles &tiles = levels.emplace_back(read_level(stream, level));
      EXPECT_EQ(tiles.size(), across * down);
      // Nearest pixels: the first pixel of a tile at level L is the pixel
      // (2^L - 1, 2^L - 1) steps into the tile's block of the image.
      const int32_t step = 1 << level;
      for (const auto &[key, bytes] : tiles) {
        const int32_t x = key.second * kTile * step + step - 1;
        const int32_t y = key.first * kTile * step + step - 1;
        if (x < image.width && y < image.height && !bytes.empty())
          EXPECT_EQ(bytes[0], image.at(x, y)) << key.first << "," << key.second;
      }
    }
    VL_stream_free(stream);
    VL_rasterattr_free(raster);
    connection = own;
    if (small)
      VL_connection_free(small);
  }
  ASSERT_EQ(levels_of_case.size(), 2u);
  EXPECT_TRUE(levels_of_case[0] == levels_of_case[1]);
}

// An update of the row's raster replaces its bands (the raster keeps its
// id, the old bands go when the update commits); a null raster value
// removes the raster with the row's reference to it.
TEST_F(RasterLoadEndToEnd, AnUpdateReplacesTheRastersBandsAndNullRemovesIt)
{
  make_table("E2E_RASTER_UPDATED");
  constexpr int32_t kTile = 16;
  Image first(2 * kTile, kTile);
  ASSERT_EQ(insert("E2E_RASTER_UPDATED", first, kTile, 0, 0), 0) << connection->error.err_msg1;
  const std::string id = std::to_string(raster_column_id(connection, "E2E_RASTER_UPDATED"));
  const std::string raster_before = worker_test::worker_database->superuser(
      "SELECT img FROM " + stream_test::client_table("e2e_raster_updated"));

  Image second(2 * kTile, kTile, 100);
  VL_RASTERATTR *attribute = plain_attribute(second, kTile);
  ASSERT_EQ(update("E2E_RASTER_UPDATED", attribute), 0) << connection->error.err_msg1;
  VL_rasterattr_free(attribute);
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT img FROM " + stream_test::client_table("e2e_raster_updated")),
            raster_before);
  EXPECT_EQ(count_in("vlm_bnd_" + id), "1"); // the old band went with the commit

  VL_RASTERATTR *raster = nullptr;
  VL_STREAM *stream = fetch_raster("E2E_RASTER_UPDATED", &raster);
  const Tiles tiles = read_level(stream, 0);
  ASSERT_EQ(tiles.size(), 2u);
  for (const auto &[key, bytes] : tiles)
    for (int32_t y = 0; y < kTile; ++y)
      for (int32_t x = 0; x < kTile; ++x)
        ASSERT_EQ(bytes[y * kTile + x], second.at(key.second * kTile + x, y));
  VL_stream_free(stream);
  VL_rasterattr_free(raster);

  ASSERT_EQ(update("E2E_RASTER_UPDATED", nullptr), 0) << connection->error.err_msg1;
  EXPECT_EQ(count_in("e2e_raster_updated", "img IS NULL"), "1");
  EXPECT_EQ(count_in("vlm_ras_" + id), "0");
  EXPECT_EQ(count_in("vlm_bnd_" + id), "0");
  EXPECT_EQ(count_in("vlm_blk_" + id), "0");
  EXPECT_EQ(connection->link_lost, 0);
}

// An update whose load fails (a tile of a band that is not the raster's,
// sent as a client could) is answered in place of the buffer's answer and
// by the row; the raster keeps its old band, size and pixels, whether the
// load replaced its bands or was a mosaic over it.
TEST_F(RasterLoadEndToEnd, AFailedUpdateLoadPutsTheOldBandsBack)
{
  constexpr int32_t kTile = 16;
  const struct {
    const char *table;
    int32_t mosaic_mode;
  } cases[] = {{"E2E_RASTER_KEPT", 0}, {"E2E_RASTER_KEPT_MOSAIC", 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.table);
    make_table(c.table, true);
    Image first(kTile, kTile);
    ASSERT_EQ(insert_at(c.table, first, kTile, {0, 0, 15, 15}), 0) << connection->error.err_msg1;
    const std::string id = std::to_string(raster_column_id(connection, c.table));

    Image second(kTile, kTile, 50);
    VL_RASTERATTR *attribute = plain_attribute(second, kTile);
    const VL_ENVELOPE moved{8, 0, 23, 15};
    if (c.mosaic_mode != 0) {
      ASSERT_EQ(VL_rasterattr_set_extent(attribute, &moved), 0);
      ASSERT_EQ(VL_rasterattr_set_mosaic_mode(attribute, c.mosaic_mode), 0);
    }
    VL_STREAM *stream = nullptr;
    VL_RASBANDINFO band{};
    ASSERT_NO_FATAL_FAILURE(begin_tile_update(c.table, attribute, &stream, &band));
    CHANLSYS *channel = connection->channel;
    VL_ERROR_CODE answer = -1;
    RB_Buffer *buffer = nullptr;
    ASSERT_EQ(RB_init(&buffer, 4096), 0);
    VL_RASTILEINFO tile{};
    std::memcpy(tile.tag, "TiE", 4);
    tile.band_types = static_cast<uint32_t>(band.band_types);
    tile.pixel_data = second.pixels.data();
    tile.data_length = kTile * kTile;
    tile.num_pixels = kTile * kTile;
    tile.rasterband_id = band.band_id; // stored (merged in a mosaic), then a foreign band's
    ASSERT_EQ(RB_put_tile(buffer, &tile, kTile, kTile, 0, 0, 0), 0);
    tile.rasterband_id = band.band_id + 1000;
    ASSERT_EQ(RB_put_tile(buffer, &tile, kTile, kTile, 0, 0, 0), 0);
    ASSERT_EQ(RB_send_buffer(buffer, channel), 0); // not the last: answered
    RB_free(&buffer);
    ASSERT_EQ(CH_read_long(channel, &answer), 0);
    EXPECT_EQ(answer, -66);
    ASSERT_EQ(CH_read_long(channel, &answer), 0);
    EXPECT_EQ(answer, -66);
    VL_rasterattr_free(attribute);
    VL_stream_free(stream);

    EXPECT_EQ(count_in("vlm_bnd_" + id), "1");
    EXPECT_EQ(count_in("vlm_blk_" + id), "1");
    VL_RASTERATTR *raster = nullptr;
    stream = fetch_raster(c.table, &raster);
    int32_t width = 0, height = 0, bands = 0;
    EXPECT_EQ(VL_rasterattr_get_image_size(raster, &width, &height, &bands), 0);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(kTile, kTile));
    const Tiles tiles = read_level(stream, 0);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles.begin()->second, first.pixels);
    VL_stream_free(stream);
    VL_rasterattr_free(raster);
  }
  EXPECT_EQ(connection->link_lost, 0);
}

// An update of the pyramid settings alone sends no tiles: the worker
// builds the new level from the stored tiles and keeps the raster's id.
TEST_F(RasterLoadEndToEnd, AnUpdateOfThePyramidSettingsBuildsTheLevels)
{
  make_table("E2E_RASTER_PYRAMIDS");
  constexpr int32_t kTile = 16;
  Image image(3 * kTile, 2 * kTile);
  ASSERT_EQ(insert("E2E_RASTER_PYRAMIDS", image, kTile, 0, 0), 0) << connection->error.err_msg1;
  VL_RASTERATTR *settings = nullptr;
  ASSERT_EQ(VL_rasterattr_create(&settings, 1), 0);
  ASSERT_EQ(VL_rasterattr_set_pyramid_info(settings, 1, 0, 2), 0);
  ASSERT_EQ(update("E2E_RASTER_PYRAMIDS", settings), 0) << connection->error.err_msg1;
  VL_rasterattr_free(settings);

  VL_RASTERATTR *raster = nullptr;
  VL_STREAM *stream = fetch_raster("E2E_RASTER_PYRAMIDS", &raster);
  int32_t max_level = 0, skip = 0;
  ASSERT_EQ(VL_rasterattr_get_max_level(raster, &max_level, &skip), 0);
  EXPECT_EQ(max_level, 1);
  EXPECT_EQ(read_level(stream, 0).size(), 6u);
  expect_averaged_level1(stream, image, kTile);
  VL_stream_free(stream);
  VL_rasterattr_free(raster);
}

// Mosaics into a stored raster: an image beside it grows the raster by its
// tiles; one over it is merged tile by tile, its pixels over the stored
// ones and the stored ones kept where it has none; the stored tiles parked
// during the load are gone after the commit; another pixel type is refused.
TEST_F(RasterLoadEndToEnd, MosaicsGrowTheRasterAndMergeOverlappingTiles)
{
  make_table("E2E_RASTER_MOSAIC", true);
  constexpr int32_t kTile = 16;
  Image first(2 * kTile, kTile), beside(kTile, kTile, 70), over(kTile, kTile, 140);
  {
    VL_RASTERATTR *attribute = plain_attribute(first, kTile);
    const VL_ENVELOPE extent{0, 0, 31, 15};
    ASSERT_EQ(VL_rasterattr_set_extent(attribute, &extent), 0);
    VL_STREAM *stream = nullptr;
    ASSERT_EQ(VL_stream_create(connection, &stream), 0);
    char id[] = "ID", img[] = "IMG";
    char *columns[] = {id, img};
    int32_t key = 1;
    int16_t indicator = VL_IND_VALUE;
    ASSERT_EQ(VL_stream_insert_table(stream, "E2E_RASTER_MOSAIC", 2, columns), 0);
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &key), 0);
    ASSERT_EQ(VL_stream_bind_input_column(stream, 2, attribute, &indicator), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
    VL_stream_free(stream);
    VL_rasterattr_free(attribute);
  }
  ASSERT_EQ(mosaic("E2E_RASTER_MOSAIC", beside, kTile, 1, VL_ENVELOPE{32, 0, 47, 15}), 0)
      << connection->error.err_msg1;
  ASSERT_EQ(mosaic("E2E_RASTER_MOSAIC", over, kTile, 1, VL_ENVELOPE{8, 0, 23, 15}), 0)
      << connection->error.err_msg1;
  EXPECT_EQ(
      mosaic("E2E_RASTER_MOSAIC", over, kTile, 1, VL_ENVELOPE{8, 0, 23, 15}, VLS_PIXEL_TYPE_USHORT),
      -303);

  // What each pixel of the 48 x 16 raster must hold now.
  const auto expected = [&](int32_t x, int32_t y) -> unsigned char {
    if (x >= 8 && x < 24)
      return over.at(x - 8, y);
    return x < 32 ? first.at(x, y) : beside.at(x - 32, y);
  };
  VL_RASTERATTR *raster = nullptr;
  VL_STREAM *stream = fetch_raster("E2E_RASTER_MOSAIC", &raster);
  int32_t width = 0, height = 0, bands = 0;
  EXPECT_EQ(VL_rasterattr_get_image_size(raster, &width, &height, &bands), 0);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(3 * kTile, kTile));
  const Tiles tiles = read_level(stream, 0);
  ASSERT_EQ(tiles.size(), 3u);
  for (const auto &[key, bytes] : tiles) {
    SCOPED_TRACE(key.second);
    ASSERT_GE(bytes.size(), static_cast<size_t>(kTile * kTile));
    for (int32_t y = 0; y < kTile; ++y)
      for (int32_t x = 0; x < kTile; ++x)
        ASSERT_EQ(bytes[y * kTile + x], expected(key.second * kTile + x, y)) << x << "," << y;
  }
  VL_stream_free(stream);
  VL_rasterattr_free(raster);
  const std::string id = std::to_string(raster_column_id(connection, "E2E_RASTER_MOSAIC"));
  EXPECT_EQ(count_in("vlm_blk_" + id, "rasterband_id < 0"), "0");
  EXPECT_EQ(count_in("vlm_blk_" + id), "3");
  EXPECT_EQ(connection->link_lost, 0);
}

// A clip, sent as the worker takes it: a tile without data removes the
// stored tile when the update commits, a fully valid one leaves it as it
// is, and one where nothing is stored is not added.
TEST_F(RasterLoadEndToEnd, AClipRemovesTheTilesItSendsEmpty)
{
  make_table("E2E_RASTER_CLIP", true);
  constexpr int32_t kTile = 16;
  Image first(2 * kTile, kTile);
  ASSERT_EQ(insert_at("E2E_RASTER_CLIP", first, kTile, {0, 0, 31, 15}), 0)
      << connection->error.err_msg1;
  const std::string id = std::to_string(raster_column_id(connection, "E2E_RASTER_CLIP"));

  Image whole(3 * kTile, kTile, 9);
  VL_RASTERATTR *attribute = plain_attribute(whole, kTile);
  const VL_ENVELOPE extent{0, 0, 47, 15};
  ASSERT_EQ(VL_rasterattr_set_extent(attribute, &extent), 0);
  ASSERT_EQ(VL_rasterattr_set_mosaic_mode(attribute, 2), 0);
  VL_STREAM *stream = nullptr;
  VL_RASBANDINFO band{};
  ASSERT_NO_FATAL_FAILURE(begin_tile_update("E2E_RASTER_CLIP", attribute, &stream, &band));
  CHANLSYS *channel = connection->channel;
  VL_ERROR_CODE answer = -1;
  RB_Buffer *buffer = nullptr;
  ASSERT_EQ(RB_init(&buffer, 4096), 0);
  std::vector<unsigned char> pixels(kTile * kTile, 200);
  VL_RASTILEINFO tile{};
  std::memcpy(tile.tag, "TiE", 4);
  tile.rasterband_id = band.band_id;
  tile.band_types = static_cast<uint32_t>(band.band_types);
  tile.num_pixels = kTile * kTile;
  for (int32_t column = 0; column < 3; ++column) {
    tile.column = column;
    tile.pixel_data = column == 0 ? nullptr : pixels.data();
    tile.data_length = column == 0 ? 0 : kTile * kTile; // empty, then fully valid
    ASSERT_EQ(RB_put_tile(buffer, &tile, kTile, kTile, 0, 0, 0), 0);
  }
  RB_set_last(buffer);
  ASSERT_EQ(RB_send_buffer(buffer, channel), 0);
  RB_free(&buffer);
  ASSERT_EQ(CH_read_long(channel, &answer), 0);
  EXPECT_EQ(answer, 0);
  VL_rasterattr_free(attribute);
  VL_stream_free(stream);

  EXPECT_EQ(count_in("vlm_blk_" + id, "rasterband_id < 0"), "0");
  EXPECT_EQ(count_in("vlm_blk_" + id), "1");
  VL_RASTERATTR *raster = nullptr;
  stream = fetch_raster("E2E_RASTER_CLIP", &raster);
  const Tiles tiles = read_level(stream, 0);
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles.begin()->first.second, 1);
  for (int32_t y = 0; y < kTile; ++y)
    for (int32_t x = 0; x < kTile; ++x)
      ASSERT_EQ(tiles.begin()->second[y * kTile + x], first.at(kTile + x, y)) << x << "," << y;
  VL_stream_free(stream);
  VL_rasterattr_free(raster);
}

// An update by row id of a table whose rows are found by their raster
// (no row-id column, no layer) names the row by its raster id: the raster
// keeps it and gets the new image's band.
TEST_F(RasterLoadEndToEnd, AnUpdateByRowIdReplacesTheRastersBands)
{
  make_table("E2E_RASTER_BY_ID");
  constexpr int32_t kTile = 16;
  Image first(2 * kTile, kTile);
  ASSERT_EQ(insert("E2E_RASTER_BY_ID", first, kTile, 0, 0), 0) << connection->error.err_msg1;
  const std::string id = std::to_string(raster_column_id(connection, "E2E_RASTER_BY_ID"));
  int32_t raster_id =
      std::atoi(worker_test::worker_database
                    ->superuser("SELECT img FROM " + stream_test::client_table("e2e_raster_by_id"))
                    .c_str());
  ASSERT_GT(raster_id, 0);

  Image second(2 * kTile, kTile, 33);
  VL_RASTERATTR *attribute = plain_attribute(second, kTile);
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  char img[] = "IMG";
  char *columns[] = {img};
  int16_t indicator = VL_IND_VALUE;
  ASSERT_EQ(VL_stream_update_row(stream, "E2E_RASTER_BY_ID", &raster_id, 1, columns), 0)
      << connection->error.err_msg1;
  ASSERT_EQ(VL_stream_bind_input_column(stream, 1, attribute, &indicator), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
  VL_stream_free(stream);
  VL_rasterattr_free(attribute);
  EXPECT_EQ(count_in("e2e_raster_by_id", "img = " + std::to_string(raster_id)), "1");
  EXPECT_EQ(count_in("vlm_bnd_" + id), "1");

  VL_RASTERATTR *raster = nullptr;
  stream = fetch_raster("E2E_RASTER_BY_ID", &raster);
  const Tiles tiles = read_level(stream, 0);
  ASSERT_EQ(tiles.size(), 2u);
  for (const auto &[key, bytes] : tiles)
    for (int32_t y = 0; y < kTile; ++y)
      for (int32_t x = 0; x < kTile; ++x)
        ASSERT_EQ(bytes[y * kTile + x], second.at(key.second * kTile + x, y));
  VL_stream_free(stream);
  VL_rasterattr_free(raster);
}

} // namespace
} // namespace raster_load_end_to_end_test
