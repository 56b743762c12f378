// The connection's pool of row and tile buffers.
#include <gtest/gtest.h>

#include "main/server_connection.h"
#include "streams/stream_pool.h"
#include "streams/stream_requests.h"

namespace
{

struct PoolConnection {
  Server_Connection conn{};
  PoolConnection(int32_t pool_size)
  {
    conn.stream_spec = {1024, 4096, 10, 100, 0, 0, 0, 0, pool_size, 8192};
    conn.stream_spec_limits = conn.stream_spec;
  }
  ~PoolConnection()
  {
    stream_pool_destroy(&conn);
  }
  int32_t records() const
  {
    int32_t count = 0;
    for (const SV_POOL_RECORD *at = conn.buffer_pool; at; at = at->next)
      ++count;
    return count;
  }
};

TEST(StreamPool, ABufferIsReusedOnlyWhenItsSizesMatchExactly)
{
  PoolConnection c(2);
  SV_POOL_RECORD *first = nullptr;
  ASSERT_EQ(stream_pool_buffer_get(&c.conn, SV_POOL_FILL_ROWS, &c.conn.stream_spec, &first), 0);
  SV_POOL_RECORD *kept = first;
  stream_pool_buffer_put(&c.conn, &first);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(kept->state, SV_POOL_IDLE_ROWS);

  // The same sizes, read direction: the idle buffer, switched.
  SV_POOL_RECORD *again = nullptr;
  ASSERT_EQ(stream_pool_buffer_get(&c.conn, SV_POOL_READ_ROWS, &c.conn.stream_spec, &again), 0);
  EXPECT_EQ(again, kept);
  EXPECT_EQ(again->state, SV_POOL_USED_ROWS);
  stream_pool_buffer_put(&c.conn, &again);

  // A new maximum: a new buffer; the old one stays idle.
  VL_STREAM_SPEC larger = c.conn.stream_spec;
  larger.max_size = 8192;
  ASSERT_EQ(set_stream_spec(&c.conn, &larger), 0);
  SV_POOL_RECORD *other = nullptr;
  ASSERT_EQ(stream_pool_buffer_get(&c.conn, SV_POOL_FILL_ROWS, &c.conn.stream_spec, &other), 0);
  EXPECT_NE(other, kept);
  EXPECT_EQ(c.records(), 2);

  // Tiles by capacity.
  SV_POOL_RECORD *tiles = nullptr;
  ASSERT_EQ(stream_pool_buffer_get(&c.conn, SV_POOL_TILES, &c.conn.stream_spec, &tiles), 0);
  EXPECT_EQ(RB_get_buffer_size(tiles->tiles), 8192);
  stream_pool_buffer_put(&c.conn, &tiles);
  stream_pool_buffer_put(&c.conn, &other);
  EXPECT_EQ(c.records(), 3);
}

TEST(StreamPool, IdleBuffersBeyondThePoolSizeAreFreed)
{
  PoolConnection c(1);
  SV_POOL_RECORD *a = nullptr, *b = nullptr;
  ASSERT_EQ(stream_pool_buffer_get(&c.conn, SV_POOL_FILL_ROWS, &c.conn.stream_spec, &a), 0);
  ASSERT_EQ(stream_pool_buffer_get(&c.conn, SV_POOL_FILL_ROWS, &c.conn.stream_spec, &b), 0);
  EXPECT_EQ(c.records(), 2);
  stream_pool_buffer_put(&c.conn, &a);
  stream_pool_buffer_put(&c.conn, &b);
  EXPECT_EQ(c.records(), 1);

  // Settings of zeros makes the pool size 0: everything given back goes.
  const VL_STREAM_SPEC zeros{};
  ASSERT_EQ(set_stream_spec(&c.conn, &zeros), 0);
  SV_POOL_RECORD *tiles = nullptr;
  ASSERT_EQ(stream_pool_buffer_get(&c.conn, SV_POOL_TILES, &c.conn.stream_spec, &tiles), 0);
  stream_pool_buffer_put(&c.conn, &tiles);
  EXPECT_EQ(tiles, nullptr);
  EXPECT_EQ(c.records(), 1);
}

TEST(StreamPool, AFailedBufferAddsNoRecord)
{
  PoolConnection c(1);
  VL_STREAM_SPEC bad = c.conn.stream_spec;
  bad.raster_buffer_size = 0;
  SV_POOL_RECORD *tiles = nullptr;
  EXPECT_EQ(stream_pool_buffer_get(&c.conn, SV_POOL_TILES, &bad, &tiles), -66);
  EXPECT_EQ(tiles, nullptr);
  EXPECT_EQ(c.records(), 0);
}

} // namespace
