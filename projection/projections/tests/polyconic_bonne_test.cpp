// Polyconic and Bonne: the polyconic origin, equator and poles, its Newton
// inverse (round trips, the antimeridian, a plane point that never settles),
// Bonne's sinusoidal and Werner limits and its southern parallels.
#include "kp_geodetic.h"
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>

namespace polyconic_bonne_test
{

using namespace test_systems;

namespace
{

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
enum : int32_t { kMeridian = 2, kParallel1 = 3, kOrigin = 6 };
constexpr double kA = 6378137.0;
constexpr double kClarke1866A = 6378206.4;
const double kClarke1866E2 = [] {
  const double f = 1.0 / 294.9786982;
  return (2.0 - f) * f;
}();

Direct polyconic(double a, double e2, double lambda0, double phi0)
{
  return Direct(kp_polyconic_fwd, kp_polyconic_inv, a, e2, {{kMeridian, lambda0}, {kOrigin, phi0}});
}

Direct bonne(double e2, double lambda0, double phi1)
{
  return Direct(kp_bonne_fwd, kp_bonne_inv, kA, e2, {{kMeridian, lambda0}, {kParallel1, phi1}});
}

// The origin, a point of the equator and the poles, on the ellipsoid and
// the sphere; the inverse of the equator's image needs no iteration.
TEST(Polyconic, OriginEquatorAndPoles)
{
  const double lambda0 = -96.0 * kDegree;
  const double phi0 = 30.0 * kDegree;
  for (const double e2 : {kClarke1866E2, 0.0}) {
    const Direct p = polyconic(kClarke1866A, e2, lambda0, phi0);
    const double m0 = e2 == 0.0 ? kClarke1866A * phi0 : kp_q(kClarke1866A, e2, phi0);
    double points[] = {lambda0, phi0, lambda0 + 0.5, 0.0, 1.0, kHalfPi, -2.0, -kHalfPi};
    ASSERT_EQ(p.forward(4, points), 4);
    EXPECT_EQ(points[0], 0.0);
    EXPECT_NEAR(points[1], 0.0, 1e-9);
    EXPECT_NEAR(points[2], kClarke1866A * 0.5, 1e-9);
    EXPECT_EQ(points[3], -m0);
    EXPECT_EQ(points[4], 0.0);
    EXPECT_EQ(points[6], 0.0);
    if (e2 == 0.0)
      EXPECT_NEAR(points[5], kClarke1866A * (kHalfPi - phi0), 1e-6);
    else
      EXPECT_NEAR(points[5], kp_q90(kClarke1866A, e2) - m0, 1e-6);

    double equator[] = {kClarke1866A * 0.25, -m0};
    ASSERT_EQ(p.inverse(1, equator), 1);
    EXPECT_EQ(equator[1], 0.0);
    EXPECT_NEAR(equator[0], lambda0 + 0.25, 1e-15);
  }
}

// Snyder's ellipsoidal example through the drivers comes back from the
// inverse; on the sphere the latitude returns within 1e-9 rad up to 150
// degrees from the central meridian and 85 degrees of latitude.
TEST(Polyconic, InverseReturnsTheForwardPoint)
{
  const Direct clarke = polyconic(kClarke1866A, kClarke1866E2, -96.0 * kDegree, 30.0 * kDegree);
  double snyder[] = {-75.0 * kDegree, 40.0 * kDegree};
  ASSERT_EQ(clarke.forward(1, snyder), 1);
  EXPECT_NEAR(snyder[0], 1776774.540, 1e-3);
  EXPECT_NEAR(snyder[1], 1319657.776, 1e-3);
  ASSERT_EQ(clarke.inverse(1, snyder), 1);
  EXPECT_NEAR(snyder[0], -75.0 * kDegree, 1e-14);
  EXPECT_NEAR(snyder[1], 40.0 * kDegree, 1e-14);

  const Direct sphere = polyconic(kA, 0.0, 0.3, 0.2);
  for (double dl = -150.0; dl <= 150.0; dl += 10.0)
    for (double lat = -85.0; lat <= 85.0; lat += 5.0) {
      double point[] = {0.3 + dl * kDegree, lat * kDegree};
      ASSERT_EQ(sphere.forward(1, point), 1);
      ASSERT_EQ(sphere.inverse(1, point), 1) << dl << " " << lat;
      EXPECT_NEAR(point[1], lat * kDegree, 1e-9) << dl << " " << lat;
      EXPECT_NEAR(std::remainder(point[0] - 0.3 - dl * kDegree, 2.0 * kPi), 0.0, 1e-8)
          << dl << " " << lat;
    }
}

// A point of the antimeridian stays on the side of its x.
TEST(Polyconic, AntimeridianKeepsItsSide)
{
  for (const double e2 : {kWgs84E2, 0.0}) {
    const Direct p = polyconic(kA, e2, 0.0, 0.0);
    for (const double side : {1.0, -1.0}) {
      double point[] = {side * kPi, 0.6};
      ASSERT_EQ(p.forward(1, point), 1);
      EXPECT_EQ(point[0] > 0.0, side > 0.0);
      ASSERT_EQ(p.inverse(1, point), 1);
      EXPECT_NEAR(point[0], side * kPi, 1e-9) << e2;
      EXPECT_NEAR(point[1], 0.6, 1e-12) << e2;
    }
  }
}

// A plane point far beyond the image never settles: the call ends with 0,
// the points before it converted, it and the later ones untouched. A NaN
// point has no image and ends nothing.
TEST(Polyconic, InverseGivesUpOnAPointThatDoesNotSettle)
{
  for (const double e2 : {0.0, kWgs84E2}) {
    const Direct p = polyconic(kA, e2, 0.0, 0.0);
    const double far_x = e2 == 0.0 ? 0.215976708074836 * kA : 0.0010703264034279817 * kA;
    const double far_y = e2 == 0.0 ? -2473.114297752966 * kA : 2046563.492604264 * kA;
    double points[] = {1000.0, 2000.0, far_x, far_y, 3000.0, 4000.0};
    EXPECT_EQ(p.inverse(3, points), 0) << e2;
    EXPECT_LT(std::fabs(points[0]), 1e-3);
    EXPECT_EQ(points[2], far_x);
    EXPECT_EQ(points[3], far_y);
    EXPECT_EQ(points[4], 3000.0);
    EXPECT_EQ(points[5], 4000.0);

    double nan_point[] = {std::nan(""), 1000.0, 1000.0, 2000.0};
    EXPECT_EQ(p.inverse(2, nan_point), 1);
    EXPECT_TRUE(std::isnan(nan_point[0]) && std::isnan(nan_point[1]));
  }
}

// The sinusoidal projection: x = a m(phi) dlambda, y = M(phi).
void sinusoidal(double e2, double lambda0, double *point)
{
  const double l = point[0] - lambda0;
  const double phi = point[1];
  point[0] = kA * std::cos(phi) / kp_w(e2, phi) * l;
  point[1] = kp_q(kA, e2, phi);
}

// A standard parallel within 2^-48 of the equator (an absolute test) gives
// the sinusoidal projection.
TEST(Bonne, SinusoidalAtTheEquator)
{
  for (const double e2 : {kWgs84E2, 0.0})
    for (const double phi1 : {0.0, 1e-16, -1e-16}) {
      const Direct b = bonne(e2, 0.2, phi1);
      double points[] = {1.0, 0.5, -2.5, -1.2};
      double expected[] = {1.0, 0.5, -2.5, -1.2};
      sinusoidal(e2, 0.2, expected);
      sinusoidal(e2, 0.2, expected + 2);
      ASSERT_EQ(b.forward(2, points), 2);
      for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(points[i], expected[i], 1e-6) << e2 << " " << phi1 << " " << i;
      ASSERT_EQ(b.inverse(2, points), 2);
      EXPECT_NEAR(points[0], 1.0, 1e-12);
      EXPECT_NEAR(points[1], 0.5, 1e-12);
      EXPECT_NEAR(points[2], -2.5, 1e-12);
      EXPECT_NEAR(points[3], -1.2, 1e-12);
    }
}

// (lambda0, phi1) maps to the origin; a point on a pole comes back on the
// central meridian; a southern parallel inverts through the negated radius.
TEST(Bonne, OriginPolesAndSouthernParallels)
{
  for (const double e2 : {kWgs84E2, 0.0}) {
    for (const double phi1 : {45.0 * kDegree, -30.0 * kDegree}) {
      const Direct b = bonne(e2, -1.0, phi1);
      double points[] = {-1.0, phi1, 0.5, kHalfPi, 1.5, -0.4};
      ASSERT_EQ(b.forward(3, points), 3);
      EXPECT_NEAR(points[0], 0.0, 1e-9);
      EXPECT_NEAR(points[1], 0.0, 1e-9);
      ASSERT_EQ(b.inverse(3, points), 3);
      EXPECT_NEAR(points[0], -1.0, 1e-12);
      EXPECT_NEAR(points[1], phi1, 1e-12);
      EXPECT_EQ(points[2], -1.0);
      EXPECT_NEAR(points[3], kHalfPi, 1e-9);
      EXPECT_NEAR(points[4], 1.5, 1e-12) << e2 << " " << phi1;
      EXPECT_NEAR(points[5], -0.4, 1e-12) << e2 << " " << phi1;
    }
  }
}

// A standard parallel at a pole gives Werner's projection: the pole at the
// origin, every point finite, the inverse back.
TEST(Bonne, WernerAtThePole)
{
  for (const double e2 : {kWgs84E2, 0.0}) {
    const Direct werner = bonne(e2, 0.0, kHalfPi);
    double points[] = {0.0, kHalfPi, 2.0, 0.3, -3.0, -1.4, 3.1, 0.0};
    ASSERT_EQ(werner.forward(4, points), 4);
    EXPECT_NEAR(points[0], 0.0, 1e-6);
    EXPECT_NEAR(points[1], 0.0, 1e-6);
    for (const double v : points)
      EXPECT_TRUE(std::isfinite(v));
    ASSERT_EQ(werner.inverse(4, points), 4);
    EXPECT_NEAR(points[2], 2.0, 1e-9) << e2;
    EXPECT_NEAR(points[3], 0.3, 1e-9) << e2;
    EXPECT_NEAR(points[4], -3.0, 1e-9) << e2;
    EXPECT_NEAR(points[5], -1.4, 1e-9) << e2;
    EXPECT_NEAR(points[6], 3.1, 1e-9) << e2;
  }
}

} // namespace

} // namespace polyconic_bonne_test
