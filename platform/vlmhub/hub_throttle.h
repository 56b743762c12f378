// Slowing repeated failed logins (and refused administrator passwords) of
// one peer: after each failure the peer's next try waits a delay that
// doubles from half a second up to eight seconds; tries of one peer wait
// their turn one after another, so that parallel tries gain nothing. A
// success, or ten minutes without a failure, forgets the peer.
#ifndef PLATFORM_VLMHUB_HUB_THROTTLE_H
#define PLATFORM_VLMHUB_HUB_THROTTLE_H

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

class LoginThrottle
{
public:
  using Clock = std::chrono::steady_clock;

  // When the peer's login may start: now, or its turn after its failures;
  // nothing when that turn is further away than the longest delay (too
  // many logins of the peer are waiting already).
  std::optional<Clock::time_point> turn(const std::string &peer);
  void failed(const std::string &peer);
  void succeeded(const std::string &peer);

  static constexpr std::chrono::milliseconds first_delay{500};
  static constexpr std::chrono::milliseconds longest_delay{8000};

private:
  struct Record {
    int32_t failures = 0;
    Clock::time_point next_turn{};
    Clock::time_point last_failure{};
  };
  static Clock::duration delay(int32_t failures);
  void forget_old(Clock::time_point now);

  std::mutex mutex_;
  std::map<std::string, Record> peers_;
};

#endif
