// Stored tiles of a load kept by level, band, row and column.
#include "streams/raster_load/stored_tile_cache.h"

#include <new>

void Stored_Tile_Cache::keep(int32_t band, int32_t level, int32_t row, int32_t column,
                             const unsigned char *bytes, int32_t length)
{
  seen_.insert(level);
  if (broken_.count(level))
    return;
  const Key key{level, band, row, column};
  const auto size = static_cast<size_t>(length > 0 ? length : 0);
  auto found = tiles_.find(key);
  const size_t replaced = found == tiles_.end() ? 0 : found->second.size();
  if (used_ - replaced + size > budget_) {
    broken_.insert(level);
    return;
  }
  try {
    std::vector<unsigned char> copy(bytes, bytes + size);
    used_ = used_ - replaced + size;
    tiles_[key] = std::move(copy);
  } catch (const std::bad_alloc &) {
    broken_.insert(level);
  }
}

bool Stored_Tile_Cache::whole(int32_t level) const
{
  return seen_.count(level) != 0 && broken_.count(level) == 0;
}

const std::vector<unsigned char> *Stored_Tile_Cache::find(int32_t band, int32_t level, int32_t row,
                                                          int32_t column) const
{
  const auto found = tiles_.find(Key{level, band, row, column});
  return found == tiles_.end() ? nullptr : &found->second;
}

void Stored_Tile_Cache::drop_level(int32_t level)
{
  auto it = tiles_.lower_bound(Key{level, INT32_MIN, INT32_MIN, INT32_MIN});
  while (it != tiles_.end() && std::get<0>(it->first) == level) {
    used_ -= it->second.size();
    it = tiles_.erase(it);
  }
  broken_.insert(level);
}
