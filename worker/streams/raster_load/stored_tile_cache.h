// The stored bytes of the tiles a load writes, kept in memory within a
// budget, so that each pyramid level is made from the level below without
// reading it back. A level is whole while none of its tiles was turned
// away: a tile it lacks then is a tile that does not exist.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <set>
#include <tuple>
#include <vector>

class Stored_Tile_Cache
{
public:
  explicit Stored_Tile_Cache(size_t budget) : budget_(budget) {}

  // Keeps a copy of the tile's stored bytes; past the budget the tile is
  // turned away and its level is no longer whole.
  void keep(int32_t band, int32_t level, int32_t row, int32_t column, const unsigned char *bytes,
            int32_t length);
  // True when every tile of the level that was stored is kept.
  bool whole(int32_t level) const;
  // The kept bytes of the tile, or null.
  const std::vector<unsigned char> *find(int32_t band, int32_t level, int32_t row,
                                         int32_t column) const;
  // Frees the tiles of the level; the level is no longer whole.
  void drop_level(int32_t level);

private:
  using Key = std::tuple<int32_t, int32_t, int32_t, int32_t>; // level, band, row, column
  size_t budget_;
  size_t used_ = 0;
  std::map<Key, std::vector<unsigned char>> tiles_;
  std::set<int32_t> broken_; // levels with a tile turned away
  std::set<int32_t> seen_;   // levels with a tile kept or turned away
};
