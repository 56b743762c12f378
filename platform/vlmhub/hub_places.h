// A fixed number of places handed out in the order they were asked for:
// each waiter is served after every earlier one still waiting. A waiter
// leaves the line when its own wait ends, so that nobody behind it waits
// for a client that is gone.
#ifndef PLATFORM_VLMHUB_HUB_PLACES_H
#define PLATFORM_VLMHUB_HUB_PLACES_H

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <vector>

class OrderedPlaces
{
public:
  explicit OrderedPlaces(int32_t count) : busy_(static_cast<size_t>(count), false) {}

  // A free place (0 .. count - 1) once every earlier waiter has been
  // served; -1 as soon as `keep_waiting` answers false (asked at each
  // change and at least every `check_interval`).
  int32_t take(const std::function<bool()> &keep_waiting);
  void give_back(int32_t place);

  static constexpr std::chrono::milliseconds check_interval{200};

private:
  int32_t free_place() const;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<bool> busy_;
  std::list<uint64_t> line_; // tickets of the waiters, the first first
  uint64_t next_ticket_ = 0;
};

#endif
