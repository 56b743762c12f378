// The two-point equidistant horizon: the band around the arc joining the
// antipodes of the control points, measured against that arc by vector
// geometry on the unit sphere.
#include "horizon/tests/horizon_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace two_point_horizon_test
{

using namespace horizon_tests;

namespace
{

using Vec = std::array<double, 3>;

Vec unit(double lon, double lat)
{
  return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}
Vec cross(const Vec &u, const Vec &v)
{
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}
double dot(const Vec &u, const Vec &v)
{
  return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}
double angle(const Vec &u, const Vec &v)
{
  const Vec c = cross(u, v);
  return std::atan2(std::sqrt(dot(c, c)), dot(u, v));
}

// Distance in metres from a point to the shorter great-circle arc between
// the antipodes of the two control points (lon, lat in degrees).
double distance_to_fold(double lon1, double lat1, double lon2, double lat2, double lon, double lat)
{
  const Vec q1 = unit((lon1 + 180) * kDeg, -lat1 * kDeg);
  const Vec q2 = unit((lon2 + 180) * kDeg, -lat2 * kDeg);
  const Vec p = unit(lon, lat);
  Vec normal = cross(q1, q2);
  const double length = std::sqrt(dot(normal, normal));
  for (double &c : normal)
    c /= length;
  const double off = std::asin(std::clamp(dot(p, normal), -1.0, 1.0));
  // The foot of the perpendicular lies on the arc when it is between q1
  // and q2 seen from both ends.
  const Vec foot_side1 = cross(q1, p);
  const Vec foot_side2 = cross(p, q2);
  if (dot(foot_side1, normal) >= 0 && dot(foot_side2, normal) >= 0)
    return std::fabs(off) * kWgs84A;
  return std::min(angle(p, q1), angle(p, q2)) * kWgs84A;
}

Horizon two_point(double lon1, double lat1, double lon2, double lat2)
{
  return call(kp_horizon_twopoint_equidistant, kWgs84A, kWgs84E2,
              {{8, lon1 * kDeg}, {3, lat1 * kDeg}, {9, lon2 * kDeg}, {4, lat2 * kDeg}});
}

struct Bounds {
  double west = 1e9, south = 1e9, east = -1e9, north = -1e9;
};
Bounds bounds(const KP_HORIZON &h)
{
  Bounds b;
  for (int i = 0; i < h.vertex_count; ++i) {
    b.west = std::min(b.west, x(h, i));
    b.east = std::max(b.east, x(h, i));
    b.south = std::min(b.south, y(h, i));
    b.north = std::max(b.north, y(h, i));
  }
  return b;
}

TEST(TwoPointHorizon, RingsByShapeOfTheFold)
{
  struct Case {
    double lon1, lat1, lon2, lat2;
    int32_t vertices, code;
  };
  const Case cases[] = {
      {-100, 40, -60, 50, 1473, 1}, // general ring
      {0, 5, 175, 10, 2965, 2},     // general ring densified near the pole
      {0, 10, 180, 20, 2950, 3},    // the fold crosses a pole
      {0, 90, 30, 40, 1480, 3},     // the fold ends at a pole
      {-20, -30, 40, 10, 1473, 2},  // drawn west of the anti-meridian
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.lon1 << " " << c.lat1 << " " << c.lon2 << " " << c.lat2);
    Horizon h = two_point(c.lon1, c.lat1, c.lon2, c.lat2);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 1);
    EXPECT_EQ(h->flag, 1);
    EXPECT_EQ(h->kind, 0);
    EXPECT_EQ(h->code, c.code);
    ASSERT_EQ(h->vertex_count, c.vertices);
    const int last = h->vertex_count - 1;
    EXPECT_EQ(x(*h, last), x(*h, 0));
    EXPECT_EQ(y(*h, last), y(*h, 0));
    // Every vertex off the pole lines lies on the band's edge.
    for (int i = 0; i < h->vertex_count; ++i) {
      if (std::fabs(y(*h, i)) > 89.99 * kDeg)
        continue;
      ASSERT_NEAR(distance_to_fold(c.lon1, c.lat1, c.lon2, c.lat2, x(*h, i), y(*h, i)), 100.0, 0.01)
          << i;
    }
  }
}

TEST(TwoPointHorizon, GeneralRingStaysAroundTheFold)
{
  Horizon h = two_point(-100, 40, -60, 50);
  ASSERT_NE(h, nullptr);
  const Bounds b = bounds(*h);
  EXPECT_NEAR(b.west / kDeg, 80.0, 0.01);
  EXPECT_NEAR(b.east / kDeg, 120.0, 0.01);
  EXPECT_NEAR(b.south / kDeg, -50.0, 0.01);
  EXPECT_NEAR(b.north / kDeg, -40.0, 0.01);
}

TEST(TwoPointHorizon, PolarRingsStartOnThePoleLine)
{
  struct Case {
    double lon1, lat1, lon2, lat2;
    double x0, x1, pole;
  };
  const Case cases[] = {
      {0, 10, 180, 20, 180, -180, -90},
      {0, 90, 30, 40, 30, -330, -90},
  };
  for (const Case &c : cases) {
    Horizon h = two_point(c.lon1, c.lat1, c.lon2, c.lat2);
    ASSERT_NE(h, nullptr);
    EXPECT_NEAR(x(*h, 0) / kDeg, c.x0, 1e-9);
    EXPECT_NEAR(y(*h, 0) / kDeg, c.pole, 1e-9);
    EXPECT_NEAR(x(*h, 1) / kDeg, c.x1, 1e-9);
    EXPECT_NEAR(y(*h, 1) / kDeg, c.pole, 1e-9);
  }
}

TEST(TwoPointHorizon, CoincidingAndAntipodalPoints)
{
  Horizon same = two_point(10, 40, 10, 40);
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->flag, 1);
  EXPECT_EQ(same->kind, 0);
  EXPECT_EQ(same->code, 2);
  ASSERT_EQ(same->vertex_count, 1441);
  for (int i = 0; i < same->vertex_count; ++i)
    ASSERT_NEAR(central_angle(-170 * kDeg, -40 * kDeg, x(*same, i), y(*same, i)), 2e-7, 1e-12);

  EXPECT_EQ(two_point(10, 20, -170, -20), nullptr);
  EXPECT_EQ(two_point(0, 90, 0, -90), nullptr);
  EXPECT_EQ(two_point(NAN, 20, 30, 40), nullptr);
}

} // namespace

} // namespace two_point_horizon_test
