#include "ops/fdist.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "test_shape.h"

namespace fdist_test
{

namespace {

using gktest::kSeparator;
using gktest::rect;
using gktest::TestShape;

struct DistanceCase {
  const char *name;
  GK_SHAPE_KIND kindA;
  std::vector<GkSysPoint> a;
  GK_SHAPE_KIND kindB;
  std::vector<GkSysPoint> b;
  int32_t filled;
  double expected;
};

class Proximity : public testing::TestWithParam<DistanceCase> {};

TEST_P(Proximity, Distance) {
  const DistanceCase &c = GetParam();
  for (const bool swapped : {false, true}) {
    TestShape a(c.kindA, c.a), b(c.kindB, c.b);
    double distance = -1;
    ASSERT_EQ(swapped ? GksProximity(b.get(), a.get(), &distance, c.filled)
                      : GksProximity(a.get(), b.get(), &distance, c.filled),
              GK_SUCCESS);
    EXPECT_NEAR(distance, c.expected, 1e-9) << (swapped ? "swapped" : "");
    EXPECT_TRUE(a->flags & GK_EXTENT_FLAG);
  }
}

const std::vector<GkSysPoint> kSquare = rect(100, 100, 200, 200);

INSTANTIATE_TEST_SUITE_P(
    Cases, Proximity,
    testing::Values(
        DistanceCase{"CrossingLines", GK_SHAPE_LINE, {{100, 100}, {200, 200}}, GK_SHAPE_LINE,
                     {{100, 200}, {200, 100}}, 0, 0.0},
        DistanceCase{"PointInsideAreaFilled", GK_SHAPE_POINT, {{130, 150}}, GK_SHAPE_AREA, kSquare, 1, 0.0},
        DistanceCase{"PointInsideAreaToRing", GK_SHAPE_POINT, {{130, 150}}, GK_SHAPE_AREA, kSquare, 0, 30.0},
        DistanceCase{"ParallelSegments", GK_SHAPE_LINE, {{100, 100}, {200, 100}}, GK_SHAPE_LINE,
                     {{120, 107}, {180, 107}}, 0, 7.0},
        DistanceCase{"CollinearSegmentsGap", GK_SHAPE_LINE, {{100, 100}, {200, 100}}, GK_SHAPE_LINE,
                     {{230, 100}, {300, 100}}, 0, 30.0},
        DistanceCase{"DiagonalGap", GK_SHAPE_LINE, {{100, 100}, {200, 100}}, GK_SHAPE_SIMPLE_LINE,
                     {{203, 104}, {300, 300}}, 0, 5.0},
        DistanceCase{"IdenticalPoints", GK_SHAPE_POINT, {{5, 5}}, GK_SHAPE_POINT, {{5, 5}}, 0, 0.0},
        DistanceCase{"ClosestPairOfMultipoints", GK_SHAPE_MULTIPOINT, {{0, 0}, {100, 100}, {50, 0}},
                     GK_SHAPE_MULTIPOINT, {{300, 300}, {53, 4}}, 0, 5.0},
        DistanceCase{"LineInsideAreaFilled", GK_SHAPE_LINE, {{120, 120}, {150, 150}}, GK_SHAPE_AREA, kSquare, 1,
                     0.0},
        DistanceCase{"LineInsideAreaToRing", GK_SHAPE_LINE, {{120, 120}, {150, 150}}, GK_SHAPE_AREA, kSquare, 0,
                     20.0},
        DistanceCase{"PointInHoleIsOutside", GK_SHAPE_POINT, {{150, 150}}, GK_SHAPE_AREA,
                     gktest::concat({kSquare, rect(140, 140, 160, 160, true)}), 1, 10.0},
        DistanceCase{"FootRoundedOntoTheVertex", GK_SHAPE_SIMPLE_LINE, {{6, 6}, {2, 0}}, GK_SHAPE_POINT, {{4, 4}}, 0,
                     2 / std::sqrt(13.0)},
        DistanceCase{"FootRoundedOntoTheAreaCorner", GK_SHAPE_SIMPLE_LINE, {{6, 6}, {2, 0}}, GK_SHAPE_AREA,
                     rect(2, 4, 4, 7), 1, 2 / std::sqrt(13.0)},
        DistanceCase{"NearestPart", GK_SHAPE_MULTILINE, {{0, 0}, {10, 0}, kSeparator, {500, 500}, {500, 600}},
                     GK_SHAPE_POINT, {{497, 550}}, 0, 3.0}),
    [](const testing::TestParamInfo<DistanceCase> &info) { return info.param.name; });

TEST(Proximity, Errors) {
  TestShape point(GK_SHAPE_POINT, {{1, 1}});
  TestShape nil(GK_SHAPE_NIL, {{1, 1}});
  double distance = 42;
  EXPECT_EQ(GksProximity(point.get(), nil.get(), &distance, 0), GK_INVALID_KIND);
  EXPECT_EQ(GksProximity(point.get(), nullptr, &distance, 0), GK_NULL_ARGUMENT);
  GkShape empty{};
  empty.kind = GK_SHAPE_POINT;
  EXPECT_EQ(GksProximity(point.get(), &empty, &distance, 0), GK_NULL_ARGUMENT);
  EXPECT_EQ(distance, 42);
}

} // namespace

} // namespace fdist_test
