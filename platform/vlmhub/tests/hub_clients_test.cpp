// The connections the listener serves at once: one whose work has ended
// frees its place at once, before the listener next tends its list.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sys/socket.h>
#include <unistd.h>
#include <thread>

#include "hub_clients.h"

namespace hub_clients_test
{

namespace
{

using Clock = HubClients::Clock;

// One end of a socket pair for the served connection; the other is closed.
int served_end()
{
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
    return -1;
  close(ends[1]);
  return ends[0];
}

TEST(HubClients, AConnectionWhoseWorkEndedFreesItsPlaceBeforeItIsJoined)
{
  HubClients clients(1);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  ASSERT_TRUE(clients.serve(served_end(), true, deadline, [](HubClient &) {}));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const int next = served_end();
  const bool served = clients.serve(next, true, deadline, [](HubClient &) {});
  EXPECT_TRUE(served);
  if (!served)
    close(next);
}

TEST(HubClients, AConnectionStillServedHoldsItsPlace)
{
  std::atomic<bool> release{false}; // outlives the clients, whose end joins the thread
  HubClients clients(1);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  ASSERT_TRUE(clients.serve(served_end(), true, deadline, [&release](HubClient &) {
    while (!release)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }));
  const int refused = served_end();
  EXPECT_FALSE(clients.serve(refused, true, deadline, [](HubClient &) {}));
  close(refused);
  release = true;
}

} // namespace

} // namespace hub_clients_test
