// Local: the tangent-plane offsets against an independent topocentric
// conversion, the axes and the azimuth, the sphere's disc, the ellipsoid's
// outline and its search, the far hemisphere, the constants record.
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace local_test
{

using namespace test_systems;

namespace
{

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
enum : int32_t { kScale = 5, kAzimuth = 7, kLongitudeOfCenter = 10, kLatitudeOfCenter = 11 };
constexpr double kA = 6378137.0;

Direct local(double e2, double lambda_c, double phi_c, double azimuth = 0.0, double k = 1.0)
{
  return Direct(kp_local_fwd, kp_local_inv, kA, e2,
                {{kLongitudeOfCenter, lambda_c},
                 {kLatitudeOfCenter, phi_c},
                 {kAzimuth, azimuth},
                 {kScale, k}});
}

bool no_image(const double *point)
{
  return std::isnan(point[0]) && std::isnan(point[1]);
}

// East and north of the topocentric frame at (10E, 45N) on WGS 84, from
//   cct -d 6 +proj=pipeline +step +proj=cart +ellps=WGS84
//       +step +proj=topocentric +ellps=WGS84 +lon_0=10 +lat_0=45
// (Debian proj-bin 9.1.1), the last two on the far side of the globe.
TEST(Local, AgreesWithATopocentricConversion)
{
  struct Case {
    double lon, lat, east, north;
  } cases[] = {
      {11.0, 46.0, 77459.366384, 111613.894083},
      {40.0, -20.0, 2997918.191948, -5183093.373065},
      {-50.0, 70.0, -1894800.925918, 3469998.296599},
  };
  const Direct l = local(kWgs84E2, 10.0 * kDegree, 45.0 * kDegree);
  for (const Case &c : cases) {
    double point[] = {c.lon * kDegree, c.lat * kDegree};
    ASSERT_EQ(l.forward(1, point), 1);
    EXPECT_NEAR(point[0], c.east, 1e-6) << c.lon << " " << c.lat;
    EXPECT_NEAR(point[1], c.north, 1e-6) << c.lon << " " << c.lat;
  }
}

// The centre maps to (0, 0) whatever the azimuth and scale, and back; a
// point east on the centre's parallel bends north; due north is on the y
// axis, or on the negative x axis with the y axis turned east.
TEST(Local, AxesAndAzimuth)
{
  for (const double e2 : {kWgs84E2, 0.0}) {
    for (const double azimuth : {0.0, 0.7, -2.0})
      for (const double k : {1.0, 0.5}) {
        const Direct l = local(e2, 0.2, 0.8, azimuth, k);
        double centre[] = {0.2, 0.8};
        ASSERT_EQ(l.forward(1, centre), 1);
        EXPECT_NEAR(centre[0], 0.0, 1e-9);
        EXPECT_NEAR(centre[1], 0.0, 1e-9);
        double origin[] = {0.0, 0.0};
        ASSERT_EQ(l.inverse(1, origin), 1);
        EXPECT_EQ(origin[0], 0.2);
        EXPECT_EQ(origin[1], 0.8);
      }
    const Direct north_up = local(e2, 0.2, 0.8);
    double points[] = {0.25, 0.8, 0.2, 0.85};
    ASSERT_EQ(north_up.forward(2, points), 2);
    EXPECT_GT(points[0], 0.0);
    EXPECT_GT(points[1], 0.0);
    EXPECT_NEAR(points[2], 0.0, 1e-9);
    EXPECT_GT(points[3], 0.0);
    const Direct east_up = local(e2, 0.2, 0.8, kHalfPi);
    double north[] = {0.2, 0.85};
    ASSERT_EQ(east_up.forward(1, north), 1);
    EXPECT_LT(north[0], 0.0);
    EXPECT_NEAR(north[1], 0.0, 1e-9);
    EXPECT_NEAR(north[0], -points[3], 1e-6);
  }
}

// On the sphere the disc of radius a k holds the image: its rim is 90
// degrees of arc from the centre, beyond it there is none.
TEST(Local, SphereDisc)
{
  const Direct l = local(0.0, 0.0, 0.0, 0.0, 2.0);
  double plane[] = {2.0 * kA, 0.0, 0.0, -2.0 * kA, 2.0 * kA + 1.0, 0.0};
  EXPECT_EQ(l.inverse(3, plane), 2);
  EXPECT_NEAR(plane[0], kHalfPi, 1e-12);
  EXPECT_NEAR(plane[1], 0.0, 1e-12);
  EXPECT_NEAR(plane[3], -kHalfPi, 1e-7);
  EXPECT_TRUE(no_image(plane + 4));
}

// Forward then inverse returns every point within 1e-14 rad up to 60
// degrees of arc from centres on the equator, at mid latitude and at the
// poles.
TEST(Local, EllipsoidRoundTrip)
{
  const double centres[][2] = {
      {0.3, 0.0}, {-2.0, 0.8}, {1.0, -0.6}, {0.0, kHalfPi}, {2.5, -kHalfPi}};
  for (const auto &centre : centres)
    for (const double azimuth : {0.0, 1.1}) {
      const Direct l = local(kWgs84E2, centre[0], centre[1], azimuth, 0.9996);
      for (double bearing = 0.0; bearing < 2.0 * kPi; bearing += kPi / 6.0)
        for (const double arc : {1e-6, 0.01, 0.3, 0.7, 1.04}) {
          // The point at angular distance arc in direction bearing.
          const double phi = std::asin(std::sin(centre[1]) * std::cos(arc) +
                                       std::cos(centre[1]) * std::sin(arc) * std::cos(bearing));
          const double lambda =
              centre[0] + std::atan2(std::sin(bearing) * std::sin(arc) * std::cos(centre[1]),
                                     std::cos(arc) - std::sin(centre[1]) * std::sin(phi));
          double point[] = {lambda, phi};
          ASSERT_EQ(l.forward(1, point), 1);
          ASSERT_EQ(l.inverse(1, point), 1) << centre[1] << " " << bearing << " " << arc;
          EXPECT_NEAR(point[1], phi, 1e-14) << centre[1] << " " << bearing << " " << arc;
          if (std::fabs(phi) < kHalfPi - 1e-6) {
            EXPECT_NEAR(std::remainder(point[0] - lambda, 2.0 * kPi), 0.0, 1e-14)
                << centre[1] << " " << bearing << " " << arc;
          }
        }
    }
}

// A plane point just beyond the outline of the ellipsoid has no image; one
// on the far hemisphere comes back as its near-side twin, with the same
// plane coordinates.
TEST(Local, OutlineAndFarHemisphere)
{
  const Direct l = local(kWgs84E2, 0.0, 45.0 * kDegree);
  double far[] = {150.0 * kDegree, -10.0 * kDegree};
  ASSERT_EQ(l.forward(1, far), 1);
  const double x = far[0], y = far[1];
  ASSERT_EQ(l.inverse(1, far), 1);
  EXPECT_GT(std::cos(far[0]) * std::cos(far[1]) * std::cos(45.0 * kDegree) +
                std::sin(far[1]) * std::sin(45.0 * kDegree),
            0.0);
  ASSERT_EQ(l.forward(1, far), 1);
  EXPECT_NEAR(far[0], x, 1e-6);
  EXPECT_NEAR(far[1], y, 1e-6);

  // Due east of a centre on the equator the outline's half width is a.
  const Direct equator = local(kWgs84E2, 0.0, 0.0);
  double rim[] = {kA - 1e-3, 0.0, kA + 1e-6, 0.0, 0.0, 7e6};
  EXPECT_EQ(equator.inverse(3, rim), 1);
  EXPECT_NEAR(rim[0], kHalfPi - std::sqrt(2e-3 / kA), 1e-7);
  EXPECT_TRUE(no_image(rim + 2));
  EXPECT_TRUE(no_image(rim + 4));
  double nan_point[] = {std::nan(""), 0.0};
  EXPECT_EQ(equator.inverse(1, nan_point), 0);
}

// The record: 13 values on the ellipsoid, 7 on the sphere; a level limb
// plane for centres on the equator and at the poles; the same results with
// and without it.
TEST(Local, ConstantsRecord)
{
  for (const double phi_c : {0.0, kHalfPi, -kHalfPi, 0.7}) {
    const Direct l = local(kWgs84E2, 0.1, phi_c, 0.4, 1.5);
    const Constants record(kp_local_const, l);
    ASSERT_EQ(record.count, 13);
    if (phi_c != 0.7)
      EXPECT_EQ(record.dvals()[8], 0.0) << phi_c;
    else
      EXPECT_NE(record.dvals()[8], 0.0);
    double a[] = {0.5, 0.3, -0.2, 0.9}, b[] = {0.5, 0.3, -0.2, 0.9};
    l.forward(2, a);
    l.forward(2, b, record.dvals());
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
    l.inverse(2, a);
    l.inverse(2, b, record.dvals());
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
  }
  const Direct sphere = local(0.0, 0.1, 0.3);
  EXPECT_EQ(Constants(kp_local_const, sphere).count, 7);
}

} // namespace

} // namespace local_test
