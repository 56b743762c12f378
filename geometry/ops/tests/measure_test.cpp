#include <gtest/gtest.h>

#include "ops/gmath.h"
#include "ops/tests/test_shape.h"

namespace measure_test
{

using gktest::concat;
using gktest::kSeparator;
using gktest::rect;
using gktest::TestShape;

namespace {

TEST(ShellArea, SignFollowsOrientation) {
  const auto ccw = rect(0, 0, 1, 1);
  const auto cw = rect(0, 0, 1, 1, true);
  EXPECT_DOUBLE_EQ(GksShellArea(&ccw.front(), &ccw.back()), 1.0);
  EXPECT_DOUBLE_EQ(GksShellArea(&cw.front(), &cw.back()), -1.0);
}

TEST(ShellArea, ExactFarFromTheOrigin) {
  const int64_t base = int64_t{1} << 52;
  const auto ring = rect(base, base, base + 3, base + 7);
  EXPECT_DOUBLE_EQ(GksShellArea(&ring.front(), &ring.back()), 21.0);
}

TEST(ShellArea, NeedleWithHugeCoordinatesIsExact) {
  const int64_t far = int64_t{1} << 50;
  const std::vector<GkSysPoint> needle = {{0, 0}, {far, far}, {far - 1, far}, {0, 0}};
  EXPECT_DOUBLE_EQ(GksShellArea(&needle.front(), &needle.back()), static_cast<double>(far) / 2);
}

// Coordinate differences beyond 64 bits take the wide road.
TEST(ShellArea, SpanWiderThanSixtyFourBitsIsExact) {
  const int64_t half = int64_t{1} << 62;
  const auto ring = rect(-half - 10, 0, half + 10, 1);
  const long double width = 2.0L * static_cast<long double>(half) + 20;
  EXPECT_DOUBLE_EQ(GksShellArea(&ring.front(), &ring.back()), static_cast<double>(width));
}

TEST(ShapeArea, HolesSubtractAndPartsAdd) {
  TestShape s(GK_SHAPE_MULTIAREA, concat({rect(0, 0, 10, 10), rect(2, 2, 4, 4, true), {kSeparator}, rect(20, 0, 23, 1)}));
  EXPECT_DOUBLE_EQ(GksShapeArea(s.get()), 100.0 - 4.0 + 3.0);
}

TEST(ShapeArea, AppliesToWholePartsOfOtherKinds) {
  TestShape line(GK_SHAPE_LINE, {{0, 0}, {2, 0}, {2, 2}});
  EXPECT_DOUBLE_EQ(GksShapeArea(line.get()), 2.0);
}

TEST(PathLength, SumsSegments) {
  const std::vector<GkSysPoint> run = {{0, 0}, {3, 4}, {3, 4}, {3, 10}, {0, 10}};
  EXPECT_DOUBLE_EQ(GksPathLength(&run.front(), &run.back()), 5.0 + 6.0 + 3.0);
  const std::vector<int64_t> z = {0, 0, 0, 8, 8};
  EXPECT_DOUBLE_EQ(GksPathLength3D(&run.front(), &run.back(), z.data()), 5.0 + 10.0 + 3.0);
}

TEST(ShapeLength, PerimeterOfAllRingsAndZeroForPoints) {
  TestShape area(GK_SHAPE_AREA, concat({rect(0, 0, 10, 10), rect(2, 2, 4, 4, true)}));
  EXPECT_DOUBLE_EQ(GksShapeLength(area.get()), 40.0 + 8.0);
  TestShape line(GK_SHAPE_MULTILINE, {{0, 0}, {0, 5}, kSeparator, {1, 1}, {4, 5}});
  EXPECT_DOUBLE_EQ(GksShapeLength(line.get()), 10.0);
  TestShape points(GK_SHAPE_MULTIPOINT, {{0, 0}, {0, 5}});
  EXPECT_DOUBLE_EQ(GksShapeLength(points.get()), 0.0);
}

TEST(ShapeLength, RingsEndAtTheirFirstRepeatWhateverTheFlag) {
  /* Two loops through (4,0): the first ring closes at the first repetition
     and the second loop is a ring of its own, with or without the flag. */
  std::vector<GkSysPoint> pts = {{4, 0}, {8, 0}, {8, 4}, {4, 0}, {4, 0}, {4, 4}, {0, 4}, {4, 0}};
  TestShape s(GK_SHAPE_AREA, pts);
  const double backward = GksShapeLength(s.get());
  s->flags = GK_INCLUSIONS_ARE_RINGS_FLAG;
  const double forward = GksShapeLength(s.get());
  EXPECT_DOUBLE_EQ(backward, forward) << "both cover the same segments";
  GkPathCounts counts;
  ASSERT_EQ(GksCalcShapePaths(s.get(), &counts), GK_SUCCESS);
  EXPECT_EQ(counts.rings, 2u);
  s->flags = 0;
  ASSERT_EQ(GksCalcShapePaths(s.get(), &counts), GK_SUCCESS);
  EXPECT_EQ(counts.rings, 2u);
}

TEST(ShapeLength3D, ZeroWithoutZ) {
  TestShape line(GK_SHAPE_LINE, {{0, 0}, {3, 4}});
  EXPECT_DOUBLE_EQ(GksShapeLength3D(line.get()), 0.0);
  TestShape raised(GK_SHAPE_LINE, {{0, 0}, {0, 4}}, {0, 3});
  EXPECT_DOUBLE_EQ(GksShapeLength3D(raised.get()), 5.0);
}

TEST(CalcShellPaths, CountsDirectionChanges) {
  struct Case {
    std::vector<GkSysPoint> pts;
    std::vector<int64_t> z;
    int32_t chains;
  };
  const Case cases[] = {
      {{{0, 0}}, {}, 0},
      {{{0, 0}, {1, 1}, {2, 5}, {3, 5}}, {}, 1},        /* one class-0 run */
      {rect(0, 0, 1, 1), {}, 4},                        /* a square has four */
      {{{0, 0}, {0, 0}, {0, 0}, {1, 0}}, {}, 2},        /* repeated points form their own run */
      {{{0, 0}, {0, 0}, {0, 0}}, {5, 4, 6}, 2},         /* falling then rising z */
      {{{0, 0}, {0, 0}, {0, 0}}, {5, 5, 6}, 1},         /* equal and rising z share a run */
  };
  for (const Case &c : cases)
    EXPECT_EQ(GksCalcShellPaths(c.pts.data(), c.z.empty() ? nullptr : c.z.data(), static_cast<int32_t>(c.pts.size())),
              c.chains);
}

TEST(CalcShapePaths, CountsPartsRingsAndChains) {
  TestShape area(GK_SHAPE_MULTIAREA, concat({rect(0, 0, 10, 10), rect(2, 2, 4, 4, true), {kSeparator}, rect(20, 0, 23, 1)}));
  GkPathCounts counts;
  ASSERT_EQ(GksCalcShapePaths(area.get(), &counts), GK_SUCCESS);
  EXPECT_EQ(counts.parts, 2u);
  EXPECT_EQ(counts.rings, 3u);
  EXPECT_EQ(counts.chains, 12u);

  TestShape line(GK_SHAPE_MULTILINE, {{0, 0}, {5, 5}, {9, 0}, kSeparator, {1, 1}, {4, 5}});
  ASSERT_EQ(GksCalcShapePaths(line.get(), &counts), GK_SUCCESS);
  EXPECT_EQ(counts.parts, 2u);
  EXPECT_EQ(counts.rings, 0u);
  EXPECT_EQ(counts.chains, 3u);

  TestShape open(GK_SHAPE_AREA, {{0, 0}, {5, 0}, {5, 5}, {0, 5}});
  EXPECT_EQ(GksCalcShapePaths(open.get(), &counts), GK_FAILURE);
}

} // namespace

} // namespace measure_test
