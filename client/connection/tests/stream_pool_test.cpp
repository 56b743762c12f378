// Making streams, pooling and deleting them on free, and the pool of row
// and tile buffers they borrow.
#include "stream_steps.h"
#include "test_connection.h"
#include "vlm_request.h"
#include "vlm_stream_api.h"
#include "vlm_stream_ops.h"

#include <gtest/gtest.h>

#include <cstring>

namespace stream_pool_test
{

namespace
{

using fake::Long;
using streamtest::close;
using streamtest::create;
using streamtest::kSizes;
using streamtest::remove;

int pool_entries(const VL_CONNECTION *connection, int32_t state)
{
  int count = 0;
  for (const Pool_Buffer *entry = connection->stream_pool; entry != nullptr; entry = entry->next)
    count += entry->state == state ? 1 : 0;
  return count;
}

int listed_streams(const VL_CONNECTION *connection)
{
  int count = 0;
  for (const VL_STREAM *stream = connection->streams; stream != nullptr; stream = stream->next)
    ++count;
  return count;
}

TEST(StreamPool, FreedStreamsWaitIdleUpToThePoolSizeAndAreReused)
{
  TestConnection c(CH_KIND_SOCKET, {create(11), create(12), close(11, 1, -51), remove(12)});
  c->pool_size = 0;
  VL_STREAM *first = nullptr;
  VL_STREAM *second = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &first), 0);
  ASSERT_EQ(VL_stream_create(c.get(), &second), 0);
  EXPECT_EQ(first->server_stream_id, 11);
  EXPECT_STREQ(first->tag, "Oui");
  EXPECT_EQ(first->state, VL_STREAM_STATE_FRESH);
  EXPECT_EQ(first->operation, VL_STREAM_OP_NONE);
  EXPECT_EQ(std::memcmp(&first->buffer_spec, &kSizes, sizeof kSizes), 0);
  EXPECT_NE(first->row_buffer, nullptr);
  EXPECT_NE(first->tile_buffer, nullptr);
  EXPECT_EQ(c->streams, first);
  EXPECT_EQ(first->next, second);

  // No idle stream yet: the first is closed and kept, the worker's status
  // of the close returned and kept in its last error.
  EXPECT_EQ(VL_stream_free(first), -51);
  EXPECT_STREQ(first->tag, "Non");
  EXPECT_EQ(first->in_use, VL_STREAM_IDLE);
  EXPECT_EQ(first->row_buffer, nullptr);
  int32_t in_progress = 0;
  EXPECT_EQ(VL_stream_in_progress(first, &in_progress), -107);
  EXPECT_EQ(first->last_error.vlm_error, -51);
  EXPECT_EQ(VL_stream_close(first, 1), -107);
  EXPECT_EQ(first->last_error.vlm_error, -107);
  EXPECT_STREQ(first->last_error.err_msg1, "Stream not found");

  // One idle stream is more than the limit: the second goes.
  EXPECT_EQ(VL_stream_free(second), 0);
  EXPECT_EQ(listed_streams(c.get()), 1);

  VL_STREAM *again = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &again), 0);
  EXPECT_EQ(again, first);
  EXPECT_STREQ(again->tag, "Oui");
  EXPECT_EQ(again->server_stream_id, 11);
  EXPECT_NE(again->row_buffer, nullptr);
  EXPECT_NE(again->tile_buffer, nullptr);
  EXPECT_EQ(c.worker->count(CreateStream), 2);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(StreamPool, CreateGivesNoHandleWithoutAStream)
{
  struct Case {
    fake::Step answer;
    VL_ERROR_CODE status;
  };
  const Case cases[] = {
      {fake::request(CreateStream, {}, {Long(0)}), -1},
      {fake::request(CreateStream, {}, {Long(-25)}), -25},
      {fake::request(CreateStream, {}, {Long(5), Long(1)}, fake::End::Close), -10},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.status);
    TestConnection c(CH_KIND_XDR, {test.answer});
    VL_STREAM *stream = reinterpret_cast<VL_STREAM *>(0x1);
    EXPECT_EQ(VL_stream_create(c.get(), &stream), test.status);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(c->streams, nullptr);
    EXPECT_EQ(c->error.vlm_error, test.status);
    EXPECT_TRUE(c.worker->failures().empty());
  }
  TestConnection c(CH_KIND_SOCKET, {});
  EXPECT_EQ(VL_stream_create(c.get(), nullptr), -65);
  EXPECT_EQ(VL_stream_create(nullptr, nullptr), -92);
}

