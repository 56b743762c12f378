#include "ops/arcs.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "ops/tests/test_shape.h"

namespace arcs_test
{

namespace {

const GkSysPoint kCentre{10000, 10000};

GkSysPoint onCircle(double degrees, double radius = 1000.0) {
  const double a = degrees * std::numbers::pi / 180.0;
  return {kCentre.x + std::llround(std::cos(a) * radius), kCentre.y + std::llround(std::sin(a) * radius)};
}

double angleOf(const GkSysPoint &p) {
  double a = std::atan2(static_cast<double>(p.y - kCentre.y), static_cast<double>(p.x - kCentre.x)) * 180.0 / std::numbers::pi;
  return a < 0 ? a + 360.0 : a;
}

TEST(ArcSegment, SmallRadiusOrFewStepsGiveTheEnds) {
  const GkSysPoint s{10, 10}, e{12, 11};
  GkSysPoint out[4];
  EXPECT_EQ(GksArcSegment(&s, &e, &kCentre, 1.5, 8, out), 2);
  EXPECT_EQ(GksArcSegment(&s, &e, &kCentre, 1000.0, 1, out), 2);
  EXPECT_EQ(GksArcSegment(&s, &e, &kCentre, 1000.0, 0, out), 2);
  EXPECT_EQ(out[1], e);
}

TEST(ArcSegment, FullTurnClosesTheRing) {
  GkSysPoint out[10];
  const GkSysPoint onGrid = onCircle(0);
  EXPECT_EQ(GksArcSegment(&onGrid, &onGrid, &kCentre, 1000.0, 8, out), 9);
  EXPECT_EQ(out[8], onGrid);
  const GkSysPoint offGrid = onCircle(10);
  EXPECT_EQ(GksArcSegment(&offGrid, &offGrid, &kCentre, 1000.0, 8, out), 10);
  EXPECT_EQ(out[9], offGrid);
}

TEST(ArcSegment, DirectionFollowsTheSignOfN) {
  const GkSysPoint s = onCircle(12), e = onCircle(348);
  std::vector<GkSysPoint> out(38);
  /* Counter-clockwise: 336 degrees, grid points every 10 degrees from 20 to 340. */
  int32_t n = GksArcSegment(&s, &e, &kCentre, 1000.0, 36, out.data());
  ASSERT_EQ(n, 2 + 33);
  for (int32_t i = 1; i + 1 < n; ++i) EXPECT_NEAR(angleOf(out[i]), 10.0 + 10.0 * i, 0.1);
  /* Clockwise: 24 degrees through 10, 0 and 350. */
  n = GksArcSegment(&s, &e, &kCentre, 1000.0, -36, out.data());
  ASSERT_EQ(n, 5);
  EXPECT_EQ(out[2], onCircle(0));
  EXPECT_NEAR(angleOf(out[3]), 350.0, 0.1);
  /* From 348 to 12 counter-clockwise also passes 0. */
  n = GksArcSegment(&e, &s, &kCentre, 1000.0, 36, out.data());
  ASSERT_EQ(n, 5);
  EXPECT_EQ(out[2], onCircle(0));
}

TEST(ArcSegment, ArcsOfOneCircleShareGridPoints) {
  GkSysPoint a[20], b[20];
  const GkSysPoint s1 = onCircle(3), e1 = onCircle(100), s2 = onCircle(47), e2 = onCircle(170);
  const int32_t na = GksArcSegment(&s1, &e1, &kCentre, 1000.0, 16, a);
  const int32_t nb = GksArcSegment(&s2, &e2, &kCentre, 1000.0, 16, b);
  ASSERT_GE(na, 4);
  ASSERT_GE(nb, 4);
  EXPECT_EQ(a[3], b[1]) << "the 67.5 degree grid point";
  EXPECT_EQ(a[4], b[2]) << "the 90 degree grid point";
}

TEST(PointOnArc, EndsCountAndAFullCircleTakesAll) {
  const GkArc quarter = {onCircle(0), onCircle(90), kCentre, 1000.0};
  EXPECT_EQ(GksPointOnArc(&quarter.start, &quarter), 1);
  EXPECT_EQ(GksPointOnArc(&quarter.end, &quarter), 1);
  const GkSysPoint mid = onCircle(45), opposite = onCircle(200);
  EXPECT_EQ(GksPointOnArc(&mid, &quarter), 1);
  EXPECT_EQ(GksPointOnArc(&opposite, &quarter), 0);
  const GkArc reflex = {onCircle(90), onCircle(0), kCentre, 1000.0};
  EXPECT_EQ(GksPointOnArc(&opposite, &reflex), 1);
  EXPECT_EQ(GksPointOnArc(&mid, &reflex), 0);
  const GkArc full = {onCircle(30), onCircle(30), kCentre, 1000.0};
  EXPECT_EQ(GksPointOnArc(&opposite, &full), 1);
  EXPECT_EQ(GksPointOnArc(&mid, &full), 1);
}

TEST(SectAA, ConcentricArcs) {
  GkSysPoint out[2];
  const GkArc a = {onCircle(0), onCircle(90), kCentre, 1000.0};
  GkArc b = {onCircle(45), onCircle(180), kCentre, 1001.5};
  ASSERT_EQ(GksSectAA(&a, &b, out), 2) << "1.5 apart still counts as one circle";
  EXPECT_EQ(out[0], b.start) << "ordered along the first arc";
  EXPECT_EQ(out[1], a.end);
  b.radius = 1001.6;
  EXPECT_EQ(GksSectAA(&a, &b, out), 0);
  const GkArc next = {onCircle(90), onCircle(180), kCentre, 1000.0};
  ASSERT_EQ(GksSectAA(&a, &next, out), 1) << "arcs sharing an end point";
  EXPECT_EQ(out[0], a.end);
}

TEST(SectAA, CrossingAndTangentCircles) {
  GkSysPoint out[2];
  /* Circles of radius 5 around (100,100) and (106,100) meet at (103,96) and (103,104). */
  const GkArc a = {{105, 100}, {105, 100}, {100, 100}, 5.0};
  const GkArc b = {{101, 100}, {101, 100}, {106, 100}, 5.0};
  ASSERT_EQ(GksSectAA(&a, &b, out), 2);
  EXPECT_EQ(out[0], (GkSysPoint{103, 104})) << "first counter-clockwise from a's start";
  EXPECT_EQ(out[1], (GkSysPoint{103, 96}));
  /* Only the upper half of b: one point left. */
  const GkArc upper = {{111, 100}, {101, 100}, {106, 100}, 5.0};
  ASSERT_EQ(GksSectAA(&a, &upper, out), 1);
  EXPECT_EQ(out[0], (GkSysPoint{103, 104}));
  /* Tangent circles touch once. */
  const GkArc tangent = {{115, 100}, {115, 100}, {110, 100}, 5.0};
  ASSERT_EQ(GksSectAA(&a, &tangent, out), 1);
  EXPECT_EQ(out[0], (GkSysPoint{105, 100}));
  const GkArc far = {{200, 100}, {200, 100}, {195, 100}, 5.0};
  EXPECT_EQ(GksSectAA(&a, &far, out), 0);
}

TEST(SectAL, SegmentAgainstArc) {
  GkSysPoint out[2];
  const GkArc circle = {{110, 100}, {110, 100}, {100, 100}, 10.0};
  const GkSysPoint inside[2] = {{98, 98}, {103, 101}};
  EXPECT_EQ(GksSectAL(inside, &circle, out), 0);
  const GkSysPoint across[2] = {{80, 100}, {120, 100}};
  ASSERT_EQ(GksSectAL(across, &circle, out), 2);
  EXPECT_EQ(out[0], (GkSysPoint{110, 100})) << "the arc starts there";
  EXPECT_EQ(out[1], (GkSysPoint{90, 100}));
  const GkSysPoint endsOnCircle[2] = {{100, 100}, {100, 110}};
  ASSERT_EQ(GksSectAL(endsOnCircle, &circle, out), 1);
  EXPECT_EQ(out[0], (GkSysPoint{100, 110}));
  const GkArc lowerHalf = {{90, 100}, {110, 100}, {100, 100}, 10.0};
  const GkSysPoint vertical[2] = {{100, 80}, {100, 120}};
  ASSERT_EQ(GksSectAL(vertical, &lowerHalf, out), 1);
  EXPECT_EQ(out[0], (GkSysPoint{100, 90}));
  const GkSysPoint tangent[2] = {{90, 110}, {110, 110}};
  ASSERT_EQ(GksSectAL(tangent, &circle, out), 1);
  EXPECT_EQ(out[0], (GkSysPoint{100, 110}));
}

} // namespace

} // namespace arcs_test
