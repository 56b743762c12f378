// Lambert Azimuthal Equal Area: the choice of aspect, the polar aspects and
// the opposite pole, the origin and the antipode, points beyond the disc,
// the guidance note's example through the drivers.
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lambert_azimuthal_equal_area_test
{

using namespace test_systems;

namespace
{

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
enum : int32_t { kMeridian = 2, kOrigin = 6 };
constexpr double kA = 6378137.0;

Direct laea(double e2, double lambda0, double phi1)
{
  return Direct(kp_lambert_azimuthal_eqarea_fwd, kp_lambert_azimuthal_eqarea_inv, kA, e2,
                {{kMeridian, lambda0}, {kOrigin, phi1}});
}

// qp, the authalic function at the pole.
double polar_q(double e2)
{
  const double e = std::sqrt(e2);
  return 1.0 - ((1.0 - e2) / (2.0 * e)) * std::log((1.0 - e) / (1.0 + e));
}

// The equator's point on the central meridian stays on the x axis under
// the equatorial formulas; the oblique ones move it by the origin's tiny
// latitude.
TEST(LambertAzimuthalEqualArea, EquatorialAspectByAnAbsoluteBound)
{
  for (const double e2 : {kWgs84E2, 0.0}) {
    for (const double phi1 : {0.0, 1e-20, std::ldexp(1.0, -47)}) {
      const Direct projection = laea(e2, 0.5, phi1);
      double point[] = {0.5, 0.0};
      ASSERT_EQ(projection.forward(1, point), 1);
      if (phi1 < 1e-15)
        EXPECT_EQ(point[1], 0.0) << phi1;
      else
        EXPECT_LT(point[1], 0.0) << phi1;
    }
  }
}

// On the ellipsoid the north-polar aspect puts the equator at a sqrt(qp) and
// the south pole at a sqrt(2 qp); every longitude gives the same distance.
TEST(LambertAzimuthalEqualArea, PolarAspects)
{
  const double qp = polar_q(kWgs84E2);
  for (const double sign : {1.0, -1.0}) {
    const Direct polar = laea(kWgs84E2, 0.3, sign * kHalfPi);
    double points[] = {0.3, 0.0, 1.3, -sign * kHalfPi, -2.0, -sign * kHalfPi, 0.0, sign * kHalfPi};
    ASSERT_EQ(polar.forward(4, points), 4);
    EXPECT_NEAR(points[0], 0.0, 1e-9);
    EXPECT_NEAR(points[1], -sign * kA * std::sqrt(qp), 1e-6);
    EXPECT_NEAR(std::hypot(points[2], points[3]), kA * std::sqrt(2.0 * qp), 1e-6);
    EXPECT_NEAR(std::hypot(points[4], points[5]), kA * std::sqrt(2.0 * qp), 1e-6);
    EXPECT_NEAR(points[2], kA * std::sqrt(2.0 * qp) * std::sin(1.0), 1e-6);
    EXPECT_EQ(points[6], 0.0);
    EXPECT_EQ(points[7], 0.0);
  }
  const Direct sphere = laea(0.0, 0.0, kHalfPi);
  double opposite[] = {kHalfPi, -kHalfPi};
  ASSERT_EQ(sphere.forward(1, opposite), 1);
  EXPECT_NEAR(opposite[0], 2.0 * kA, 1e-6);
}

// In the equatorial aspect the poles lie on the central meridian whatever
// their longitude, at (Rq^2 / a) sqrt 2.
TEST(LambertAzimuthalEqualArea, PolesOfTheEquatorialAspect)
{
  const double rq2 = kA * kA * polar_q(kWgs84E2) / 2.0;
  const Direct equatorial = laea(kWgs84E2, 0.0, 0.0);
  double points[] = {-3.0, -kHalfPi, 0.0, -kHalfPi, 1.0, kHalfPi};
  ASSERT_EQ(equatorial.forward(3, points), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(points[2 * i], 0.0, 1e-6);
    EXPECT_NEAR(std::fabs(points[2 * i + 1]), rq2 / kA * std::sqrt(2.0), 1e-6);
  }
}

TEST(LambertAzimuthalEqualArea, OriginComesBackExactly)
{
  for (const double e2 : {kWgs84E2, 0.0}) {
    for (const double phi1 : {0.7, 0.0, kHalfPi, -kHalfPi}) {
      const Direct projection = laea(e2, 200.0 * kDegree, phi1);
      double point[] = {0.0, 0.0};
      ASSERT_EQ(projection.inverse(1, point), 1);
      EXPECT_EQ(point[0], -160.0 * kDegree);
      EXPECT_EQ(point[1], phi1);
    }
  }
}

// The antipode of an equatorial or oblique origin has no image; the other
// points are converted.
TEST(LambertAzimuthalEqualArea, TheAntipodeOfTheOriginHasNoImage)
{
  for (const double e2 : {kWgs84E2, 0.0}) {
    for (const double phi1 : {0.0, 0.6}) {
      const Direct projection = laea(e2, 0.25, phi1);
      double points[] = {0.25 - kPi, -phi1, 0.25, phi1 + 0.1};
      EXPECT_EQ(projection.forward(2, points), 1);
      EXPECT_TRUE(std::isnan(points[0]) && std::isnan(points[1]));
      EXPECT_FALSE(std::isnan(points[2]));
    }
  }
}

// Points beyond the disc of radius 2R take the latitude of the antipode.
TEST(LambertAzimuthalEqualArea, BeyondTheDiscIsTheAntipode)
{
  const Direct sphere = laea(0.0, 0.0, 0.6);
  double points[] = {0.0, -2.5 * kA, 2.5 * kA, 0.0};
  ASSERT_EQ(sphere.inverse(2, points), 2);
  EXPECT_NEAR(points[1], -0.6, 1e-12);
  EXPECT_NEAR(points[3], -0.6, 1e-12);
  const Direct north = laea(kWgs84E2, 0.0, kHalfPi);
  double far[] = {0.0, 3.0 * kA};
  ASSERT_EQ(north.inverse(1, far), 1);
  EXPECT_EQ(far[1], -kHalfPi);
}

// ETRS89 / LAEA Europe, the guidance note's example with its false origin.
TEST(LambertAzimuthalEqualArea, GuidanceNoteExampleThroughTheDrivers)
{
  Projcs pcs =
      make_projcs({6378137.0, 298.257222101}, projection_named("Lambert_Azimuthal_Equal_Area"),
                  {{"False_Easting", 4321000.0},
                   {"False_Northing", 3210000.0},
                   {"Central_Meridian", 10.0},
                   {"Latitude_Of_Origin", 52.0}});
  double point[] = {5.0, 50.0};
  ASSERT_EQ(kp_geog_to_proj(pcs.get(), 1, point), 1);
  EXPECT_NEAR(point[0], 3962799.45, 5e-3);
  EXPECT_NEAR(point[1], 2999718.85, 5e-3);
  ASSERT_EQ(kp_proj_to_geog(pcs.get(), 1, point), 1);
  EXPECT_LT(ground_distance(5.0, 50.0, point[0], point[1], 6378137.0), 3e-3);
}

// Origins a hair from a pole: the cosine of the origin's authalic latitude,
// which D divides by, keeps its digits, and points agree with the closed
// formulas in 60-digit arithmetic (data/make_polar_origin_reference.py)
// to 1 mm, where cos(asin(q / qp)) was out by up to a metre.
TEST(LambertAzimuthalEqualArea, OriginsNextToAPole)
{
  expect_polar_origin_cases(
      "Lambert_Azimuthal_Equal_Area",
      {
          {6377397.155, 299.1528128, -101.355, 89.999, 91.492, 49.675, -979368.905518,
           4294490.226510},
          {6377397.155, 299.1528128, -101.355, 89.999, -8.965, 41.63, 5227941.124953,
           218282.776712},
          {6378137.0, 298.257223563, 30, -89.9999, 30, -45, 0.000000, 4889324.488567},
          {6378137.0, 298.257223563, 30, -89.9999, -150, -60, -0.000000, -3309830.337018},
          {6378137.0, 298.257223563, 30, -89.9999, 120, -10, 8194139.417132, -2.521728},
      },
      3e-3);
}

} // namespace

} // namespace lambert_azimuthal_equal_area_test
