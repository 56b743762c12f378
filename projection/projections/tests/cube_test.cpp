// Cube: the belt, the caps on the columns each Option names, the hemisphere
// squares, round trips, and plane points outside the map.
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace cube_test
{

using namespace test_systems;

namespace
{

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kPi = 3.141592653589793;
constexpr double kA = 6378137.0;
enum : int32_t { kMeridian = 2, kOption = 15 };

Direct cube(double option, double lambda0 = 0.0)
{
  return Direct(kp_cube_fwd, kp_cube_inv, kA, 0.0, {{kMeridian, lambda0}, {kOption, option}});
}

void expect_point(const Direct &d, double lambda, double phi, double x, double y)
{
  double point[] = {lambda, phi};
  ASSERT_EQ(d.forward(1, point), 1);
  EXPECT_NEAR(point[0], x, 1e-6) << lambda << " " << phi;
  EXPECT_NEAR(point[1], y, 1e-6) << lambda << " " << phi;
}

TEST(Cube, BeltCapsAndOptions)
{
  // Latitudes of +-pi/4 stay in the belt.
  expect_point(cube(0), 0.3, kQuarterPi, kA * 0.3, kA * kQuarterPi);
  expect_point(cube(0), -0.3, -kQuarterPi, -kA * 0.3, -kA * kQuarterPi);
  // Option 10: both caps on column 2.
  expect_point(cube(10), 0.0, kHalfPi, kA * kQuarterPi, kA * kHalfPi);
  expect_point(cube(10), 0.0, -kHalfPi, kA * kQuarterPi, -kA * kHalfPi);
  // Option 9: north cap on column 2, south cap under column 1.
  expect_point(cube(9), 1.0, kHalfPi, kA * kQuarterPi, kA * kHalfPi);
  expect_point(cube(9), 1.0, -kHalfPi, -kA * kQuarterPi, -kA * kHalfPi);
  // Option 901: the north pole at the centre of column 0's square, the
  // equator on the square of half-side pi/2 about it.
  expect_point(cube(901), 0.0, kHalfPi, -3.0 * kA * kQuarterPi, kA * kHalfPi);
  double equator[] = {0.3, 0.0, 2.0, 0.0, -1.2, 0.0};
  ASSERT_EQ(cube(901).forward(3, equator), 3);
  for (int32_t i = 0; i < 3; ++i) {
    const double dx = std::fabs(equator[2 * i] / kA + 3.0 * kQuarterPi);
    const double dy = std::fabs(equator[2 * i + 1] / kA - kHalfPi);
    EXPECT_NEAR(std::fmax(dx, dy), kHalfPi, 1e-12) << i;
  }

  // Options out of range: 16 as 15, -2 as 0, 2.9995 as 3.
  struct Same {
    double given, as;
  } same[] = {{16.0, 15.0}, {-2.0, 0.0}, {2.9995, 3.0}, {1e300, 15.0}, {std::nan(""), 0.0}};
  for (const Same &c : same) {
    double a[] = {0.4, 1.2, -2.0, -1.0}, b[] = {0.4, 1.2, -2.0, -1.0};
    cube(c.given).forward(2, a);
    cube(c.as).forward(2, b);
    for (int32_t i = 0; i < 4; ++i)
      EXPECT_EQ(a[i], b[i]) << c.given;
  }
}

// Forward then inverse returns every point (to 1 mm) under each layout and
// both hemisphere squares; poles come back with longitude pi.
TEST(Cube, RoundTrips)
{
  for (const double option : {0.0, 5.0, 6.0, 9.0, 10.0, 15.0, 901.0, 902.0}) {
    const Direct d = cube(option, 0.5);
    std::vector<double> points;
    for (double lat = -89.0; lat <= 89.0; lat += 4.5)
      for (double lon = -179.0; lon <= 180.0; lon += 7.0)
        points.insert(points.end(), {lon * kDegree, lat * kDegree});
    const int32_t n = static_cast<int32_t>(points.size() / 2);
    const RoundTrip trip = round_trip(d, points);
    ASSERT_EQ(trip.forward, n);
    ASSERT_EQ(trip.inverse, n) << option;
    for (int32_t i = 0; i < n; ++i)
      EXPECT_LT(trip.distance[i], 1e-3)
          << option << " " << points[2 * i] / kDegree << " " << points[2 * i + 1] / kDegree;
    double pole[] = {0.2, kHalfPi};
    d.forward(1, pole);
    ASSERT_EQ(d.inverse(1, pole), 1);
    EXPECT_EQ(pole[0], kPi);
    EXPECT_NEAR(pole[1], kHalfPi, 1e-12);
  }
}

// Cap row points outside the cap's column, beyond the cap's outer side, or
// beyond the hemisphere square's reach have no image.
TEST(Cube, PointsOutsideTheMapHaveNoImage)
{
  struct Case {
    double option, x, y; // in units of a
  } cases[] = {
      {10.0, -2.0, 0.6 * kPi},
      {10.0, 0.5, -0.8 * kPi},
      {10.0, 0.5, 0.9 * kPi},
      {901.0, 1.0, 0.0},
      {901.0, -3.0 * kQuarterPi, kHalfPi + 3.3},
  };
  for (const Case &c : cases) {
    double points[] = {c.x * kA, c.y * kA, 0.1 * kA, 0.2 * kA};
    EXPECT_EQ(cube(c.option).inverse(2, points), 1) << c.option << " " << c.x;
    EXPECT_TRUE(std::isnan(points[0]) && std::isnan(points[1])) << c.option << " " << c.x;
  }
}

} // namespace

} // namespace cube_test
