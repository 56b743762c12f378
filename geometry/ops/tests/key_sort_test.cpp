#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "ops/key_sort.h"

namespace
{

struct KeyedRecord {
  uint64_t key;
  int32_t tag;
};

std::vector<uint64_t> sortedKeysOf(const std::vector<KeyedRecord> &records)
{
  std::vector<uint64_t> keys;
  for (const KeyedRecord &r : records)
    keys.push_back(r.key);
  return keys;
}

// Few and many records; keys spread evenly, crowded into one bucket, all
// equal, and spread over the whole 64 bits.
TEST(KeySort, OrdersEveryKindOfKeySetAsAComparisonSortDoes)
{
  std::mt19937_64 rng(7);
  const struct {
    size_t count;
    uint64_t range; /* keys drawn from [base, base + range) */
    uint64_t base;
  } cases[] = {{10, 1000, 0},           {63, 50, 5},          {64, uint64_t{1} << 20, 0},
               {1000, uint64_t{1} << 20, 0},     {1000, 8, uint64_t{1} << 30},  {5000, 1, 42},
               {20000, UINT64_MAX, 0},  {20000, uint64_t{1} << 16, 0}, {300, uint64_t{1} << 40, uint64_t{1} << 12}};
  for (const auto &c : cases) {
    std::vector<KeyedRecord> records;
    std::uniform_int_distribution<uint64_t> draw(0, c.range - 1);
    for (size_t i = 0; i < c.count; ++i)
      records.push_back({c.base + draw(rng), static_cast<int32_t>(i)});
    std::vector<uint64_t> expected = sortedKeysOf(records);
    std::sort(expected.begin(), expected.end());
    gkops::sortByKey(records);
    EXPECT_EQ(sortedKeysOf(records), expected) << c.count << " keys in a range of " << c.range;
  }
}

} // namespace
