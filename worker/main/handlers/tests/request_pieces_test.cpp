// The common pieces of a handler on the request shapes of the stream
// requests that will use them (their handlers come with the stream group):
// a whole request read before its refusal, the order of the refusals, and
// the drain of ids whose array cannot be held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handler_harness.h"
#include "main/handlers/reply.h"
#include "main/handlers/request.h"

namespace
{

using handler_test::Harness;

// The shape of 59 InsertTable: stream id, table, short count, the names;
// read-only gate first, then the stream.
int insert_table_shape(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0;
  sv::DynamicText table = sv::no_text();
  int16_t count = 0;
  request.long_value(stream_id).dynamic_string(table, true).short_value(count);
  std::vector<sv::DynamicText> names;
  for (int16_t i = 0; i < count && request.ok(); ++i) {
    names.push_back(sv::no_text());
    request.dynamic_string(names.back());
  }
  request.read_only_gate();
  request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  return sv::answer(conn, 0);
}

// The shape of 46 CloseStream: stream id and reset flag.
int close_stream_shape(Server_Connection *conn)
{
  sv::Request request(conn);
  int32_t stream_id = 0, reset = 0;
  request.long_value(stream_id).long_value(reset);
  request.stream(stream_id);
  if (!request.ok())
    return request.answer_refusal();
  return sv::answer(conn, 0);
}

void write_insert_request(CHANLSYS *client, int32_t stream_id)
{
  ASSERT_EQ(CH_write_long(client, stream_id), 0);
  ASSERT_EQ(CH_write_dynamic_string(client, "parcels"), 0);
  ASSERT_EQ(CH_write_short(client, 2), 0);
  ASSERT_EQ(CH_write_dynamic_string(client, "name"), 0);
  ASSERT_EQ(CH_write_dynamic_string(client, "shape"), 0);
}

TEST(RequestPieces, ReadOnlyWriteIsReadWholeAndRefusedBeforeItsUnknownStream)
{
  Harness h;
  h.conn.read_only = 1;
  h.conn.read_only_status = -302;
  write_insert_request(h.client, 9);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  ASSERT_EQ(CH_flush(h.client), 0);
  EXPECT_EQ(insert_table_shape(&h.conn), -302);
  CH_flush(h.conn.channel);
  EXPECT_EQ(h.read_long(), -302);
  EXPECT_EQ(h.waiting(), 0);
  h.expect_next_command(43);
}

TEST(RequestPieces, UnknownStreamIsAnsweredOnceItsRequestIsRead)
{
  Harness h;
  Server_Stream stream{};
  stream.stream_id = 3;
  h.conn.streams = &stream;
  for (int32_t id : {4, 3}) {
    ASSERT_EQ(CH_write_long(h.client, id), 0);
    ASSERT_EQ(CH_write_long(h.client, 1), 0);
  }
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  ASSERT_EQ(CH_flush(h.client), 0);
  EXPECT_EQ(close_stream_shape(&h.conn), -107);
  EXPECT_EQ(close_stream_shape(&h.conn), 0);
  CH_flush(h.conn.channel);
  EXPECT_EQ(h.read_long(), -107);
  EXPECT_EQ(h.read_long(), 0);
  h.expect_next_command(43);
}

TEST(RequestPieces, DroppedIdsKeepTheChannelInStep)
{
  Harness h;
  const int32_t ids[] = {5, 6, 7};
  ASSERT_EQ(CH_write_fid_array(h.client, ids, 3), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  ASSERT_EQ(CH_flush(h.client), 0);
  sv::Request request(&h.conn);
  request.drop_ids(3);
  EXPECT_EQ(request.status(), -12);
  h.expect_next_command(43);
}

} // namespace
