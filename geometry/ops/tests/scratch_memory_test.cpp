#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <thread>

#include "ops/scratch_memory.h"

namespace
{

using gkops::ScratchScope;
using gkops::ScratchVector;
using gkops::scratchHeldBytes;

// The work of one operation: vectors grown, sorted and freed in a scope.
int64_t operation(size_t count)
{
  const ScratchScope scope;
  ScratchVector<int64_t> values;
  for (size_t i = 0; i < count; ++i)
    values.push_back(static_cast<int64_t>(count - i));
  ScratchVector<int64_t> copy(values.rbegin(), values.rend());
  return std::accumulate(copy.begin(), copy.end(), int64_t{0}) + copy.front();
}

TEST(ScratchMemory, ARepeatedOperationReusesTheBlocksTheFirstOneTook)
{
  std::thread([] {
    EXPECT_EQ(scratchHeldBytes(), 0u);
    const int64_t first = operation(100000);
    const size_t held = scratchHeldBytes();
    EXPECT_GT(held, 100000 * sizeof(int64_t));
    for (int round = 0; round < 5; ++round) {
      EXPECT_EQ(operation(100000), first);
      EXPECT_EQ(scratchHeldBytes(), held);
    }
    EXPECT_EQ(operation(10), 56);
    EXPECT_EQ(scratchHeldBytes(), held);
  }).join();
}

TEST(ScratchMemory, AFreedBlockIsHandedOutAgainInTheSameScope)
{
  const ScratchScope scope;
  ScratchVector<int32_t> a(1000, 7);
  const int32_t *first = a.data();
  a = ScratchVector<int32_t>();
  ScratchVector<int32_t> b(900, 9);
  EXPECT_EQ(b.data(), first);
  EXPECT_EQ(b.back(), 9);
}

TEST(ScratchMemory, OutsideAScopeAndBeyondTheKeptSizeTheSystemHasTheMemory)
{
  std::thread([] {
    ScratchVector<char> outside(1 << 20, 'x');
    EXPECT_EQ(scratchHeldBytes(), 0u);
    {
      const ScratchScope scope;
      outside = ScratchVector<char>(); /* drawn before the scope: back to the system */
      ScratchVector<char> big(gkops::kScratchKeptBytes + 1, 'y');
      EXPECT_GT(scratchHeldBytes(), gkops::kScratchKeptBytes);
    }
    EXPECT_EQ(scratchHeldBytes(), 0u);
  }).join();
}

TEST(ScratchMemory, NestedScopesShareThePoolUntilTheOutermostEnds)
{
  const ScratchScope outer;
  ScratchVector<int32_t> kept(5000, 1);
  {
    const ScratchScope inner;
    ScratchVector<int32_t> scratch(5000, 2);
  }
  ScratchVector<int32_t> next(5000, 3);
  EXPECT_NE(next.data(), kept.data());
  EXPECT_EQ(kept.back(), 1);
}

} // namespace
