// The stream requests against a connection without a database: the stream
// operations are scripted through the table of entry points.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "handler_harness.h"
#include "main/handlers/stream_operations.h"

namespace stream_handlers_test
{

namespace
{

using handler_test::Harness;

struct StreamHarness : Harness {
  StreamHarness()
  {
    conn.max_array_bytes = 1 << 16;
  }
  ~StreamHarness()
  {
    SV_stream_operations = SV_stream_operations_default;
  }
};

using Writer = std::function<void(CHANLSYS *)>;

void write_long(CHANLSYS *c, int32_t v)
{
  ASSERT_EQ(CH_write_long(c, v), 0);
}

// Each request after its stream id, as the client writes it.
const struct {
  int32_t code;
  Writer rest;
} stream_requests[] = {
    {46, [](CHANLSYS *c) { write_long(c, 1); }},
    {50, [](CHANLSYS *) {}},
    {51, [](CHANLSYS *c) { ASSERT_EQ(CH_write_short(c, 2), 0); }},
    {52, [](CHANLSYS *) {}},
    {54, [](CHANLSYS *) {}},
    {58, [](CHANLSYS *c) { write_long(c, 3), write_long(c, 1); }},
    {60, [](CHANLSYS *) {}},
    {62, [](CHANLSYS *) {}},
    {63, [](CHANLSYS *) {}},
    {66,
     [](CHANLSYS *c) {
       ASSERT_EQ(CH_write_string(c, "PARCELS"), 0);
       write_long(c, 9);
     }},
    {67, [](CHANLSYS *c) { write_long(c, 1); }},
    {68, [](CHANLSYS *) {}},
    {119, [](CHANLSYS *c) { write_long(c, 1), write_long(c, 2), write_long(c, 3); }},
    {121,
     [](CHANLSYS *c) {
       const int32_t ids[] = {4, 5};
       ASSERT_EQ(CH_write_string(c, "PARCELS"), 0);
       write_long(c, 2);
       ASSERT_EQ(CH_write_fid_array(c, ids, 2), 0);
     }},
    {122,
     [](CHANLSYS *c) {
       ASSERT_EQ(CH_write_string(c, "PARCELS"), 0);
       ASSERT_EQ(CH_write_dynamic_string(c, "ID > 3"), 0);
     }},
    {164, [](CHANLSYS *c) { write_long(c, 1); }},
    {234,
     [](CHANLSYS *c) {
       ASSERT_EQ(CH_write_string(c, "PARCELS"), 0);
       ASSERT_EQ(CH_write_dynamic_string(c, nullptr), 0);
     }},
    {235, [](CHANLSYS *) {}},
    {245, [](CHANLSYS *c) { write_long(c, 0); }},
};

TEST(StreamRequests, AnUnknownStreamIsAnsweredMinus107OnceTheRequestIsRead)
{
  for (const auto &r : stream_requests) {
    StreamHarness h;
    h.conn.max_blob_size = 4096;
    write_long(h.client, 12);
    r.rest(h.client);
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(r.code), -107) << r.code;
    EXPECT_EQ(h.read_long(), -107) << r.code;
    EXPECT_EQ(h.waiting(), 0) << r.code;
    h.expect_next_command(43);
  }
}

// SetInvalidShapeMode hands the mode to the stream's operation and answers
// its status.
TEST(StreamRequests, TheInvalidShapeModeReachesItsStream)
{
  static int32_t handed = -1;
  for (const int32_t mode : {1, 0}) {
    StreamHarness h;
    SV_stream_operations.set_invalidshape_mode = [](Server_Stream *stream, int32_t given) {
      handed = given;
      return stream->stream_id == 12 ? VL_ERROR_CODE{0} : VL_ERROR_CODE{-107};
    };
    Server_Stream stream{};
    stream.stream_id = 12;
    stream.connection = &h.conn;
    h.conn.streams = &stream;
    write_long(h.client, 12);
    write_long(h.client, mode);
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(245), 0);
    EXPECT_EQ(h.read_long(), 0);
    EXPECT_EQ(handed, mode);
    h.expect_next_command(43);
  }
}

