#include "ops/pipclust.h"

#include <gtest/gtest.h>

#include "ops/nvelop.h"
#include "ops/tests/test_shape.h"

namespace pipclust_test
{

using gktest::concat;
using gktest::rect;
using gktest::TestShape;

namespace {

struct AreaWithHole : TestShape {
  AreaWithHole() : TestShape(GK_SHAPE_AREA, concat({rect(0, 0, 10, 10), rect(4, 4, 6, 6, true)})) { GksNvelop(get()); }
};

TEST(PipClust, KeepsInsidePointsWithTheirValuesInOrder) {
  AreaWithHole area;
  TestShape points(GK_SHAPE_MULTIPOINT, {{1, 1}, {5, 5}, {20, 5}, {9, 2}, {0, 5}, {10, 5}},
                   {10, 11, 12, 13, 14, 15}, {20, 21, 22, 23, 24, 25});
  ASSERT_EQ(GksPipClust(area.get(), points.get()), 3);
  EXPECT_EQ(points.points[0], (GkSysPoint{1, 1}));
  EXPECT_EQ(points.points[1], (GkSysPoint{9, 2})) << "the point in the hole is dropped";
  EXPECT_EQ(points.points[2], (GkSysPoint{0, 5})) << "the lower-left boundary counts as inside";
  EXPECT_EQ(points.z[1], 13);
  EXPECT_EQ(points.m[2], 24);
}

TEST(PipClust, PointOutsideTheEnvelope) {
  AreaWithHole area;
  TestShape point(GK_SHAPE_POINT, {{50, 50}});
  EXPECT_EQ(GksPipClust(area.get(), point.get()), 0);
}

TEST(Clpip, IndexesAndErrors) {
  AreaWithHole area;
  TestShape points(GK_SHAPE_MULTIPOINT, {{5, 5}, {2, 8}, {8, 8}});
  int32_t inside[3] = {-1, -1, -1};
  /* Staging only the ring pieces left of the points would shrink the outer
     ring's box to its left side and lose (8,8). */
  ASSERT_EQ(GksClpip(area.get(), points.get(), inside), 2);
  EXPECT_EQ(inside[0], 1);
  EXPECT_EQ(inside[1], 2);
  EXPECT_EQ(points->numPoints, 3) << "the point shape is not changed";

  TestShape line(GK_SHAPE_LINE, {{0, 0}, {5, 5}, {9, 9}, {1, 9}});
  EXPECT_EQ(GksClpip(line.get(), points.get(), inside), GK_FAILURE);
  TestShape tiny(GK_SHAPE_AREA, {{0, 0}, {5, 0}, {0, 0}});
  EXPECT_EQ(GksClpip(tiny.get(), points.get(), inside), GK_FAILURE);
  EXPECT_EQ(GksClpip(area.get(), line.get(), inside), GK_FAILURE);
  TestShape clockwise(GK_SHAPE_AREA, rect(0, 0, 10, 10, true));
  EXPECT_EQ(GksClpip(clockwise.get(), points.get(), inside), GK_INTEGRITY_ERROR);
}

} // namespace

} // namespace pipclust_test
