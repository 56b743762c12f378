#include "status/arc.h"

#include <gtest/gtest.h>

namespace
{

TEST(QranArc, CloneCopiesThePointsAndEmptyReleasesThem)
{
  _ESIPoint points[2] = {{1, 2}, {3, 4}};
  const _QRANArc source{2, points};
  _QRANArc copy{};
  ArcClone(copy, source);
  ASSERT_EQ(copy.count, 2);
  ASSERT_NE(copy.points, points);
  EXPECT_EQ(copy.points[1].x, 3);
  EXPECT_EQ(copy.points[1].y, 4);
  ArcEmpty(copy);
  EXPECT_EQ(copy.count, 0);
  EXPECT_EQ(copy.points, nullptr);

  ArcClone(copy, _QRANArc{0, nullptr});
  EXPECT_EQ(copy.count, 0);
  EXPECT_EQ(copy.points, nullptr);
}

} // namespace
