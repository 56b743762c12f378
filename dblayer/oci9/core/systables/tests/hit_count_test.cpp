// The hit count a storage record of the system tables keeps: the hits, cut
// at what its 16-bit field holds.
#include <gtest/gtest.h>

#include "core/systables/systab_config.h"

namespace
{

TEST(SystabHitCount, KeepsTheHitsUpToTheFieldsLimit)
{
  const struct {
    int32_t hits;
    int16_t kept;
  } cases[] = {{0, 0}, {100, 100}, {32766, 32766}, {32767, 32767}, {32768, 32767}, {1300000, 32767}};
  for (const auto &c : cases)
    EXPECT_EQ(db_systab_hit_count(c.hits), c.kept) << c.hits;
}

} // namespace
