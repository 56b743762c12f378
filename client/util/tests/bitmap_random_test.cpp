#include "vlm_bitmap.h"
#include "vlm_random.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>

namespace
{

struct BitmapDeleter {
  void operator()(VLS_Bitmap *bitmap) const
  {
    VLS_Bitmap_Destroy(bitmap);
  }
};
using Bitmap = std::unique_ptr<VLS_Bitmap, BitmapDeleter>;

TEST(Bitmap, CreateSizesWordsAndRejectsEmpty)
{
  Bitmap bitmap(VLS_Bitmap_Create(33, 0));
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->words, 2);
  EXPECT_EQ(VLS_Bitmap_MaxBits(bitmap.get()), 33);
  EXPECT_EQ(VLS_Bitmap_Set(bitmap.get(), 33, 1), -1);
  EXPECT_EQ(VLS_Bitmap_Set(bitmap.get(), -1, 1), -1);
  EXPECT_EQ(VLS_Bitmap_Set(bitmap.get(), 32, 1), 0);
  EXPECT_NE(VLS_Bitmap_Test(bitmap.get(), 32, nullptr), 0u);
  EXPECT_EQ(VLS_Bitmap_Test(bitmap.get(), 31, nullptr), 0u);
  EXPECT_EQ(VLS_Bitmap_Test(bitmap.get(), 33, nullptr), 0u); // out of range, logged
  EXPECT_EQ(VLS_Bitmap_Create(0, 0), nullptr);

  Bitmap ones(VLS_Bitmap_Create(32, 1));
  EXPECT_EQ(ones->words, 1);
  EXPECT_EQ(ones->data[0], 0xFFFFFFFFu);
  EXPECT_EQ(VLS_Bitmap_Set(ones.get(), 31, 0), 0);
  EXPECT_EQ(ones->data[0], 0x7FFFFFFFu);
}

TEST(Bitmap, Scan)
{
  Bitmap zeros(VLS_Bitmap_Create(100, 0));
  EXPECT_EQ(VLS_Bitmap_Scan(zeros.get(), 0, 1), -1);
  EXPECT_EQ(VLS_Bitmap_Scan(zeros.get(), 7, 0), 7);
  VLS_Bitmap_Set(zeros.get(), 70, 1);
  VLS_Bitmap_Set(zeros.get(), 3, 1);
  EXPECT_EQ(VLS_Bitmap_Scan(zeros.get(), 0, 1), 3);
  EXPECT_EQ(VLS_Bitmap_Scan(zeros.get(), 4, 1), 70);
  EXPECT_EQ(VLS_Bitmap_Scan(zeros.get(), 70, 1), 70);
  EXPECT_EQ(VLS_Bitmap_Scan(zeros.get(), 71, 1), -1);
  EXPECT_EQ(VLS_Bitmap_Scan(zeros.get(), 100, 0), -1);
  EXPECT_EQ(VLS_Bitmap_Scan(zeros.get(), -1, 0), -1);

  // The unused bits of the last word are never reported.
  Bitmap full(VLS_Bitmap_Create(40, 0));
  for (int32_t bit = 0; bit < 40; ++bit)
    VLS_Bitmap_Set(full.get(), bit, 1);
  EXPECT_EQ(VLS_Bitmap_Scan(full.get(), 0, 0), -1);
  VLS_Bitmap_Set(full.get(), 5, 0);
  EXPECT_EQ(VLS_Bitmap_Scan(full.get(), 0, 0), 5);
  EXPECT_EQ(VLS_Bitmap_Scan(full.get(), 6, 0), -1);
}

TEST(Bitmap, ResizeFillsNewBitsAndKeepsOld)
{
  Bitmap bitmap(VLS_Bitmap_Create(40, 0));
  VLS_Bitmap_Set(bitmap.get(), 2, 1);
  VLS_Bitmap_Set(bitmap.get(), 39, 1);
  ASSERT_EQ(VLS_Bitmap_ReSize(bitmap.get(), 70, 1), 0);
  EXPECT_EQ(bitmap->words, 3);
  for (int32_t bit = 0; bit < 70; ++bit)
    EXPECT_EQ(VLS_Bitmap_Test(bitmap.get(), bit, nullptr) != 0, bit == 2 || bit >= 39) << bit;

  ASSERT_EQ(VLS_Bitmap_ReSize(bitmap.get(), 3, 0), 0);
  EXPECT_EQ(bitmap->words, 1);
  EXPECT_EQ(VLS_Bitmap_Scan(bitmap.get(), 0, 1), 2);
  EXPECT_EQ(VLS_Bitmap_Scan(bitmap.get(), 3, 1), -1);
  // Growing again with fill 0 clears what the old spare bits held.
  ASSERT_EQ(VLS_Bitmap_ReSize(bitmap.get(), 40, 0), 0);
  EXPECT_EQ(VLS_Bitmap_Scan(bitmap.get(), 3, 1), -1);

  EXPECT_EQ(VLS_Bitmap_ReSize(bitmap.get(), -1, 0), -66);
  EXPECT_EQ(VLS_Bitmap_ReSize(bitmap.release(), 0, 0), 0); // destroys the set
}

TEST(Random, SeedArrayMatchesTheStandardGenerator)
{
  // The standard generator's state after seeding with 5489.
  uint32_t words[VLS_RANDOM_WORDS];
  words[0] = 5489;
  for (uint32_t i = 1; i < VLS_RANDOM_WORDS; ++i)
    words[i] = 1812433253u * (words[i - 1] ^ (words[i - 1] >> 30)) + i;
  VLS_RANDOM_STATE state;
  VLS_GenRandom_SetSeedArray(words, &state);
  std::mt19937 reference(5489);
  for (int i = 0; i < 2000; ++i)
    ASSERT_EQ(VLS_GenRandom(&state), reference()) << i;
}

TEST(Random, UnseededStateSeedsWith4357)
{
  VLS_RANDOM_STATE seeded;
  VLS_GenRandom_SetSeed(4357, &seeded);
  VLS_RANDOM_STATE unseeded;
  unseeded.index = VLS_RANDOM_UNSEEDED;
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(VLS_GenRandom(&seeded), VLS_GenRandom(&unseeded)) << i;

  VLS_RANDOM_STATE other;
  VLS_GenRandom_SetSeed(4358, &other);
  VLS_GenRandom_SetSeed(4357, &seeded);
  EXPECT_NE(VLS_GenRandom(&seeded), VLS_GenRandom(&other));
}

// A state read back from a shared file may carry any index: one outside the
// words regenerates them instead of reading before the array.
TEST(Random, NegativeIndexRegeneratesInsteadOfReadingOutside)
{
  VLS_RANDOM_STATE fresh;
  VLS_GenRandom_SetSeed(77, &fresh);
  for (const int32_t index : {-1, -624, INT32_MIN}) {
    SCOPED_TRACE(index);
    auto damaged = std::make_unique<VLS_RANDOM_STATE>(fresh);
    damaged->index = index;
    VLS_RANDOM_STATE expected = fresh;
    for (int i = 0; i < 700; ++i)
      ASSERT_EQ(VLS_GenRandom(damaged.get()), VLS_GenRandom(&expected)) << i;
  }
}

} // namespace