// A stream not set up for a write refuses its executions with -128 before
// reading a row; the write mode is taken as it comes; the flush answers
// the stream's stored error once, alone.
TEST(StreamRequests, WritesOnAStreamSetUpForNoneAreRefusedWithoutReadingARow)
{
  const struct {
    int32_t code;
    int32_t buffered;
    VL_ERROR_CODE stored;
    VL_ERROR_CODE answer;
  } cases[] = {{60, 0, 0, -128}, {62, 0, 0, -128}, {63, 0, 0, -128},
               {67, 0, 0, 0},    {68, 1, 0, 0},    {68, 1, -51, -51},
               {60, 1, 0, -128}, {63, 1, 0, -128}, {235, 0, 0, -128}};
  for (const auto &c : cases) {
    StreamHarness h;
    Server_Stream stream{};
    stream.stream_id = 12;
    stream.connection = &h.conn;
    stream.buffered = c.buffered;
    stream.error.vlm_error = c.stored;
    h.conn.streams = &stream;
    write_long(h.client, 12);
    for (const auto &r : stream_requests)
      if (r.code == c.code)
        r.rest(h.client);
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    h.run(c.code);
    EXPECT_EQ(h.read_long(), c.answer) << c.code << " " << c.buffered;
    EXPECT_EQ(h.waiting(), 0) << c.code;
    h.expect_next_command(43);
  }
}

// The ids of a delete fill at most a blob: 4 ids of 16 bytes are taken and
// reach the operation, a fifth is read and dropped with -12.
TEST(StreamRequests, IdsUpToTheArrayBoundAreTakenAndOneMoreIsDropped)
{
  const struct {
    int32_t count;
    VL_ERROR_CODE status;
  } cases[] = {{4, 4}, {5, -12}};
  for (const auto &c : cases) {
    StreamHarness h;
    h.conn.max_array_bytes = 16;
    h.conn.max_blob_size = 4096;
    SV_stream_operations.delete_from_table_by_ids = [](Server_Stream *, const char *,
                                                       const int32_t *, int32_t count) {
      return VL_ERROR_CODE{count};
    };
    Server_Stream stream{};
    stream.stream_id = 12;
    stream.connection = &h.conn;
    h.conn.streams = &stream;
    const std::vector<int32_t> ids(static_cast<size_t>(c.count), 7);
    write_long(h.client, 12);
    ASSERT_EQ(CH_write_string(h.client, "PARCELS"), 0);
    write_long(h.client, c.count);
    ASSERT_EQ(CH_write_fid_array(h.client, ids.data(), c.count), 0);
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(121), c.status) << c.count;
    EXPECT_EQ(h.read_long(), c.status) << c.count;
    h.expect_next_command(43);
  }
}

TEST(StreamRequests, ReadOnlyRefusesGatedWritesButRowLockingPrefersTheUnknownStream)
{
  const struct {
    int32_t code;
    int32_t stream_id;
    VL_ERROR_CODE answer;
  } cases[] = {{66, 12, -302}, {66, 99, -302}, {164, 12, -302}, {164, 99, -107}};
  for (const auto &c : cases) {
    StreamHarness h;
    h.conn.read_only = 1;
    h.conn.read_only_status = -302;
    Server_Stream stream{};
    stream.stream_id = 12;
    h.conn.streams = &stream;
    write_long(h.client, c.stream_id);
    for (const auto &r : stream_requests)
      if (r.code == c.code)
        r.rest(h.client);
    EXPECT_EQ(h.run(c.code), c.answer) << c.code;
    EXPECT_EQ(h.read_long(), c.answer);
    EXPECT_EQ(h.waiting(), 0);
  }
}

int32_t buffered_calls = 0;

TEST(StreamRequests, ABufferedStreamsExecutionWritesItsOwnReply)
{
  for (int32_t code : {60, 63}) {
    StreamHarness h;
    buffered_calls = 0;
    const auto buffered = [](CHANLSYS *channel, Server_Stream *, int32_t) {
      ++buffered_calls;
      return CH_write_long(channel, 77);
    };
    SV_stream_operations.execute_buffered_insert_table = buffered;
    SV_stream_operations.execute_buffered_update_row = buffered;
    Server_Stream stream{};
    stream.stream_id = 12;
    stream.buffered = 1;
    h.conn.streams = &stream;
    write_long(h.client, 12);
    h.run(code);
    EXPECT_EQ(buffered_calls, 1);
    EXPECT_EQ(h.read_long(), 77);
    EXPECT_EQ(h.waiting(), 0);
  }
}

