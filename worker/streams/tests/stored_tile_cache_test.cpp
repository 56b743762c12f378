// The stored tiles a load keeps for its pyramid build: a level is whole
// until one of its tiles is turned away by the budget, and a dropped level
// gives its room back.
#include <gtest/gtest.h>

#include <vector>

#include "streams/raster_load/stored_tile_cache.h"

namespace stored_tile_cache_test
{
namespace
{

const std::vector<unsigned char> kTen(10, 7);

TEST(StoredTileCache, ALevelIsWholeUntilATileIsTurnedAway)
{
  Stored_Tile_Cache cache(25);
  EXPECT_FALSE(cache.whole(0)); // nothing seen: the level must be read back
  cache.keep(1, 0, 0, 0, kTen.data(), 10);
  cache.keep(1, 0, 0, 1, kTen.data(), 10);
  EXPECT_TRUE(cache.whole(0));
  ASSERT_NE(cache.find(1, 0, 0, 1), nullptr);
  EXPECT_EQ(*cache.find(1, 0, 0, 1), kTen);
  EXPECT_EQ(cache.find(1, 0, 1, 0), nullptr); // a tile that does not exist
  EXPECT_EQ(cache.find(2, 0, 0, 1), nullptr); // another band's

  cache.keep(1, 1, 0, 0, kTen.data(), 10); // 30 bytes: past the budget
  EXPECT_FALSE(cache.whole(1));
  EXPECT_TRUE(cache.whole(0));
  EXPECT_EQ(cache.find(1, 1, 0, 0), nullptr);
}

TEST(StoredTileCache, ADroppedLevelGivesItsRoomBack)
{
  Stored_Tile_Cache cache(20);
  cache.keep(1, 0, 0, 0, kTen.data(), 10);
  cache.keep(1, 0, 0, 1, kTen.data(), 10);
  cache.drop_level(0);
  EXPECT_FALSE(cache.whole(0));
  EXPECT_EQ(cache.find(1, 0, 0, 0), nullptr);
  cache.keep(1, 1, 0, 0, kTen.data(), 10);
  cache.keep(1, 1, 0, 1, kTen.data(), 10);
  EXPECT_TRUE(cache.whole(1));
  // A tile kept again replaces its bytes within the same room.
  const std::vector<unsigned char> five(5, 3);
  cache.keep(1, 1, 0, 1, five.data(), 5);
  EXPECT_TRUE(cache.whole(1));
  EXPECT_EQ(*cache.find(1, 1, 0, 1), five);
}

} // namespace
} // namespace stored_tile_cache_test
