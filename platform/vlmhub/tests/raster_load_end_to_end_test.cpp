// Rasters written with their rows through a stream on the listener and a
// worker, then read back: the row's raster attribute, the level-0 tiles
// byte for byte and the pyramid levels the worker built from them.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client_statements.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "vlm_column_values_api.h"
#include "vlm_connection_api.h"
#include "vlm_fetch_api.h"
#include "vlm_pixel_codec.h"
#include "vlm_query_api.h"
#include "vlm_raster_attr_api.h"
#include "vlm_raster_info_api.h"
#include "vlm_raster_requests_api.h"
#include "vlm_raster_tile_api.h"
#include "vlm_raster_tile_record.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_write_api.h"

namespace raster_load_end_to_end_test
{
namespace
{

using namespace hub_test;

// An 8-bit image handed to the load one scanline at a time.
struct Image {
  int32_t width;
  int32_t height;
  std::vector<unsigned char> pixels;
  int32_t next_line = 0;

  Image(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<size_t>(w) * h)
  {
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = static_cast<unsigned char>((i * 7 + i / w * 3) % 251);
  }
  unsigned char at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

int32_t give_scanline(void *data, void **pixels, int32_t *length, void **, int32_t *)
{
  auto &image = *static_cast<Image *>(data);
  if (image.next_line >= image.height) {
    *length = 0;
    return 0;
  }
  *pixels = image.pixels.data() + static_cast<size_t>(image.next_line) * image.width;
  *length = image.width;
  ++image.next_line;
  return 0;
}

// Tiles by (row, column): their pixel bytes.
using Tiles = std::map<std::pair<int32_t, int32_t>, std::vector<unsigned char>>;

class RasterLoadEndToEnd : public ClientSession
{
protected:
  void make_table(const char *table)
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
    ASSERT_EQ(VL_rastercolumn_create(connection, &column), 0) << connection->error.err_msg1;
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
    VL_rasterattr_free(attribute);
    return status;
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
  EXPECT_EQ(described.vlm_type, VL_COLUMN_RASTER);
  int16_t count = 0;
  VL_COLUMN_DEF *table_columns = nullptr;
  ASSERT_EQ(VL_table_describe(connection, "E2E_RASTER_3X2", &count, &table_columns), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(table_columns[1].vlm_type, VL_COLUMN_RASTER);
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
  const Tiles level1 = read_level(stream, 1);
  ASSERT_EQ(level1.size(), 2u);
  for (const auto &[key, bytes] : level1) {
    SCOPED_TRACE(testing::Message() << "level 1 tile " << key.first << "," << key.second);
    ASSERT_GE(bytes.size(), static_cast<size_t>(kTile * kTile));
    for (int32_t y = 0; y < kTile; ++y)
      for (int32_t x = 0; x < kTile; ++x) {
        const int32_t sx = 2 * (key.second * kTile + x), sy = 2 * y;
        if (sx >= image.width)
          continue;
        const int32_t sum = image.at(sx, sy) + image.at(sx + 1, sy) + image.at(sx, sy + 1) +
                            image.at(sx + 1, sy + 1);
        ASSERT_EQ(bytes[y * kTile + x], sum >> 2) << x << "," << y;
      }
  }
  VL_stream_free(stream);
  VL_rasterattr_free(raster);
  EXPECT_EQ(connection->link_lost, 0);
}

TEST_F(RasterLoadEndToEnd, AutomaticPyramidsStoreEveryLevelTheAttributeDescribes)
{
  make_table("E2E_RASTER_AUTO");
  constexpr int32_t kTile = 128;
  Image image(1000, 600);
  ASSERT_EQ(insert("E2E_RASTER_AUTO", image, kTile, -1, 1), 0) << connection->error.err_msg1;

  VL_RASTERATTR *raster = nullptr;
  VL_STREAM *stream = fetch_raster("E2E_RASTER_AUTO", &raster);
  int32_t max_level = 0, skip = 0;
  ASSERT_EQ(VL_rasterattr_get_max_level(raster, &max_level, &skip), 0);
  EXPECT_EQ(max_level, 4); // the larger of 4 (1000 columns) and 3 (600 rows)
  const std::vector<std::pair<int32_t, int32_t>> sizes{
      {1000, 600}, {500, 300}, {250, 150}, {125, 75}, {63, 38}};
  for (int32_t level = 0; level <= max_level; ++level) {
    SCOPED_TRACE(level);
    int32_t width = 0, height = 0, dx = 0, dy = 0, bands = 0;
    ASSERT_EQ(VL_rasterattr_get_image_size_by_level(raster, &width, &height, &dx, &dy, &bands,
                                                    level),
              0);
    EXPECT_EQ(std::make_pair(width, height), sizes[level]);
    const size_t across = (width + kTile - 1) / kTile, down = (height + kTile - 1) / kTile;
    EXPECT_EQ(read_level(stream, level).size(), across * down);
  }
  VL_stream_free(stream);
  VL_rasterattr_free(raster);
}

} // namespace
} // namespace raster_load_end_to_end_test
