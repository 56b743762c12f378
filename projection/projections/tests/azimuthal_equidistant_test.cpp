// Azimuthal and two-point equidistant: true distances and azimuths from the
// origin on the ellipsoid, the polar aspects, the control points of the
// two-point projection, its equal and antipodal control points.
#include "kp_geodetic.h"
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace azimuthal_equidistant_test
{

using namespace test_systems;

namespace
{

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
enum : int32_t {
  kMeridian = 2,
  kLatitude1 = 3,
  kLatitude2 = 4,
  kOrigin = 6,
  kLongitude1 = 8,
  kLongitude2 = 9
};
constexpr double kA = 6378137.0;

Direct azimuthal(double e2, double lambda0, double phi1)
{
  return Direct(kp_azimuthal_equidistant_fwd, kp_azimuthal_equidistant_inv, kA, e2,
                {{kMeridian, lambda0}, {kOrigin, phi1}});
}

Direct two_point(double e2, double lambda1, double phi1, double lambda2, double phi2)
{
  return Direct(
      kp_two_point_equidistant_fwd, kp_two_point_equidistant_inv, kA, e2,
      {{kLongitude1, lambda1}, {kLatitude1, phi1}, {kLongitude2, lambda2}, {kLatitude2, phi2}});
}

// Every distance and azimuth from the origin is the geodesic's; the inverse
// returns the point; the origin maps to (0, 0) on the ellipsoid and sphere.
TEST(AzimuthalEquidistant, GeodesicDistanceAndAzimuth)
{
  const double lambda0 = 10.0 * kDegree;
  for (const double phi1 : {0.0, 50.0 * kDegree, -33.0 * kDegree}) {
    const Direct aeqd = azimuthal(kWgs84E2, lambda0, phi1);
    for (const double lon : {-170.0, -20.0, 10.0, 11.0, 120.0})
      for (const double lat : {-80.0, -10.0, 0.0, 45.0, 89.0}) {
        const double lambda = lon * kDegree;
        const double phi = lat * kDegree;
        double s = 0.0, azimuth = 0.0;
        kp_geodesic_distance(kA, kWgs84E2, lambda0, phi1, lambda, phi, &s, &azimuth, nullptr);
        double point[] = {lambda, phi};
        ASSERT_EQ(aeqd.forward(1, point), 1);
        EXPECT_NEAR(std::hypot(point[0], point[1]), s, 1e-6) << phi1 << " " << lon << " " << lat;
        if (s > 1.0) {
          EXPECT_NEAR(std::remainder(std::atan2(point[0], point[1]) - azimuth, 2.0 * kPi), 0.0,
                      1e-12);
        }
        ASSERT_EQ(aeqd.inverse(1, point), 1);
        EXPECT_NEAR(std::remainder(point[0] - lambda, 2.0 * kPi), 0.0, 1e-12);
        EXPECT_NEAR(point[1], phi, 1e-12);
      }
  }
  for (const double e2 : {kWgs84E2, 0.0}) {
    double origin[] = {lambda0, 0.4};
    ASSERT_EQ(azimuthal(e2, lambda0, 0.4).forward(1, origin), 1);
    EXPECT_EQ(origin[0], 0.0);
    EXPECT_EQ(origin[1], 0.0);
  }
}

// The polar aspects lay off the meridian distance from the pole.
TEST(AzimuthalEquidistant, PolarAspects)
{
  const double mp = kp_q90(kA, kWgs84E2);
  const double m80 = kp_q(kA, kWgs84E2, 80.0 * kDegree);
  struct Case {
    double e2, phi1, lat, y;
  } cases[] = {
      {kWgs84E2, kHalfPi, 80.0, -(mp - m80)},
      {0.0, kHalfPi, 80.0, -kA * kPi / 18.0},
      {kWgs84E2, -kHalfPi, -80.0, mp - m80},
      {0.0, -kHalfPi, -80.0, kA * kPi / 18.0},
  };
  for (const Case &c : cases) {
    const Direct aeqd = azimuthal(c.e2, 0.3, c.phi1);
    double points[] = {0.3, c.lat * kDegree, 2.0, c.lat * kDegree / 2.0};
    ASSERT_EQ(aeqd.forward(2, points), 2);
    EXPECT_NEAR(points[0], 0.0, 1e-9);
    EXPECT_NEAR(points[1], c.y, 1e-6);
    ASSERT_EQ(aeqd.inverse(2, points), 2);
    EXPECT_NEAR(points[0], 0.3, 1e-14);
    EXPECT_NEAR(points[1], c.lat * kDegree, 1e-12);
    EXPECT_NEAR(points[2], 2.0, 1e-14);
    EXPECT_NEAR(points[3], c.lat * kDegree / 2.0, 1e-12);
  }
}

// The spherical antipode of the origin gets a finite position.
TEST(AzimuthalEquidistant, SphericalAntipodeIsFinite)
{
  const Direct aeqd = azimuthal(0.0, 0.0, 0.5);
  double antipode[] = {kPi, -0.5};
  ASSERT_EQ(aeqd.forward(1, antipode), 1);
  EXPECT_TRUE(std::isfinite(antipode[0]) && std::isfinite(antipode[1]));
}

// Control points (0, 0) and (90, 0): at -a pi/4 and a pi/4 on the x axis,
// the north pole above it; whatever e2.
TEST(TwoPointEquidistant, ControlPointsOnTheAxis)
{
  for (const double e2 : {kWgs84E2, 0.0}) {
    const Direct tpeqd = two_point(e2, 0.0, 0.0, kHalfPi, 0.0);
    double points[] = {0.0, 0.0, kHalfPi, 0.0, 1.0, kHalfPi, 1.2, -0.7};
    ASSERT_EQ(tpeqd.forward(4, points), 4);
    EXPECT_NEAR(points[0], -kA * kPi / 4.0, 1e-6);
    EXPECT_NEAR(points[1], 0.0, 1e-6);
    EXPECT_NEAR(points[2], kA * kPi / 4.0, 1e-6);
    EXPECT_NEAR(points[3], 0.0, 1e-6);
    EXPECT_NEAR(points[4], 0.0, 1e-6);
    EXPECT_GT(points[5], 0.0);
    EXPECT_LT(points[7], 0.0);
    ASSERT_EQ(tpeqd.inverse(4, points), 4);
    EXPECT_NEAR(points[5], kHalfPi, 1e-12);
    EXPECT_NEAR(points[6], 1.2, 1e-12);
    EXPECT_NEAR(points[7], -0.7, 1e-12);
  }
}

// Control points on the equator, eastward or westward, across the
// antimeridian: every point comes back (the frame's pole is a pole of the
// earth there).
TEST(TwoPointEquidistant, ControlPointsOnTheEquator)
{
  const double pairs[][2] = {{0.0, kHalfPi}, {kHalfPi, 0.0}, {3.0, -2.5}, {-2.5, 3.0}};
  for (const auto &pair : pairs) {
    const Direct tpeqd = two_point(0.0, pair[0], 0.0, pair[1], 0.0);
    for (const double lambda : {-3.0, -1.0, 0.2, 1.2, 2.9})
      for (const double phi : {-1.2, -0.3, 0.0, 0.7}) {
        double point[] = {lambda, phi};
        ASSERT_EQ(tpeqd.forward(1, point), 1);
        ASSERT_EQ(tpeqd.inverse(1, point), 1);
        // On the control points' great circle the latitude comes from the
        // arc cosine of a number next to 1: 1.5e-8 at most.
        EXPECT_NEAR(point[1], phi, phi == 0.0 ? 2e-8 : 1e-12)
            << pair[0] << " " << lambda << " " << phi;
        EXPECT_NEAR(std::remainder(point[0] - lambda, 2.0 * kPi), 0.0, 1e-12)
            << pair[0] << " " << lambda << " " << phi;
      }
  }
}

// Equal control points give the spherical azimuthal equidistant about them,
// bit for bit; antipodal ones convert nothing.
TEST(TwoPointEquidistant, EqualAndAntipodalControlPoints)
{
  const Direct equal = two_point(kWgs84E2, 0.4, 0.7, 0.4, 0.7);
  const Direct about = azimuthal(0.0, 0.4, 0.7);
  double a[] = {1.0, 0.2, -2.0, -0.9}, b[] = {1.0, 0.2, -2.0, -0.9};
  EXPECT_EQ(equal.forward(2, a), 2);
  EXPECT_EQ(about.forward(2, b), 2);
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
  EXPECT_EQ(equal.inverse(2, a), 2);
  EXPECT_EQ(about.inverse(2, b), 2);
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);

  const Direct antipodal = two_point(0.0, 0.4, 0.7, 0.4 - kPi, -0.7);
  double points[] = {1.0, 0.2};
  EXPECT_EQ(antipodal.forward(1, points), 0);
  EXPECT_EQ(points[0], 1.0);
  EXPECT_EQ(points[1], 0.2);
  EXPECT_EQ(antipodal.inverse(1, points), 0);
  EXPECT_EQ(points[0], 1.0);
  EXPECT_EQ(points[1], 0.2);
}

} // namespace

} // namespace azimuthal_equidistant_test
