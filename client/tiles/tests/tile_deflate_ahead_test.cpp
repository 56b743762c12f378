// Tiles deflated ahead of the buffer, on several threads, fill tile
// buffers exactly as the buffer's own encoding does: the same stored
// bytes, the same tiles in each buffer, the same failures.
#include "raster/tile_row_deflate.h"
#include "tiles/tile_deflate_ahead.h"
#include "vlm_pixel_codec.h"
#include "vlm_raster_tile.h"

#include <gtest/gtest.h>

#include <vector>

namespace tile_deflate_ahead_test
{

namespace
{

using Bytes = std::vector<unsigned char>;

uint32_t word_of(int32_t type, int32_t compression)
{
  return static_cast<uint32_t>(type) << 16 | static_cast<uint32_t>(compression) << 10;
}

// A row of tiles of `pixels` pixels of `bytes_per_pixel` bytes, each with
// a pattern of its own (some plain, some noisy, one empty).
struct Row {
  std::vector<Bytes> data;
  std::vector<VL_RASTILEINFO> tiles;

  Row(int32_t count, int32_t type, int32_t bytes_per_pixel, int32_t pixels)
  {
    uint32_t seed = 7;
    for (int32_t k = 0; k < count; ++k) {
      Bytes bytes(static_cast<size_t>(k == 3 ? 0 : pixels * bytes_per_pixel));
      for (size_t i = 0; i < bytes.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<unsigned char>(k % 2 == 0 ? (i / 9 + k) & 0xFF : seed >> 16);
      }
      data.push_back(std::move(bytes));
    }
    for (int32_t k = 0; k < count; ++k) {
      VL_RASTILEINFO tile{};
      tile.rasterband_id = 5;
      tile.band_types = word_of(type, VL_COMPRESSION_ZLIB);
      tile.row = 2;
      tile.column = k;
      tile.pixel_data = data[static_cast<size_t>(k)].data();
      tile.data_length = static_cast<int32_t>(data[static_cast<size_t>(k)].size());
      tile.num_pixels = pixels;
      tiles.push_back(tile);
    }
  }
};

// The stored images of every buffer the row fills: a full buffer is taken
// out whole and the put repeated, as the raster load does.
std::vector<std::vector<Bytes>> fill(const Row &row, int32_t capacity, Tile_Row_Deflater *ahead)
{
  RB_Buffer *buffer = nullptr;
  EXPECT_EQ(RB_init(&buffer, capacity), 0);
  std::vector<std::vector<Bytes>> buffers(1);
  const auto count = static_cast<int32_t>(row.tiles.size());
  const bool made = ahead && ahead->deflate(row.tiles.data(), count);
  EXPECT_EQ(made, ahead != nullptr);
  auto drain = [&] {
    Bytes out(static_cast<size_t>(capacity));
    VL_RASTILEINFO tile{};
    tile.pixel_data = out.data();
    while (RB_get_tile(buffer, &tile, 0) == 0)
      buffers.back().emplace_back(out.begin(), out.begin() + tile.data_length);
    RB_reset(buffer);
  };
  for (int32_t k = 0; k < count; ++k) {
    const VL_RASTILEINFO &tile = row.tiles[static_cast<size_t>(k)];
    auto put = [&] {
      return made && ahead->bytes(k)
                 ? RB_put_deflated_tile(buffer, &tile, 1, ahead->bytes(k), ahead->length(k))
                 : RB_put_tile(buffer, &tile, 0, 0, 0, 1, 1);
    };
    VL_ERROR_CODE status = put();
    if (status == RB_BUFFER_FULL) {
      drain();
      buffers.emplace_back();
      status = put();
    }
    EXPECT_EQ(status, 0) << "tile " << k;
  }
  drain();
  RB_free(&buffer);
  return buffers;
}

TEST(TileDeflateAhead, FillsTheBuffersTheBufferItselfWould)
{
  struct Case {
    const char *what;
    int32_t type;
    int32_t bytes_per_pixel;
    int32_t capacity;
  };
  const Case cases[] = {
      {"8-bit tiles, many buffers", VLS_PIXEL_TYPE_UCHAR, 1, 3000},
      {"16-bit tiles, reversed before deflate", VLS_PIXEL_TYPE_USHORT, 2, 5000},
      {"one buffer holds the row", VLS_PIXEL_TYPE_UCHAR, 1, 1 << 20},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const Row row(11, c.type, c.bytes_per_pixel, 32 * 32);
    Tile_Row_Deflater ahead(3);
    const auto own = fill(row, c.capacity, nullptr);
    const auto made = fill(row, c.capacity, &ahead);
    EXPECT_EQ(made, own);
    EXPECT_GT(own.size(), c.capacity < 10000 ? 1u : 0u);
  }
}

TEST(TileDeflateAhead, LeavesTheRowToTheBufferWhenItCannotHelp)
{
  Row row(4, VLS_PIXEL_TYPE_UCHAR, 1, 64);
  Tile_Row_Deflater single(1);
  EXPECT_FALSE(single.deflate(row.tiles.data(), 4));
  Tile_Row_Deflater several(4);
  row.tiles[1].band_types = word_of(VLS_PIXEL_TYPE_UCHAR, 2); // JPEG
  EXPECT_FALSE(several.deflate(row.tiles.data(), 4));
  row.tiles[1].band_types = word_of(VLS_PIXEL_TYPE_UCHAR, VL_COMPRESSION_ZLIB);
  EXPECT_TRUE(several.deflate(row.tiles.data(), 4));
  EXPECT_EQ(several.bytes(3), nullptr); // empty: skipped by the buffer itself
}

TEST(TileDeflateAhead, AFailedDeflateIsAnsweredAfterTheRoomCheck)
{
  Row row(1, VLS_PIXEL_TYPE_UCHAR, 1, 64);
  RB_Buffer *buffer = nullptr;
  ASSERT_EQ(RB_init(&buffer, 40), 0); // no room for the tile
  const unsigned char none = 0;
  EXPECT_EQ(RB_put_deflated_tile(buffer, &row.tiles[0], 1, &none, -1), RB_BUFFER_FULL);
  RB_free(&buffer);
  ASSERT_EQ(RB_init(&buffer, 4096), 0);
  EXPECT_EQ(RB_put_deflated_tile(buffer, &row.tiles[0], 1, &none, -1), -1);
  EXPECT_EQ(RB_get_num_tiles(buffer), 0);
  RB_free(&buffer);
}

} // namespace

} // namespace tile_deflate_ahead_test
