#include "qran_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{

struct Bounds {
  const int *first;
  const int *end;
  bool outside = false;
  int calls = 0;
};

int CompareInts(const void *a, const void *b, void *context)
{
  auto *bounds = static_cast<Bounds *>(context);
  ++bounds->calls;
  const auto *x = static_cast<const int *>(a);
  const auto *y = static_cast<const int *>(b);
  if (x < bounds->first || x >= bounds->end || y < bounds->first || y >= bounds->end)
    bounds->outside = true;
  return *x < *y ? -1 : *x > *y;
}

TEST(QranQsortex, SortsAndComparesOnlyElementsOfTheArray)
{
  std::mt19937 random(7);
  for (size_t count : {0u, 1u, 2u, 8u, 9u, 10u, 100u, 1000u}) {
    std::vector<int> values(count);
    for (int &v : values)
      v = static_cast<int>(random() % 50);
    std::vector<int> expected = values;
    std::sort(expected.begin(), expected.end());
    Bounds bounds{values.data(), values.data() + values.size()};
    qsortex(values.data(), values.size(), sizeof(int), CompareInts, &bounds);
    EXPECT_EQ(values, expected) << count;
    EXPECT_FALSE(bounds.outside);
  }
}

TEST(QranQsortex, EqualAndOrderedInputs)
{
  for (std::vector<int> values :
       {std::vector<int>(9, 5), std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
        std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}}) {
    std::vector<int> expected = values;
    std::sort(expected.begin(), expected.end());
    Bounds bounds{values.data(), values.data() + values.size()};
    qsortex(values.data(), values.size(), sizeof(int), CompareInts, &bounds);
    EXPECT_EQ(values, expected);
    EXPECT_FALSE(bounds.outside);
  }
}

} // namespace