TEST(StreamRequests, UpdateSdoDimTableIsUnsupportedAfterItsTwoArguments)
{
  StreamHarness h;
  write_long(h.client, 99);
  ASSERT_EQ(CH_write_dynamic_string(h.client, "PARCELS"), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(166), -210);
  EXPECT_EQ(h.read_long(), -210);
  h.expect_next_command(43);
}

TEST(StreamRequests, SsaExecuteRunsByThePluginModeAndRefusesAStreamWithoutOne)
{
  const auto written = [](CHANLSYS *channel, Server_Stream *) {
    return CH_write_long(channel, 77);
  };
  const auto buffered = [](CHANLSYS *channel, Server_Stream *, int32_t) {
    return CH_write_long(channel, 78);
  };
  const auto plain = [](CHANLSYS *, Server_Stream *) { return VL_ERROR_CODE{5}; };
  const struct {
    int32_t stream_id;
    int16_t mode;
    int32_t buffered;
    int32_t answer;
  } cases[] = {
      {99, SV_SSA_MODE_WRITE, 0, -107}, {12, SV_SSA_MODE_NONE, 0, -128},
      {12, SV_SSA_MODE_NONE, 1, -128},  {12, SV_SSA_MODE_FETCH, 0, 77},
      {12, SV_SSA_MODE_WRITE, 1, 78},   {12, SV_SSA_MODE_WRITE, 0, 5},
  };
  for (const auto &c : cases) {
    StreamHarness h;
    SV_stream_operations.execute_stream = written;
    SV_stream_operations.execute_buffered_insert_ssa = buffered;
    SV_stream_operations.execute_insert_ssa = plain;
    Server_Stream stream{};
    stream.stream_id = 12;
    stream.ssa_mode = c.mode;
    stream.buffered = c.buffered;
    stream.error.vlm_error = -1;
    h.conn.streams = &stream;
    write_long(h.client, c.stream_id);
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    h.run(128);
    EXPECT_EQ(h.read_long(), c.answer) << c.mode << " " << c.buffered;
    h.expect_next_command(43);
    if (c.stream_id == 12) {
      EXPECT_EQ(stream.error.vlm_error, 0);
    }
  }
}

// A write-mode stream whose plug-in holds no row refuses the row, direct or
// buffered, before reading any.
TEST(StreamRequests, SsaExecuteWithoutAPluginsRowIsRefusedBeforeReadingOne)
{
  for (int32_t buffered : {0, 1}) {
    StreamHarness h;
    Server_Stream stream{};
    stream.stream_id = 12;
    stream.ssa_mode = SV_SSA_MODE_WRITE;
    stream.buffered = buffered;
    h.conn.streams = &stream;
    write_long(h.client, 12);
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    h.run(128);
    EXPECT_EQ(h.read_long(), -128);
    EXPECT_EQ(h.waiting(), 0);
    h.expect_next_command(43);
  }
}

TEST(StreamRequests, CreateStreamAnswersTheIdAndSizesWithoutStatusAndTheSpecLikewise)
{
  StreamHarness h;
  h.conn.stream_spec = VL_STREAM_SPEC{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  static Server_Stream made{};
  made.stream_id = 7;
  SV_stream_operations.stream_create = [](Server_Connection *, Server_Stream **out, int32_t) {
    *out = &made;
    return VL_ERROR_CODE{0};
  };
  EXPECT_EQ(h.run(44), 7);
  for (int32_t expected : {7, 1, 2, 3, 10})
    EXPECT_EQ(h.read_long(), expected);
  EXPECT_EQ(h.waiting(), 0);

  SV_stream_operations.stream_create = [](Server_Connection *, Server_Stream **out, int32_t) {
    *out = nullptr;
    return VL_ERROR_CODE{-12};
  };
  EXPECT_EQ(h.run(44), -12);
  EXPECT_EQ(h.read_long(), -12);
  EXPECT_EQ(h.waiting(), 0);
  SV_stream_operations = SV_stream_operations_default;

  h.run(48);
  for (int32_t expected = 1; expected <= 10; ++expected)
    EXPECT_EQ(h.read_long(), expected);
  EXPECT_EQ(h.waiting(), 0);
}

} // namespace

} // namespace stream_handlers_test
