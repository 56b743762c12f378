// Orthographic, Gnomonic and the vertical near-side perspective: Snyder's
// spherical examples, the far side and the horizon, unusable heights, the
// ellipsoidal perspective against the geometry of its rays.
#include "kp_geodetic.h"
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>

namespace perspective_azimuthal_test
{

using namespace test_systems;

namespace
{

constexpr double kHalfPi = 1.5707963267948966;
enum : int32_t { kLongitudeOfCenter = 10, kLatitudeOfCenter = 11, kHeight = 15 };
constexpr double kA = 6378137.0;

Direct centred(KP_PROJECTION_FUNC forward, KP_PROJECTION_FUNC inverse, double a, double e2,
               double lambda0, double phi1, double height = 0.0)
{
  return Direct(forward, inverse, a, e2,
                {{kLongitudeOfCenter, lambda0}, {kLatitudeOfCenter, phi1}, {kHeight, height}});
}

Direct orthographic(double e2, double lambda0, double phi1, double a = kA)
{
  return centred(kp_orthographic_fwd, kp_orthographic_inv, a, e2, lambda0, phi1);
}

Direct gnomonic(double e2, double lambda0, double phi1, double a = kA)
{
  return centred(kp_gnomonic_fwd, kp_gnomonic_inv, a, e2, lambda0, phi1);
}

Direct perspective(double e2, double lambda0, double phi1, double height)
{
  return centred(kp_vertical_ns_perspective_fwd, kp_vertical_ns_perspective_inv, kA, e2, lambda0,
                 phi1, height);
}

bool no_image(const double *point)
{
  return std::isnan(point[0]) && std::isnan(point[1]);
}

// Snyder's examples (chapters 20 and 22) on the unit sphere, whatever e2,
// and back.
TEST(PerspectiveAzimuthal, SnyderExamples)
{
  struct Case {
    Direct projection;
    double x, y;
  } cases[] = {
      {orthographic(0.0, -100.0 * kDegree, 40.0 * kDegree, 1.0), -0.1503837, -0.1651911},
      {orthographic(kWgs84E2, -100.0 * kDegree, 40.0 * kDegree, 1.0), -0.1503837, -0.1651911},
      {gnomonic(0.0, -100.0 * kDegree, 40.0 * kDegree, 1.0), -0.1542826, -0.1694739},
      {gnomonic(kWgs84E2, -100.0 * kDegree, 40.0 * kDegree, 1.0), -0.1542826, -0.1694739},
  };
  for (const Case &c : cases) {
    double point[] = {-110.0 * kDegree, 30.0 * kDegree};
    ASSERT_EQ(c.projection.forward(1, point), 1);
    EXPECT_NEAR(point[0], c.x, 5e-8);
    EXPECT_NEAR(point[1], c.y, 5e-8);
    ASSERT_EQ(c.projection.inverse(1, point), 1);
    EXPECT_NEAR(point[0], -110.0 * kDegree, 1e-14);
    EXPECT_NEAR(point[1], 30.0 * kDegree, 1e-14);
  }
}

// Centred at (0, 0): the north pole is on the horizon at (0, R); a point
// 90.0001 degrees away is on the far side. The plane point at R is on the
// horizon, R + 1 m beyond the image.
TEST(PerspectiveAzimuthal, OrthographicHorizon)
{
  const Direct o = orthographic(0.0, 0.0, 0.0);
  double points[] = {0.0, kHalfPi, 90.0001 * kDegree, 0.0, 0.0, 0.0};
  EXPECT_EQ(o.forward(3, points), 2);
  EXPECT_NEAR(points[0], 0.0, 1e-9);
  EXPECT_EQ(points[1], kA);
  EXPECT_TRUE(no_image(points + 2));
  EXPECT_EQ(points[4], 0.0);
  EXPECT_EQ(points[5], 0.0);

  double plane[] = {kA + 1.0, 0.0, 0.0, kA, 0.0, 0.0};
  EXPECT_EQ(o.inverse(3, plane), 2);
  EXPECT_TRUE(no_image(plane));
  EXPECT_NEAR(plane[3], kHalfPi, 1e-15);
  EXPECT_EQ(plane[4], 0.0);
  EXPECT_EQ(plane[5], 0.0);

  const Direct polar = orthographic(0.0, 0.5, -kHalfPi);
  double around[] = {1.5, -1.0};
  ASSERT_EQ(polar.forward(1, around), 1);
  ASSERT_EQ(polar.inverse(1, around), 1);
  EXPECT_NEAR(around[0], 1.5, 1e-14);
  EXPECT_NEAR(around[1], -1.0, 1e-14);
}

// The gnomonic horizon has no image; the centre maps to the origin.
TEST(PerspectiveAzimuthal, GnomonicHorizon)
{
  const Direct g = gnomonic(0.0, 0.3, 0.6);
  double points[] = {0.3, 0.6, 0.3, 0.6 - kHalfPi, 0.3 + 3.0, -0.2};
  EXPECT_EQ(g.forward(3, points), 1);
  EXPECT_EQ(points[0], 0.0);
  EXPECT_EQ(points[1], 0.0);
  EXPECT_TRUE(no_image(points + 2));
  EXPECT_TRUE(no_image(points + 4));
  double plane[] = {INFINITY, 1.0};
  EXPECT_EQ(g.inverse(1, plane), 0);
  EXPECT_TRUE(no_image(plane));
}

// A height that is not positive (or not a number) gives every point a NaN
// pair and the result 0, and no constants.
TEST(PerspectiveAzimuthal, UnusableHeight)
{
  for (const double e2 : {kWgs84E2, 0.0})
    for (const double h : {0.0, -1000.0, 1e-16, std::nan("")}) {
      const Direct p = perspective(e2, 0.0, 0.5, h);
      double points[] = {0.1, 0.5, 0.0, 0.5};
      EXPECT_EQ(p.forward(2, points), 0);
      EXPECT_TRUE(no_image(points) && no_image(points + 2));
      double plane[] = {0.0, 0.0};
      EXPECT_EQ(p.inverse(1, plane), 0);
      EXPECT_TRUE(no_image(plane));
      const Constants record(kp_vertical_ns_perspective_const, p);
      EXPECT_EQ(record.count, 0);
      EXPECT_EQ(record.dvals(), nullptr);
    }
  Projcs pcs = make_projcs(kWgs84, projection_named("Vertical_Near_Side_Perspective"),
                           {{"Latitude_Of_Center", 40.0}, {"Height", 0.0}});
  EXPECT_EQ(kp_projcs_load_constants(pcs.get()), 0);
  EXPECT_EQ(kp_projcs_pcsconstants(pcs.get()), nullptr);
}

// On the sphere with H = a the horizon lies 60 degrees from the centre and
// at a sqrt(1/3) in the plane.
TEST(PerspectiveAzimuthal, SphereHorizonAtHeightOfOneRadius)
{
  const Direct p = perspective(0.0, 0.0, 0.0, kA);
  const double rho_max = kA * std::sqrt(1.0 / 3.0);
  double points[] = {60.0 * kDegree, 0.0, 0.0, -60.0 * kDegree, 60.001 * kDegree, 0.0};
  EXPECT_EQ(p.forward(3, points), 2);
  EXPECT_NEAR(points[0], rho_max, 1e-6);
  EXPECT_NEAR(points[3], -rho_max, 1e-6);
  EXPECT_TRUE(no_image(points + 4));

  double plane[] = {0.0, 59.0 * kDegree, 0.0, 0.0};
  ASSERT_EQ(p.forward(1, plane), 1);
  plane[3] = -(rho_max + 1.0);
  EXPECT_EQ(p.inverse(2, plane), 1);
  EXPECT_NEAR(plane[1], 59.0 * kDegree, 1e-9);
  EXPECT_TRUE(no_image(plane + 2));

  const Constants record(kp_vertical_ns_perspective_const, p);
  ASSERT_EQ(record.count, 5);
  EXPECT_EQ(record.dvals()[2], 2.0);
  EXPECT_NEAR(record.dvals()[4], rho_max, 1e-6);
}

// The ellipsoidal perspective is the central projection from the point H
// above the centre along its normal onto the plane tangent at the centre:
// computed here from the earth-centred positions.
void ray_image(double lambda0, double phi1, double h, double lambda, double phi, double *xy)
{
  double c[3], p[3];
  kp_curv_to_cart(kA, kWgs84E2, phi1, 0.0, 0.0, &c[0], &c[1], &c[2]);
  kp_curv_to_cart(kA, kWgs84E2, phi, lambda - lambda0, 0.0, &p[0], &p[1], &p[2]);
  const double up[] = {std::cos(phi1), 0.0, std::sin(phi1)};
  const double east[] = {0.0, 1.0, 0.0};
  const double north[] = {-std::sin(phi1), 0.0, std::cos(phi1)};
  double d[3];
  for (int i = 0; i < 3; ++i)
    d[i] = p[i] - c[i];
  auto dot = [](const double *u, const double *v) {
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  };
  // The view point V = c + h up; the ray V + t (P - V) meets the plane at
  // t = h / (h - d.up).
  const double t = h / (h - dot(d, up));
  double image[3];
  for (int i = 0; i < 3; ++i)
    image[i] = h * up[i] + t * (d[i] - h * up[i]);
  xy[0] = dot(image, east);
  xy[1] = dot(image, north);
}

TEST(PerspectiveAzimuthal, EllipsoidalPerspectiveFollowsTheRays)
{
  const double lambda0 = 10.0 * kDegree;
  for (const double phi1 : {0.0, 50.0 * kDegree, -70.0 * kDegree})
    for (const double h : {500000.0, 35785831.0}) {
      const Direct p = perspective(kWgs84E2, lambda0, phi1, h);
      for (const double dl : {-15.0, 0.0, 7.0})
        for (const double dphi : {-12.0, 0.0, 5.0}) {
          const double lambda = lambda0 + dl * kDegree;
          const double phi = phi1 + dphi * kDegree;
          double point[] = {lambda, phi};
          double expected[2];
          ray_image(lambda0, phi1, h, lambda, phi, expected);
          ASSERT_EQ(p.forward(1, point), 1);
          EXPECT_NEAR(point[0], expected[0], 1e-6) << phi1 << " " << h << " " << dl << " " << dphi;
          EXPECT_NEAR(point[1], expected[1], 1e-6) << phi1 << " " << h << " " << dl << " " << dphi;
          ASSERT_EQ(p.inverse(1, point), 1);
          EXPECT_NEAR(point[0], lambda, 1e-12);
          EXPECT_NEAR(point[1], phi, 1e-12);
        }
    }
}

// A plane point outside the image of the visible region has no image and
// is not counted; a NaN centre latitude ends the latitude-of-view iteration.
TEST(PerspectiveAzimuthal, EllipsoidalPointsOutsideTheImage)
{
  const Direct p = perspective(kWgs84E2, 0.0, 45.0 * kDegree, 1000000.0);
  double plane[] = {1e5, 2e5, 1e8, 0.0, 0.0, -3e7};
  EXPECT_EQ(p.inverse(3, plane), 1);
  EXPECT_TRUE(no_image(plane + 2));
  EXPECT_TRUE(no_image(plane + 4));

  const Direct undefined = perspective(kWgs84E2, 0.0, std::nan(""), 1000000.0);
  double points[] = {0.0, 0.5};
  undefined.forward(1, points);
  EXPECT_TRUE(std::isnan(points[0]) && std::isnan(points[1]));
  const Constants record(kp_vertical_ns_perspective_const, undefined);
  EXPECT_EQ(record.count, 11);
}

} // namespace

} // namespace perspective_azimuthal_test
