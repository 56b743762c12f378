#include "hub_places.h"

int32_t OrderedPlaces::free_place() const
{
  for (size_t place = 0; place < busy_.size(); ++place)
    if (!busy_[place])
      return static_cast<int32_t>(place);
  return -1;
}

int32_t OrderedPlaces::take(const std::function<bool()> &keep_waiting)
{
  std::unique_lock lock(mutex_);
  const uint64_t ticket = next_ticket_++;
  const auto mine = line_.insert(line_.end(), ticket);
  for (;;) {
    const int32_t place = line_.front() == ticket ? free_place() : -1;
    if (place >= 0) {
      busy_[static_cast<size_t>(place)] = true;
      line_.erase(mine);
      changed_.notify_all(); // the next in line may find a place too
      return place;
    }
    if (!keep_waiting()) {
      line_.erase(mine);
      changed_.notify_all();
      return -1;
    }
    changed_.wait_for(lock, check_interval);
  }
}

void OrderedPlaces::give_back(int32_t place)
{
  {
    std::lock_guard lock(mutex_);
    busy_[static_cast<size_t>(place)] = false;
  }
  changed_.notify_all();
}
