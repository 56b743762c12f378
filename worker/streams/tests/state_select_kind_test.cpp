// The kind of state read a stream's difference kind asks for, and its
// reduction to the read that returns no rows.
#include <gtest/gtest.h>

#include "streams/queries/state_select_build.h"

namespace
{

TEST(StateSelectKind, DifferenceKindsMapToTheirReads)
{
  const int32_t reads[] = {0, 6, 7, 8, 9, 10, 11, 14, 15, 12, 13, 0};
  for (int32_t kind = 0; kind <= 11; ++kind)
    EXPECT_EQ(state_filter_kind_of_difference(kind), reads[kind]) << kind;
}

TEST(StateSelectKind, AnEmptySublineageTheReadNeedsReturnsNoRows)
{
  struct Case {
    int32_t kind;
    int32_t primary_empty, difference_empty, past_empty;
    int32_t expected;
  } cases[] = {
      {14, 0, 0, 0, 14}, {14, 0, 0, 1, 16}, // difference kind 7
      {15, 0, 0, 1, 15}, {15, 1, 0, 0, 16}, {8, 1, 0, 0, 16},  {6, 1, 0, 0, 6},
      {6, 0, 1, 0, 16},  {9, 0, 1, 0, 16},  {11, 0, 1, 0, 11}, {11, 0, 0, 1, 11},
  };
  for (const Case &c : cases)
    EXPECT_EQ(state_filter_reduced_kind(c.kind, c.primary_empty, c.difference_empty, c.past_empty),
              c.expected)
        << c.kind << " " << c.primary_empty << c.difference_empty << c.past_empty;
}

} // namespace
