#include "vlm_socket_transport.h"

#include "socket_pair.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/resource.h>

namespace socket_transport_test
{

namespace
{

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

struct TransportDeleter {
  void operator()(SO_IO *io) const
  {
    SO_destroy(io);
  }
};
using Transport = std::unique_ptr<SO_IO, TransportDeleter>;

Transport make_transport(int fd, int send_size = SO_SEND_SIZE, int receive_size = SO_RECEIVE_SIZE)
{
  return Transport(SO_create(&fd, send_size, receive_size, nullptr));
}

int write_string(SO_IO *io, const std::string &bytes)
{
  return SO_writen(io, bytes.data(), static_cast<int>(bytes.size()));
}

std::string read_string(SO_IO *io, int count, int *result = nullptr)
{
  std::string bytes(static_cast<size_t>(count), '\0');
  int got = SO_readn(io, bytes.data(), count);
  if (result != nullptr)
    *result = got;
  return bytes;
}

TEST(SocketTransport, WritesGatherUntilTheAreaFills)
{
  struct Case {
    int pending_before;
    int write;
    int sent;         // bytes at the peer after the write
    int left_pending; // bytes that a flush then sends
  };
  const Case cases[] = {
      {0, 10, 0, 10},     // small values wait
      {0, 4096, 4096, 0}, // exactly fills the area: flushed at once
      {0, 5000, 5000, 0}, // larger than the empty area: straight to the socket
      {100, 5000, 4096, 1004}, {100, 3996, 4096, 0}, {4000, 200, 4096, 104},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.pending_before << " + " << c.write);
    SocketPair pair;
    auto io = make_transport(pair.near);
    const std::string first = pattern(static_cast<size_t>(c.pending_before), 1);
    const std::string second = pattern(static_cast<size_t>(c.write), 2);
    ASSERT_EQ(write_string(io.get(), first), c.pending_before);
    EXPECT_EQ(pair.at_far(), 0);
    ASSERT_EQ(write_string(io.get(), second), c.write);
    EXPECT_EQ(pair.at_far(), c.sent);
    ASSERT_EQ(SO_flush(io.get()), 0);
    EXPECT_EQ(pair.at_far(), c.sent + c.left_pending);
    EXPECT_TRUE(pair.receive_at_far(first.size() + second.size()) == first + second);
  }
}

TEST(SocketTransport, EmptyWritesAndFlushesSendNothing)
{
  SocketPair pair;
  auto io = make_transport(pair.near);
  EXPECT_EQ(SO_writen(io.get(), "x", 0), 0);
  EXPECT_EQ(SO_writen(io.get(), "x", -3), 0);
  EXPECT_EQ(SO_flush(io.get()), 0);
  EXPECT_EQ(pair.at_far(), 0);
}

TEST(SocketTransport, SmallReadReadsAheadAndLaterReadsComeFromMemory)
{
  SocketPair pair;
  auto io = make_transport(pair.near);
  const std::string sent = pattern(100);
  pair.send_from_far(sent);
  EXPECT_EQ(read_string(io.get(), 4), sent.substr(0, 4));
  EXPECT_EQ(pair.at_near(), 0) << "the whole reply was read ahead";
  EXPECT_EQ(SO_data_waiting(io.get()), 0) << "buffered bytes are not socket input";
  pair.close_far(); // later reads must not need the socket
  EXPECT_EQ(read_string(io.get(), 90), sent.substr(4, 90));
  EXPECT_EQ(read_string(io.get(), 6), sent.substr(94, 6));
}

TEST(SocketTransport, LargeReadGoesStraightToTheDestination)
{
  SocketPair pair;
  auto io = make_transport(pair.near);
  const std::string sent = pattern(10050);
  std::thread peer([&] { pair.send_from_far(sent); });
  int result = 0;
  const std::string got = read_string(io.get(), 10000, &result);
  peer.join();
  EXPECT_EQ(result, 10000);
  EXPECT_TRUE(got == sent.substr(0, 10000));
  EXPECT_EQ(pair.at_near(), 50) << "a direct read takes exactly what was asked";
  EXPECT_EQ(read_string(io.get(), 50), sent.substr(10000));
}

TEST(SocketTransport, ReadsSpanningBufferedAndFreshBytes)
{
  // Values of mixed sizes against an area that keeps part of each reply.
  SocketPair pair;
  auto io = make_transport(pair.near, 64, 64);
  const std::string sent = pattern(5000, 3);
  std::thread peer([&] { pair.send_from_far(sent); });
  std::string got;
  for (int size : {3, 70, 1, 61, 64, 200, 5, 4596})
    got += read_string(io.get(), size);
  peer.join();
  EXPECT_TRUE(got == sent);
}

TEST(SocketTransport, ReadSendsPendingRequestFirst)
{
  SocketPair pair;
  auto io = make_transport(pair.near);
  ASSERT_EQ(write_string(io.get(), "request"), 7);
  std::thread peer([&] {
    if (pair.receive_at_far(7) == "request")
      pair.send_from_far("reply");
  });
  EXPECT_EQ(read_string(io.get(), 5), "reply");
  peer.join();
}

TEST(SocketTransport, PeerClosingMidValueFailsSilently)
{
  SocketPair pair;
  auto io = make_transport(pair.near);
  pair.send_from_far("abc");
  pair.close_far();
  CaptureStderr();
  int result = 0;
  read_string(io.get(), 8, &result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(GetCapturedStderr(), "");
}

TEST(SocketTransport, UnbufferedTransportUsesTheSocketDirectly)
{
  SocketPair pair;
  auto io = make_transport(pair.near, 0, 0);
  ASSERT_NE(io, nullptr);
  ASSERT_EQ(write_string(io.get(), "ab"), 2);
  EXPECT_EQ(pair.at_far(), 2);
  pair.send_from_far("xyz");
  EXPECT_EQ(read_string(io.get(), 1), "x");
  EXPECT_EQ(pair.at_near(), 2);
}

TEST(SocketTransport, DestroySendsPendingBytes)
{
  SocketPair pair;
  auto io = make_transport(pair.near);
  ASSERT_EQ(write_string(io.get(), "tail"), 4);
  io.reset();
  EXPECT_EQ(pair.receive_at_far(4), "tail");
  EXPECT_EQ(SO_create(nullptr, 10, 10, nullptr), nullptr);
  int fd = pair.near;
  EXPECT_EQ(SO_create(&fd, -1, 10, nullptr), nullptr);
}

TEST(SocketTransport, DataWaitingWorksAboveDescriptor1023)
{
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  constexpr int kHigh = 1500;
  if (limit.rlim_cur <= kHigh) {
    if (limit.rlim_max <= kHigh)
      GTEST_SKIP() << "descriptor limit too low";
    limit.rlim_cur = kHigh + 1;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  }
  SocketPair pair;
  ASSERT_EQ(dup2(pair.near, kHigh), kHigh);
  auto io = make_transport(kHigh);
  EXPECT_EQ(SO_data_waiting(io.get()), 0);
  pair.send_from_far("x");
  EXPECT_GT(SO_data_waiting(io.get()), 0);
  EXPECT_EQ(read_string(io.get(), 1), "x");
  io.reset();
  close(kHigh);

  int closed = kHigh;
  auto stale = make_transport(closed);
  EXPECT_EQ(SO_data_waiting(stale.get()), -1);
}

} // namespace

} // namespace socket_transport_test
