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
#include "main/handlers/request_blocks.h"
#include "vlm_xdr_values.h"

namespace request_pieces_test
{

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
  // XDR peers of a later release send an array in records of at most
  // XDR_MAX_FID_ARRAY ids, earlier ones in one record.
  const struct {
    CH_KIND kind;
    int32_t release;
    int32_t count;
  } cases[] = {
      {CH_KIND_SOCKET, 0, 3},
      {CH_KIND_SOCKET, 0, XDR_MAX_FID_ARRAY + 5},
      {CH_KIND_XDR, 0, 3},
      {CH_KIND_XDR, 91003, XDR_MAX_FID_ARRAY + 5},
  };
  for (const auto &c : cases) {
    Harness h(c.kind);
    CH_set_release(h.client, c.release);
    CH_set_release(h.conn.channel, c.release);
    const std::vector<int32_t> ids(static_cast<size_t>(c.count), 7);
    ASSERT_EQ(CH_write_fid_array(h.client, ids.data(), c.count), 0);
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    ASSERT_EQ(CH_flush(h.client), 0);
    sv::Request request(&h.conn);
    request.drop_ids(c.count);
    EXPECT_EQ(request.status(), -12) << c.kind << " " << c.count;
    h.expect_next_command(43);
  }
}

TEST(RequestPieces, IdArraysGrowAcrossPiecesAndArriveWhole)
{
  const struct {
    CH_KIND kind;
    int32_t release;
    int32_t count;
  } cases[] = {
      {CH_KIND_SOCKET, 0, 3},
      {CH_KIND_SOCKET, 0, XDR_MAX_FID_ARRAY + 5},
      {CH_KIND_XDR, 0, XDR_MAX_FID_ARRAY},
      {CH_KIND_XDR, 91003, XDR_MAX_FID_ARRAY + 5},
  };
  for (const auto &c : cases) {
    Harness h(c.kind);
    CH_set_release(h.client, c.release);
    CH_set_release(h.conn.channel, c.release);
    std::vector<int32_t> sent(static_cast<size_t>(c.count));
    for (size_t i = 0; i < sent.size(); ++i)
      sent[i] = static_cast<int32_t>(i * 3 + 1);
    ASSERT_EQ(CH_write_fid_array(h.client, sent.data(), c.count), 0);
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    ASSERT_EQ(CH_flush(h.client), 0);
    sv::Request request(&h.conn);
    std::vector<int32_t> ids;
    request.id_array(ids, c.count);
    EXPECT_TRUE(request.ok()) << c.kind << " " << c.count;
    EXPECT_EQ(ids, sent) << c.kind << " " << c.count;
    h.expect_next_command(43);
  }
}

TEST(RequestPieces, BlocksArriveWholeWhateverTheirGrowth)
{
  for (CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR}) {
    for (int32_t length : {1, 65536, 150001}) {
      Harness h(kind);
      std::vector<uint8_t> sent(static_cast<size_t>(length));
      for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<uint8_t>(i * 7 + i / 251);
      ASSERT_EQ(CH_write_block(h.client, sent.data(), length), 0);
      ASSERT_EQ(CH_write_command(h.client, 43), 0);
      ASSERT_EQ(CH_flush(h.client), 0);
      sv::Request request(&h.conn);
      sv::RequestBlock block;
      sv::read_block(&h.conn, request, block, length);
      EXPECT_TRUE(request.ok()) << kind << " " << length;
      ASSERT_EQ(block.length, length) << kind;
      EXPECT_EQ(std::vector<uint8_t>(block.bytes.get(), block.bytes.get() + length), sent);
      h.expect_next_command(43);
    }
  }
}

TEST(RequestPieces, DroppedBlocksKeepTheChannelInStep)
{
  for (CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR}) {
    Harness h(kind);
    h.conn.max_blob_size = 16;
    const std::vector<uint8_t> bytes(10000, 7);
    ASSERT_EQ(CH_write_block(h.client, bytes.data(), 10000), 0);
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    ASSERT_EQ(CH_flush(h.client), 0);
    sv::Request request(&h.conn);
    sv::RequestBlock block;
    sv::read_block(&h.conn, request, block, 10000);
    EXPECT_EQ(request.status(), -12) << kind;
    h.expect_next_command(43);
  }
}

} // namespace

} // namespace request_pieces_test
