#include "hub_throttle.h"

#include <algorithm>

namespace
{

constexpr auto forget_after = std::chrono::minutes(10);
// Peers remembered at most; beyond, the one that failed longest ago goes.
constexpr size_t most_peers = 4096;

} // namespace

LoginThrottle::Clock::duration LoginThrottle::delay(int32_t failures)
{
  if (failures <= 0)
    return Clock::duration::zero();
  Clock::duration wait = first_delay;
  for (int32_t i = 1; i < failures && wait < longest_delay; ++i)
    wait *= 2;
  return std::min<Clock::duration>(wait, longest_delay);
}

void LoginThrottle::forget_old(Clock::time_point now)
{
  std::erase_if(peers_, [&](const auto &entry) {
    return now - entry.second.last_failure > forget_after && entry.second.next_turn <= now;
  });
}

std::optional<LoginThrottle::Clock::time_point> LoginThrottle::turn(const std::string &peer)
{
  const Clock::time_point now = Clock::now();
  std::lock_guard lock(mutex_);
  const auto found = peers_.find(peer);
  if (found == peers_.end())
    return now;
  Record &record = found->second;
  const Clock::time_point start = std::max(now, record.next_turn);
  if (start - now > longest_delay)
    return std::nullopt;
  record.next_turn = start + delay(record.failures);
  return start;
}

void LoginThrottle::failed(const std::string &peer)
{
  const Clock::time_point now = Clock::now();
  std::lock_guard lock(mutex_);
  forget_old(now);
  if (peers_.size() >= most_peers && peers_.count(peer) == 0) {
    const auto oldest =
        std::min_element(peers_.begin(), peers_.end(), [](const auto &a, const auto &b) {
          return a.second.last_failure < b.second.last_failure;
        });
    peers_.erase(oldest);
  }
  Record &record = peers_[peer];
  record.failures = std::min(record.failures + 1, 1 << 16);
  record.last_failure = now;
  record.next_turn = std::max(record.next_turn, now + delay(record.failures));
}

void LoginThrottle::succeeded(const std::string &peer)
{
  std::lock_guard lock(mutex_);
  peers_.erase(peer);
}
