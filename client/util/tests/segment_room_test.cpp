#include "util/data/segment_room.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

TEST(SegmentRoom, GrowsOnlyWhenTheNextSegmentMightNotFitAndNeverPastInt32)
{
  struct Case {
    int32_t length, room, segment, expected;
  };
  constexpr int32_t max = INT32_MAX;
  const Case cases[] = {
      {0, 0, 100, 100},                 // nothing held yet: one segment
      {0, 100, 100, 100},               // the segment fits
      {1, 100, 100, 150},               // half as much again
      {90, 100, 50, 150},               // ... at least a segment beyond the length
      {10, 100, 500, 510},              // ... or a segment beyond, when more
      {max - 100, max - 50, 100, max},  // clamped to the largest length
      {max - 100, max - 100, 100, max}, // the length and a segment just fit
      {max - 99, max - 99, 100, 0},     // they do not
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " in " << c.room << " + " << c.segment);
    EXPECT_EQ(segment_room::next(c.length, c.room, c.segment), c.expected);
  }
}

} // namespace
