// Tile buffers on a channel: wire bytes, round trips over every carrying
// kind and received counts and lengths the buffer cannot hold.
#include "vlm_channel.h"
#include "vlm_channel_values.h"
#include "vlm_tile_buffer.h"

#include "channel/tests/channel_pair.h"
#include "transport/tests/socket_pair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tile_buffer_wire_test
{

namespace
{

using Bytes = std::vector<unsigned char>;

constexpr uint32_t kEightBitZlib = (64u << 16) | (1u << 10);
constexpr uint32_t kEightBitPlain = 64u << 16;

struct Buffer {
  RB_Buffer *b = nullptr;
  explicit Buffer(int32_t capacity) { EXPECT_EQ(RB_init(&b, capacity), 0); }
  ~Buffer() { RB_free(&b); }
};

VL_RASTILEINFO tile_of(Bytes &data, uint32_t word, int32_t band, int32_t row)
{
  VL_RASTILEINFO tile{};
  tile.rasterband_id = band;
  tile.band_types = word;
  tile.row = row;
  tile.column = 2 * row;
  tile.level = 1;
  tile.pixel_data = data.data();
  tile.data_length = static_cast<int32_t>(data.size());
  tile.num_pixels = tile.data_length;
  return tile;
}

TEST(TileBufferWire, NativeBytesOfOneTile)
{
  Bytes data = {0xAB, 0xCD};
  Buffer buffer(256);
  VL_RASTILEINFO tile = tile_of(data, kEightBitPlain, 4, 3);
  ASSERT_EQ(RB_put_tile(buffer.b, &tile, 2, 1, 0, 0, 0), 0);
  RB_set_last(buffer.b);
  SocketPair pair;
  CHANLSYS *channel = CH_create(CH_KIND_SOCKET, 0, &pair.near, nullptr);
  ASSERT_EQ(RB_send_buffer(buffer.b, channel), 0);
  CH_destroy(channel);
  const std::string expected("\0\0\0\0"
                             "\1\0\0\0"
                             "\1\0\0\0"
                             "\2\0\0\0"
                             "\4\0\0\0"
                             "\0\0\x40\0"
                             "\2\0\0\0"
                             "\3\0\0\0"
                             "\6\0\0\0"
                             "\1\0\0\0"
                             "\xab\xcd",
                             42);
  EXPECT_EQ(pair.receive_at_far(42), expected);
  EXPECT_EQ(pair.at_far(), 0);
}

class TileBufferKinds : public testing::TestWithParam<CH_KIND>
{
};

// Stored forms travel unchanged: the reader decodes what the loader encoded.
TEST_P(TileBufferKinds, TilesCrossTheChannel)
{
  Bytes smooth(300, 7);
  Bytes raw = {1, 2, 3, 4, 5};
  Bytes none;
  ChannelPair pair(GetParam());
  pair.round_trip(
      [&](CHANLSYS *channel) {
        Buffer buffer(1024);
        VL_RASTILEINFO tiles[] = {tile_of(smooth, kEightBitZlib, 1, 0),
                                  tile_of(raw, kEightBitPlain, 2, 1),
                                  tile_of(none, kEightBitPlain, 3, 2)};
        for (VL_RASTILEINFO &tile : tiles)
          if (RB_put_tile(buffer.b, &tile, 10, 30, 0, 0, 1) != 0)
            return -1;
        RB_set_last(buffer.b);
        RB_set_error(buffer.b, -294);
        return RB_send_buffer(buffer.b, channel);
      },
      [&](CHANLSYS *channel) {
        Buffer buffer(1024);
        ASSERT_EQ(RB_receive_buffer(buffer.b, channel), 0);
        EXPECT_EQ(RB_get_error(buffer.b), -294);
        EXPECT_EQ(RB_is_last(buffer.b), 1);
        ASSERT_EQ(RB_get_num_tiles(buffer.b), 3);
        const Bytes *expected[] = {&smooth, &raw, &none};
        for (int t = 0; t < 3; ++t) {
          SCOPED_TRACE(t);
          Bytes out(400, 0);
          VL_RASTILEINFO tile{};
          tile.pixel_data = out.data();
          ASSERT_EQ(RB_get_tile(buffer.b, &tile, 1), 0);
          out.resize(static_cast<size_t>(tile.data_length));
          EXPECT_EQ(out, *expected[t]);
          EXPECT_EQ(tile.rasterband_id, t + 1);
          EXPECT_EQ(tile.row, t);
          EXPECT_EQ(tile.column, 2 * t);
          EXPECT_EQ(tile.level, 1);
        }
        Bytes out(4);
        VL_RASTILEINFO tile{};
        tile.pixel_data = out.data();
        EXPECT_EQ(RB_get_tile(buffer.b, &tile, 1), RB_BUFFER_EMPTY);
      });
}

INSTANTIATE_TEST_SUITE_P(Kinds, TileBufferKinds, testing::ValuesIn(kCarryingKinds),
                         [](const auto &info) { return std::string(kind_name(info.param)); });

// A tile count or a stored length that the receiving block cannot hold is
// refused before the bytes are read.
TEST(TileBufferWire, CountsAndLengthsBeyondTheBlockAreRefused)
{
  struct Case {
    const char *name;
    int32_t count;
    int32_t stored;
  };
  const Case cases[] = {
      {"negative count", -1, 0},
      {"count beyond the block", 4, 0},
      {"negative length", 1, -5},
      {"length beyond the block", 1, 100},
  };
  for (CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(kind_name(kind)) + ": " + c.name);
      ChannelPair pair(kind);
      pair.round_trip(
          [&](CHANLSYS *channel) {
            int rc = CH_write_long(channel, 0) || CH_write_long(channel, 1) ||
                     CH_write_long(channel, c.count);
            for (int i = 0; rc == 0 && i < std::max(c.count, 0) && i < 1; ++i) {
              rc = CH_write_long(channel, c.stored);
              for (int w = 1; rc == 0 && w < 7; ++w)
                rc = CH_write_long(channel, 1);
            }
            return rc;
          },
          [&](CHANLSYS *channel) {
            Buffer buffer(28 * 2 + 40);
            EXPECT_EQ(RB_receive_buffer(buffer.b, channel), -10);
          });
    }
  }
}

} // namespace

} // namespace tile_buffer_wire_test
