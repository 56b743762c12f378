#include "vlm_fdio.h"

#include "socket_pair.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <pthread.h>
#include <thread>

namespace descriptor_io_test
{

namespace
{

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

TEST(DescriptorIo, ZeroCountTouchesNothing)
{
  // A closed descriptor would fail any real call.
  EXPECT_EQ(CH_readn(-1, nullptr, 0), 0);
  EXPECT_EQ(CH_writen(-1, nullptr, 0), 0);
}

TEST(DescriptorIo, RoundTripLargerThanSocketBuffers)
{
  SocketPair pair;
  const std::string sent = pattern(1 << 20);
  std::string received(sent.size(), '\0');
  std::thread reader([&] {
    EXPECT_EQ(CH_readn(pair.far, received.data(), static_cast<int>(received.size())),
              static_cast<int>(received.size()));
  });
  EXPECT_EQ(CH_writen(pair.near, sent.data(), static_cast<int>(sent.size())),
            static_cast<int>(sent.size()));
  reader.join();
  EXPECT_TRUE(received == sent);
}

TEST(DescriptorIo, PeerClosingEarlyGivesTheShortCount)
{
  SocketPair pair;
  pair.send_from_far("abc");
  pair.close_far();
  char buffer[10];
  EXPECT_EQ(CH_readn(pair.near, buffer, 10), 3);
  EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST(DescriptorIo, WriteToVanishedPeerIsSilent)
{
  SocketPair pair;
  pair.close_far();
  const std::string bytes = pattern(1000);
  CaptureStderr();
  EXPECT_EQ(CH_writen(pair.near, bytes.data(), static_cast<int>(bytes.size())), -1);
  EXPECT_EQ(GetCapturedStderr(), "");
}

TEST(DescriptorIo, OtherFailuresAreReported)
{
  char buffer[4];
  CaptureStderr();
  EXPECT_EQ(CH_readn(-1, buffer, 4), -1);
  const std::string report = GetCapturedStderr();
  EXPECT_NE(report.find("fdes = -1"), std::string::npos) << report;
  EXPECT_NE(report.find("remaining 4, read -1, errno = 9"), std::string::npos) << report;
  EXPECT_NE(report.find("READ: "), std::string::npos) << report;
}

extern "C" void ignore_signal(int) {}

TEST(DescriptorIo, InterruptedReadCarriesOn)
{
  struct sigaction action = {};
  action.sa_handler = ignore_signal; // no SA_RESTART: read() fails with EINTR
  struct sigaction previous = {};
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);

  SocketPair pair;
  char buffer[10];
  int result = 0;
  std::thread reader([&] { result = CH_readn(pair.near, buffer, 10); });
  using namespace std::chrono_literals;
  pair.send_from_far("01234");
  std::this_thread::sleep_for(50ms);
  pthread_kill(reader.native_handle(), SIGUSR1);
  std::this_thread::sleep_for(50ms);
  pair.send_from_far("56789");
  reader.join();
  EXPECT_EQ(result, 10);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  sigaction(SIGUSR1, &previous, nullptr);
}

} // namespace

} // namespace descriptor_io_test
