// The delays of failed logins, peer by peer.
#include <gtest/gtest.h>

#include <vector>

#include "hub_throttle.h"

namespace hub_throttle_test
{

namespace
{

using Clock = LoginThrottle::Clock;
using std::chrono::milliseconds;

// How far away the peer's turn is.
milliseconds wait_of(LoginThrottle &throttle, const std::string &peer)
{
  const auto turn = throttle.turn(peer);
  return turn ? std::chrono::ceil<milliseconds>(*turn - Clock::now()) : milliseconds(-1);
}

TEST(LoginThrottle, EachFailureDoublesThePeersDelayUpToItsBound)
{
  const milliseconds expected[] = {milliseconds(0),    milliseconds(500),  milliseconds(1000),
                                   milliseconds(2000), milliseconds(4000), milliseconds(8000),
                                   milliseconds(8000)};
  for (int failures = 0; failures < 7; ++failures) {
    LoginThrottle throttle;
    for (int i = 0; i < failures; ++i)
      throttle.failed("10.0.0.1");
    const milliseconds wait = wait_of(throttle, "10.0.0.1");
    EXPECT_GT(wait, expected[failures] - milliseconds(100)) << failures;
    EXPECT_LE(wait, expected[failures]) << failures;
    EXPECT_LE(wait_of(throttle, "10.0.0.2"), milliseconds(0)) << "another peer waits for nothing";
  }
}

TEST(LoginThrottle, LoginsOfOnePeerTakeTurnsAndTooManyWaitingAreRefused)
{
  LoginThrottle throttle;
  throttle.failed("uid 7");
  throttle.failed("uid 7"); // a second apart from now on
  std::vector<milliseconds> waits;
  for (int i = 0; i < 9; ++i)
    waits.push_back(wait_of(throttle, "uid 7"));
  // 1 s, 2 s, ... 8 s away, then no turn within the longest delay.
  for (size_t i = 1; i < waits.size() && waits[i] >= milliseconds(0); ++i)
    EXPECT_GE(waits[i] - waits[i - 1], milliseconds(900)) << i;
  EXPECT_EQ(waits.back(), milliseconds(-1));
  throttle.succeeded("uid 7");
  EXPECT_LE(wait_of(throttle, "uid 7"), milliseconds(0)) << "a good login forgets the failures";
}

} // namespace

} // namespace hub_throttle_test
