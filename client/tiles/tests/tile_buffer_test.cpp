// Tile buffer: stored byte order, every compression round trip with and
// without a tail, room limits, refused tiles and damaged stored forms.
#include "vlm_tile_buffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace tile_buffer_test
{

namespace
{

using Bytes = std::vector<unsigned char>;

uint32_t word_of(int32_t type, int32_t compression)
{
  return static_cast<uint32_t>(type) << 16 | static_cast<uint32_t>(compression) << 10;
}

struct Buffer {
  RB_Buffer *buffer = nullptr;
  explicit Buffer(int32_t capacity)
  {
    EXPECT_EQ(RB_init(&buffer, capacity), 0);
  }
  ~Buffer()
  {
    RB_free(&buffer);
    EXPECT_EQ(buffer, nullptr);
  }
};

VL_RASTILEINFO tile_of(Bytes &data, uint32_t word, int32_t pixels)
{
  VL_RASTILEINFO tile{};
  tile.rasterband_id = 3;
  tile.band_types = word;
  tile.row = 1;
  tile.column = 2;
  tile.level = 0;
  tile.pixel_data = data.data();
  tile.data_length = static_cast<int32_t>(data.size());
  tile.num_pixels = pixels;
  return tile;
}

// Takes the next tile out into a block of `room` bytes.
std::pair<VL_ERROR_CODE, Bytes> take(RB_Buffer *buffer, int32_t decode, size_t room = 4096)
{
  Bytes out(room, 0xEE);
  VL_RASTILEINFO tile{};
  tile.pixel_data = out.data();
  const VL_ERROR_CODE status = RB_get_tile(buffer, &tile, decode);
  out.resize(static_cast<size_t>(tile.data_length));
  return {status, out};
}

TEST(TileBuffer, SixteenBitPixelsAreStoredMostSignificantByteFirst)
{
  Bytes pixels = {0x02, 0x01, 0x04, 0x03}; // 0x0102 and 0x0304 in host order
  Buffer encoded(256);
  VL_RASTILEINFO tile = tile_of(pixels, word_of(128, 0), 2);
  ASSERT_EQ(RB_put_tile(encoded.buffer, &tile, 2, 1, 0, 0, 1), 0);
  ASSERT_EQ(RB_put_tile(encoded.buffer, &tile, 2, 1, 0, 0, 1), 0);
  EXPECT_EQ(take(encoded.buffer, 0).second, (Bytes{0x01, 0x02, 0x03, 0x04}));
  EXPECT_EQ(take(encoded.buffer, 1).second, (Bytes{0x02, 0x01, 0x04, 0x03}));

  Buffer plain(256);
  ASSERT_EQ(RB_put_tile(plain.buffer, &tile, 2, 1, 0, 0, 0), 0);
  EXPECT_EQ(take(plain.buffer, 0).second, pixels);
}

Bytes sample_data(size_t pixel_bytes, size_t tail)
{
  Bytes data(pixel_bytes + tail);
  for (size_t i = 0; i < pixel_bytes; ++i)
    data[i] = static_cast<unsigned char>(100 + (i % 3));
  for (size_t i = pixel_bytes; i < data.size(); ++i)
    data[i] = static_cast<unsigned char>(0xF0 | i);
  return data;
}

TEST(TileBuffer, EveryCompressionRoundTrips)
{
  struct Case {
    const char *name;
    int32_t type, compression, width, height;
    size_t tail;
    int tolerance;
  };
  const Case cases[] = {
      {"zlib 16-bit with tail", 128, 1, 8, 4, 4, 0},
      {"zlib 64-bit", 512, 1, 4, 2, 0, 0},
      {"jpeg", 64, 2, 16, 8, 0, 3},
      {"jpeg with tail", 64, 2, 16, 8, 16, 3},
      {"jpeg 2000 16-bit with tail", 128, 3, 8, 8, 8, 0},
      {"jpeg 2000 signed 8-bit", 65, 3, 8, 8, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t pixels = c.width * c.height;
    Bytes data = sample_data(static_cast<size_t>(pixels * ((c.type >> 3) / 8)), c.tail);
    Buffer buffer(8192);
    VL_RASTILEINFO tile = tile_of(data, word_of(c.type, c.compression), pixels);
    ASSERT_EQ(RB_put_tile(buffer.buffer, &tile, c.width, c.height, 0, 0, 1), 0);
    EXPECT_EQ(RB_get_num_tiles(buffer.buffer), 1);
    const auto [status, out] = take(buffer.buffer, 1);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(out.size(), data.size());
    for (size_t i = 0; i < data.size(); ++i)
      EXPECT_NEAR(out[i], data[i], i < data.size() - c.tail ? c.tolerance : 0) << i;
    EXPECT_EQ(take(buffer.buffer, 1).first, RB_BUFFER_EMPTY);
  }
}

TEST(TileBuffer, RefusedTiles)
{
  Bytes data(64, 7);
  struct Case {
    const char *name;
    uint32_t word;
    int32_t band, length, pixels;
    VL_ERROR_CODE expected;
  };
  const Case cases[] = {
      {"jpeg of 16-bit pixels", word_of(128, 2), 3, 64, 32, -1},
      {"jpeg 2000 of 32-bit pixels", word_of(256, 3), 3, 64, 16, -1},
      {"compression 4", word_of(64, 4), 3, 64, 64, -316},
      {"band 0", word_of(64, 0), 0, 64, 64, -246},
      {"negative length", word_of(64, 0), 3, -1, 64, -66},
      {"fewer bytes than pixels", word_of(128, 1), 3, 64, 33, -66},
  };
  Buffer buffer(1024);
  for (const Case &c : cases) {
    VL_RASTILEINFO tile = tile_of(data, c.word, c.pixels);
    tile.rasterband_id = c.band;
    tile.data_length = c.length;
    EXPECT_EQ(RB_put_tile(buffer.buffer, &tile, 8, 8, 50, 0, 1), c.expected) << c.name;
  }
  EXPECT_EQ(RB_get_num_tiles(buffer.buffer), 0);
  VL_RASTILEINFO tile = tile_of(data, word_of(64, 0), 64);
  tile.pixel_data = nullptr;
  EXPECT_EQ(RB_put_tile(buffer.buffer, &tile, 8, 8, 0, 0, 0), -65);
  EXPECT_EQ(RB_put_tile(nullptr, &tile, 8, 8, 0, 0, 0), -65);
}

TEST(TileBuffer, CodecFailureStoresNothing)
{
  Bytes data(64, 9);
  Buffer buffer(1024);
  VL_RASTILEINFO tile = tile_of(data, word_of(64, 2), 64);
  EXPECT_EQ(RB_put_tile(buffer.buffer, &tile, 8, 8, 101, 0, 1), -1); // quality beyond 100
  EXPECT_EQ(RB_get_num_tiles(buffer.buffer), 0);
  EXPECT_EQ(RB_is_empty(buffer.buffer), 1);
}

TEST(TileBuffer, EmptyTilesAndAnEmptyBuffer)
{
  Bytes none;
  Buffer buffer(256);
  VL_RASTILEINFO tile = tile_of(none, word_of(64, 1), 0);
  EXPECT_EQ(take(buffer.buffer, 1).first, RB_BUFFER_EMPTY);
  ASSERT_EQ(RB_put_tile(buffer.buffer, &tile, 8, 8, 0, 1, 1), 0);
  EXPECT_EQ(RB_get_num_tiles(buffer.buffer), 0);
  ASSERT_EQ(RB_put_tile(buffer.buffer, &tile, 8, 8, 0, 0, 1), 0);
  EXPECT_EQ(RB_get_num_tiles(buffer.buffer), 1);
  const auto [status, out] = take(buffer.buffer, 1);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(out.empty());
}

TEST(TileBuffer, FullBufferKeepsWhatItHas)
{
  Bytes data(100, 1);
  Buffer buffer(2 * (28 + 100) + 50);
  VL_RASTILEINFO tile = tile_of(data, word_of(64, 0), 100);
  ASSERT_EQ(RB_put_tile(buffer.buffer, &tile, 10, 10, 0, 0, 0), 0);
  ASSERT_EQ(RB_put_tile(buffer.buffer, &tile, 10, 10, 0, 0, 0), 0);
  EXPECT_EQ(RB_put_tile(buffer.buffer, &tile, 10, 10, 0, 0, 0), RB_BUFFER_FULL);
  // Incompressible data in zlib form needs its estimate of room.
  tile.band_types = word_of(64, 1);
  tile.data_length = 11; // 39 bytes raw, 51 with the estimate; 50 are left
  tile.num_pixels = 11;
  EXPECT_EQ(RB_put_tile(buffer.buffer, &tile, 10, 1, 0, 0, 1), RB_BUFFER_FULL);
  EXPECT_EQ(RB_get_num_tiles(buffer.buffer), 2);
  EXPECT_EQ(take(buffer.buffer, 0).second, data);
  EXPECT_EQ(take(buffer.buffer, 0).second, data);
  EXPECT_EQ(take(buffer.buffer, 0).first, RB_BUFFER_EMPTY);

  RB_reset(buffer.buffer);
  EXPECT_EQ(RB_put_tile(buffer.buffer, &tile, 10, 1, 0, 0, 1), 0);
}

TEST(TileBuffer, DamagedStoredFormsFailTheTileOnly)
{
  Bytes junk = {1, 2, 3, 4, 5, 6, 7, 8};
  Buffer buffer(1024);
  VL_RASTILEINFO bad_zlib = tile_of(junk, word_of(64, 1), 8);
  VL_RASTILEINFO bad_jpeg = tile_of(junk, word_of(64, 2), 8);
  Bytes tail_length = {255, 0xFF, 0xFF, 0, 0, 9, 9};
  VL_RASTILEINFO bad_tail = tile_of(tail_length, word_of(64, 3), 8);
  Bytes good = {5, 6};
  VL_RASTILEINFO fine = tile_of(good, word_of(64, 0), 2);
  for (VL_RASTILEINFO *tile : {&bad_zlib, &bad_jpeg, &bad_tail, &fine})
    ASSERT_EQ(RB_put_tile(buffer.buffer, tile, 4, 2, 0, 0, 0), 0); // stored as given
  for (int i = 0; i < 3; ++i) {
    const auto [status, out] = take(buffer.buffer, 1);
    EXPECT_EQ(status, -1) << i;
    EXPECT_TRUE(out.empty());
  }
  EXPECT_EQ(take(buffer.buffer, 1).second, good);
}

TEST(TileBuffer, PeerPixelCountCannotOverrunThePixelBlock)
{
  // 20,000 zero pixels deflate to a few dozen bytes; stored as given in a
  // 1024-byte buffer they claim a decoded size far past its capacity.
  Bytes zeros(20000, 0);
  VL_RASTILEINFO large = tile_of(zeros, word_of(64, 1), 20000);
  Buffer deflating(65536);
  ASSERT_EQ(RB_put_tile(deflating.buffer, &large, 200, 100, 0, 0, 1), 0);
  auto [status, deflated] = take(deflating.buffer, 0, 65536);
  ASSERT_EQ(status, 0);
  ASSERT_LT(deflated.size(), 1024u);

  Buffer small(1024);
  VL_RASTILEINFO forged = tile_of(deflated, word_of(64, 1), 20000);
  ASSERT_EQ(RB_put_tile(small.buffer, &forged, 200, 100, 0, 0, 0), 0);
  const auto [taken, out] = take(small.buffer, 1, 1024);
  EXPECT_EQ(taken, -1);
  EXPECT_TRUE(out.empty());
}

TEST(TileBuffer, StatusFlags)
{
  Buffer buffer(64);
  EXPECT_EQ(RB_get_buffer_size(buffer.buffer), 64);
  EXPECT_EQ(RB_is_last(buffer.buffer), 0);
  RB_set_last(buffer.buffer);
  RB_set_error(buffer.buffer, -294);
  EXPECT_EQ(RB_is_last(buffer.buffer), 1);
  EXPECT_EQ(RB_get_error(buffer.buffer), -294);
  RB_reset(buffer.buffer);
  EXPECT_EQ(RB_is_last(buffer.buffer), 0);
  EXPECT_EQ(RB_get_error(buffer.buffer), 0);
  RB_Buffer *none = nullptr;
  EXPECT_EQ(RB_init(&none, 0), -66);
}

} // namespace

} // namespace tile_buffer_test
