#include "ops/point_union.h"

#include <vector>

#include <gtest/gtest.h>

#include "test_shape.h"

namespace point_union_test
{

namespace {

using gktest::TestShape;

TEST(PointUnion, SortedWithoutRepeats) {
  TestShape a(GK_SHAPE_MULTIPOINT, {{5, 1}, {2, 9}, {2, 3}});
  TestShape b(GK_SHAPE_POINT, {{2, 3}});
  TestShape target(GK_SHAPE_NIL, std::vector<GkSysPoint>(4));
  ASSERT_EQ(GksPointUnion(a.get(), b.get(), target.get()), GK_SUCCESS);
  EXPECT_EQ(target.used(), (std::vector<GkSysPoint>{{2, 3}, {2, 9}, {5, 1}}));
  EXPECT_EQ(target->kind, GK_SHAPE_MULTIPOINT);
}

TEST(PointUnion, ZKeepsPointsApartOnlyWhenBothHaveIt) {
  TestShape a(GK_SHAPE_POINT, {{1, 1}}, {10}, {5});
  TestShape b(GK_SHAPE_POINT, {{1, 1}}, {20});
  TestShape target(GK_SHAPE_NIL, std::vector<GkSysPoint>(2), std::vector<int64_t>(2), std::vector<int64_t>(2, 99));
  ASSERT_EQ(GksPointUnion(a.get(), b.get(), target.get()), GK_SUCCESS);
  EXPECT_EQ(target->numPoints, 2);
  EXPECT_EQ(target.z, (std::vector<int64_t>{10, 20}));
  EXPECT_EQ(target.m, (std::vector<int64_t>{99, 99})); /* b has no measures */

  TestShape c(GK_SHAPE_POINT, {{1, 1}});
  ASSERT_EQ(GksPointUnion(a.get(), c.get(), target.get()), GK_SUCCESS);
  EXPECT_EQ(target->numPoints, 1);
  EXPECT_EQ(target->kind, GK_SHAPE_POINT);
}

TEST(PointUnion, Errors) {
  TestShape point(GK_SHAPE_POINT, {{1, 1}});
  TestShape line(GK_SHAPE_LINE, {{1, 1}, {2, 2}});
  TestShape empty(GK_SHAPE_POINT, {});
  TestShape one(GK_SHAPE_NIL, std::vector<GkSysPoint>(1));
  TestShape other(GK_SHAPE_POINT, {{3, 3}});
  EXPECT_EQ(GksPointUnion(point.get(), line.get(), one.get()), GK_INVALID_KIND);
  EXPECT_EQ(GksPointUnion(empty.get(), empty.get(), one.get()), GK_INTEGRITY_ERROR);
  EXPECT_EQ(GksPointUnion(point.get(), nullptr, one.get()), GK_NULL_ARGUMENT);
  EXPECT_EQ(GksPointUnion(point.get(), other.get(), one.get()), GK_TOO_MANY_POINTS);
  EXPECT_EQ(one.points[0], (GkSysPoint{0, 0}));
}

} // namespace

} // namespace point_union_test
