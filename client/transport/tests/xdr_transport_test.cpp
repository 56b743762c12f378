#include "vlm_xdr_transport.h"

#include "socket_pair.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace xdr_transport_test
{

namespace
{

struct StreamDeleter {
  void operator()(XDR *xdrs) const
  {
    XDR_destroy(xdrs, 0);
  }
};
using Stream = std::unique_ptr<XDR, StreamDeleter>;

// One value as the value operations write it: turn, encode.
bool write_int(XDR *xdrs, int32_t value)
{
  return XDR_prepare_write(xdrs) == 0 && xdr_int32_t(xdrs, &value);
}

// One value as the value operations read it: turn, decode, skip the rest.
bool read_int(XDR *xdrs, int32_t *value)
{
  return XDR_prepare_read(xdrs) == 0 && xdr_int32_t(xdrs, value) && XDR_skip_record(xdrs) == 0;
}

std::string bytes(std::initializer_list<int> values)
{
  std::string out;
  for (int v : values)
    out.push_back(static_cast<char>(v));
  return out;
}

TEST(XdrTransport, EachWriteIsARecordSentWhenTheStreamTurnsToRead)
{
  SocketPair pair;
  Stream xdrs{XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE)};
  ASSERT_NE(xdrs, nullptr);
  ASSERT_TRUE(write_int(xdrs.get(), 7));
  ASSERT_TRUE(write_int(xdrs.get(), -2));
  EXPECT_EQ(pair.at_far(), 0); // batched until the turn

  pair.send_from_far(bytes({0x80, 0, 0, 4, 0, 0, 0, 9}));
  int32_t reply = 0;
  ASSERT_TRUE(read_int(xdrs.get(), &reply));
  EXPECT_EQ(reply, 9);
  // Two records, each one fragment with the last-fragment bit.
  EXPECT_EQ(pair.receive_at_far(16),
            bytes({0x80, 0, 0, 4, 0, 0, 0, 7, 0x80, 0, 0, 4, 0xff, 0xff, 0xff, 0xfe}));
}

TEST(XdrTransport, AReadSkipsTheRestOfItsRecordAndJoinsFragments)
{
  SocketPair pair;
  Stream xdrs{XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE)};
  // A record of two items, then a record in two fragments.
  pair.send_from_far(bytes({0x80, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0, 2}));
  pair.send_from_far(bytes({0, 0, 0, 2, 0, 0, 0x80, 0, 0, 2, 0, 3}));
  int32_t value = 0;
  ASSERT_TRUE(read_int(xdrs.get(), &value));
  EXPECT_EQ(value, 1);
  ASSERT_TRUE(read_int(xdrs.get(), &value));
  EXPECT_EQ(value, 3);
}

TEST(XdrTransport, FlushSendsOnlyWhatIsBeingWritten)
{
  SocketPair pair;
  Stream xdrs{XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE)};
  EXPECT_EQ(XDR_flush(xdrs.get()), 0); // decoding: nothing to send
  EXPECT_EQ(pair.at_far(), 0);
  ASSERT_TRUE(write_int(xdrs.get(), 5));
  EXPECT_EQ(XDR_flush(xdrs.get()), 0);
  EXPECT_EQ(pair.receive_at_far(8), bytes({0x80, 0, 0, 4, 0, 0, 0, 5}));
  EXPECT_EQ(xdrs->x_op, XDR_DECODE);
}

TEST(XdrTransport, DestroyWithoutFlushDropsTheRecord)
{
  for (int flush : {0, 1}) {
    SocketPair pair;
    XDR *xdrs = XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
    ASSERT_TRUE(write_int(xdrs, 5));
    XDR_destroy(xdrs, flush);
    EXPECT_EQ(pair.at_far(), flush == 0 ? 0 : 8);
  }
}

TEST(XdrTransport, APeerThatClosesFailsTheRead)
{
  SocketPair pair;
  Stream xdrs{XDR_create(&pair.near, XDR_LISTENER_SEND_SIZE, XDR_LISTENER_RECEIVE_SIZE)};
  pair.close_far();
  int32_t value = 0;
  EXPECT_FALSE(read_int(xdrs.get(), &value));
  char buffer[4];
  EXPECT_EQ(XDR_socket_read(&pair.near, buffer, 4), -1);
  EXPECT_EQ(XDR_socket_write(&pair.near, buffer, 4), -1); // no SIGPIPE either
  EXPECT_EQ(XDR_socket_write(&pair.near, buffer, 0), 0);
}

TEST(XdrTransport, DataWaitingLooksAtTheSocketOnly)
{
  SocketPair pair;
  Stream xdrs{XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE)};
  EXPECT_EQ(XDR_data_waiting(xdrs.get()), 0);
  pair.send_from_far(bytes({0x80, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0, 2}));
  EXPECT_GT(XDR_data_waiting(xdrs.get()), 0);
  int32_t value = 0;
  ASSERT_TRUE(XDR_prepare_read(xdrs.get()) == 0 && xdr_int32_t(xdrs.get(), &value));
  EXPECT_EQ(XDR_data_waiting(xdrs.get()), 0); // the second item is buffered, not waiting
}

TEST(XdrTransport, LargeObjectSegmentsStayInOneRecord)
{
  SocketPair pair;
  Stream xdrs{XDR_create(&pair.near, XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE)};
  ASSERT_TRUE(write_int(xdrs.get(), 1));
  ASSERT_TRUE(write_int(xdrs.get(), 2)); // the first segment ends the previous record
  XDR_set_in_blob(xdrs.get(), 1);
  ASSERT_TRUE(write_int(xdrs.get(), 3));
  ASSERT_TRUE(write_int(xdrs.get(), 4));
  XDR_set_in_blob(xdrs.get(), 0);
  ASSERT_EQ(XDR_flush(xdrs.get()), 0);
  EXPECT_EQ(pair.receive_at_far(24),
            bytes({0x80, 0, 0, 4, 0, 0, 0, 1, 0x80, 0, 0, 12, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4}));
}

} // namespace

} // namespace xdr_transport_test