TEST(StreamPool, BuffersAreKeptUpToThePoolLimitWithoutItsSettingsBit)
{
  // Limit 1, settings kept on free: streams are closed without reset.
  TestConnection c(CH_KIND_SOCKET,
                   {create(1), create(2), create(3), close(1, 0), close(2, 0), remove(3)});
  c->pool_size = VLS_POOL_KEEP_SETTINGS | 1;
  VL_STREAM *streams[3] = {};
  for (VL_STREAM *&stream : streams)
    ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  EXPECT_EQ(pool_entries(c.get(), VL_POOL_ROW_IN_USE), 3);
  EXPECT_EQ(pool_entries(c.get(), VL_POOL_TILE_IN_USE), 3);
  for (VL_STREAM *stream : streams)
    EXPECT_EQ(VL_stream_free(stream), 0);
  EXPECT_EQ(pool_entries(c.get(), VL_POOL_ROW_FREE), 1);
  EXPECT_EQ(pool_entries(c.get(), VL_POOL_TILE_FREE), 1);
  EXPECT_EQ(pool_entries(c.get(), VL_POOL_ROW_IN_USE), 0);
  EXPECT_EQ(listed_streams(c.get()), 2);

  // The kept buffers go to the next stream of the same sizes.
  const Pool_Buffer *kept = c->stream_pool;
  VL_STREAM *reused = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &reused), 0);
  EXPECT_EQ(reused, streams[0]);
  EXPECT_TRUE(reused->row_buffer == kept || reused->tile_buffer == kept);
  EXPECT_EQ(pool_entries(c.get(), VL_POOL_ROW_FREE) + pool_entries(c.get(), VL_POOL_TILE_FREE), 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(StreamPool, BuffersOfOtherSizesAreNotShared)
{
  VL_STREAM_SPEC other = kSizes;
  other.max_size += 1;
  TestConnection c(CH_KIND_SOCKET, {create(1), close(1, 1), create(2, other)});
  VL_STREAM *first = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &first), 0);
  ASSERT_EQ(VL_stream_close(first, 1), 0);
  EXPECT_EQ(pool_entries(c.get(), VL_POOL_ROW_FREE), 1);
  VL_STREAM *second = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &second), 0);
  EXPECT_EQ(pool_entries(c.get(), VL_POOL_ROW_FREE), 1);   // another size
  EXPECT_EQ(pool_entries(c.get(), VL_POOL_ROW_IN_USE), 1); // a new row buffer
  EXPECT_EQ(pool_entries(c.get(), VL_POOL_TILE_FREE), 0);  // the tile size matches
  EXPECT_EQ(pool_entries(c.get(), VL_POOL_TILE_IN_USE), 1);

  // The closed stream takes its buffers again, switching types as asked.
  ASSERT_EQ(VLS_stream_ok(first), 0);
  EXPECT_EQ(VLS_stream_get_buffers(first, VLS_BUFFERS_FILL), 0);
  EXPECT_EQ(SB_set_last_buffer(first->row_buffer->buffer.row), 0); // a fill buffer
  EXPECT_EQ(VLS_stream_get_buffers(first, VLS_BUFFERS_READ), 0);
  EXPECT_EQ(SB_set_last_buffer(first->row_buffer->buffer.row), SB_WRONG_TYPE);
  EXPECT_EQ(VLS_stream_get_buffers(first, 3), -66);
  EXPECT_EQ(pool_entries(c.get(), VL_POOL_ROW_FREE), 0); // the first's old one again
  EXPECT_EQ(pool_entries(c.get(), VL_POOL_TILE_IN_USE), 2);
  VLS_stream_return(first, 0, 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(StreamPool, ARowBufferFailureIsNotHiddenByTheTileBuffer)
{
  TestConnection c(CH_KIND_SOCKET, {create(1), close(1, 1)});
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  stream->buffer_spec.min_size = stream->buffer_spec.max_size + 1; // sizes a buffer refuses
  ASSERT_EQ(VLS_stream_ok(stream), 0);
  EXPECT_EQ(VLS_stream_get_buffers(stream, VLS_BUFFERS_FILL), -66);
  EXPECT_EQ(stream->row_buffer, nullptr);
  EXPECT_NE(stream->tile_buffer, nullptr);
  VLS_stream_return(stream, 0, 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(StreamPool, NewSizesRetireIdleStreamsNowAndBusyOnesWhenFreed)
{
  const VL_STREAM_SPEC spec{1000, 2000, 5, 6, 7, 8, 9, 10, 4, 20000};
  std::vector<fake::Value> sent;
  for (int32_t value : {1000, 2000, 5, 6, 7, 8, 9, 10, 4, 20000})
    sent.push_back(Long(value));
  TestConnection c(CH_KIND_XDR,
                   {create(1), create(2), close(1, 1),
                    fake::request(SetStreamSpec, sent, {Long(0)}), remove(1), remove(2)});
  VL_STREAM *idle = nullptr;
  VL_STREAM *busy = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &idle), 0);
  ASSERT_EQ(VL_stream_create(c.get(), &busy), 0);
  ASSERT_EQ(VL_stream_free(idle), 0);
  ASSERT_EQ(VL_connection_set_stream_spec(c.get(), &spec), 0);
  EXPECT_EQ(c->pool_size, 4);
  EXPECT_EQ(c->streams, busy);
  EXPECT_EQ(busy->in_use, VL_STREAM_DELETE_FREE);
  EXPECT_EQ(VL_stream_free(busy), 0); // deleted although the pool has room
  EXPECT_EQ(c->streams, nullptr);
  EXPECT_EQ(VL_connection_set_stream_spec(c.get(), nullptr), -65);
  EXPECT_TRUE(c.worker->failures().empty());
  EXPECT_EQ(c.worker->count(DeleteStream), 2);
}

TEST(StreamPool, OldPeersGetNoPoolOrRasterSizes)
{
  const fake::Options old{.release = 30000, .vlm30 = 1};
  std::vector<fake::Value> sent;
  for (int32_t value : {1000, 2000, 5, 6, 7, 8, 9, 10})
    sent.push_back(Long(value));
  TestConnection c(
      CH_KIND_SOCKET,
      {create(3, kSizes, true), fake::request(CH_command_code_30(SetStreamSpec), sent, {Long(0)})},
      old);
  c->pool_size = 8;
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
  EXPECT_EQ(stream->buffer_spec.raster_buffer_size, 0);
  EXPECT_NE(stream->row_buffer, nullptr);
  EXPECT_EQ(stream->tile_buffer, nullptr); // tiles need a size
  const VL_STREAM_SPEC spec{1000, 2000, 5, 6, 7, 8, 9, 10, 4, 20000};
  EXPECT_EQ(VL_connection_set_stream_spec(c.get(), &spec), 0);
  EXPECT_EQ(c->pool_size, 0);
  EXPECT_EQ(stream->in_use, VL_STREAM_IN_USE);
  VL_STREAM_SPEC read{};
  EXPECT_EQ(VL_connection_get_stream_spec(c.get(), &read), -88);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(StreamPool, GetSpecReadsTenLongsAndNoStatus)
{
  std::vector<fake::Value> answer;
  for (int32_t value = 1; value <= 10; ++value)
    answer.push_back(Long(value * 100));
  TestConnection c(CH_KIND_SOCKET,
                   {fake::request(GetStreamSpec, {}, answer), fake::request(31, {}, {Long(0)}),
                    fake::request(GetStreamSpec, {}, {Long(1)}, fake::End::Close)});
  VL_STREAM_SPEC spec{};
  ASSERT_EQ(VL_connection_get_stream_spec(c.get(), &spec), 0);
  EXPECT_EQ(spec.min_size, 100);
  EXPECT_EQ(spec.stream_pool_size, 900);
  EXPECT_EQ(spec.raster_buffer_size, 1000);
  EXPECT_EQ(road_request(c.get(), 31), 0); // nothing left unread
  EXPECT_EQ(VL_connection_get_stream_spec(c.get(), nullptr), -65);
  EXPECT_EQ(VL_connection_get_stream_spec(c.get(), &spec), -10);
  EXPECT_EQ(spec.min_size, 100); // a short answer leaves the record
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(StreamPool, ConnectionFreeReleasesStreamsAndPoolWithoutRequests)
{
  TestConnection c(CH_KIND_MEMORY, {create(1), create(2), remove(2)});
  VL_STREAM *busy = nullptr;
  VL_STREAM *gone = nullptr;
  ASSERT_EQ(VL_stream_create(c.get(), &busy), 0);
  ASSERT_EQ(VL_stream_create(c.get(), &gone), 0);
  streamtest::give_columns(busy, 2);
  gone->in_use = VL_STREAM_DELETE_FREE;
  ASSERT_EQ(VL_stream_free(gone), 0);
  EXPECT_EQ(pool_entries(c.get(), VL_POOL_ROW_FREE), 1); // kept after its stream went
  c.free(); // only Shutdown follows; the leak check sees the rest
  EXPECT_TRUE(c.worker->wait_until_done());
  EXPECT_TRUE(c.worker->failures().empty());
}

} // namespace

} // namespace stream_pool_test
