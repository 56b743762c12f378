// Krovak and the New Zealand Map Grid: the guidance note's Krovak example in
// the published and east-north axes, the refused Krovak parameter sets, the
// spherical Krovak, the grid's origin and its round trips over New Zealand.
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>

namespace krovak_new_zealand_test
{

using namespace test_systems;

namespace
{

constexpr double kPi = 3.141592653589793;
enum : int32_t {
  kMeridian = 2,
  kPseudoParallel = 3,
  kScale = 5,
  kOrigin = 6,
  kAzimuth = 7,
  kLongitudeOfCenter = 10,
  kLatitudeOfCenter = 11,
  kXScale = 12,
  kYScale = 13,
  kRotation = 14
};
constexpr double kBesselA = 6377397.155;
const double kBesselE2 = [] {
  const double f = 1.0 / 299.1528128;
  return (2.0 - f) * f;
}();

double dms(double d, double m, double s)
{
  return (d + m / 60.0 + s / 3600.0) * kDegree;
}

// The guidance note's parameters, with the given axis scales and rotation.
Direct krovak(double e2, double x_scale = 1.0, double y_scale = 1.0, double rotation = 0.0,
              double pseudo_parallel = dms(78, 30, 0))
{
  Direct d(kp_krovak_fwd, kp_krovak_inv, kBesselA, e2,
           {{kLongitudeOfCenter, dms(24, 50, 0)},
            {kLatitudeOfCenter, dms(49, 30, 0)},
            {kAzimuth, dms(30, 17, 17.30311)},
            {kPseudoParallel, pseudo_parallel},
            {kScale, 0.9999},
            {kXScale, x_scale},
            {kYScale, y_scale},
            {kRotation, rotation}});
  return d;
}

TEST(Krovak, GuidanceNoteExample)
{
  const double lambda = dms(16, 50, 59.179);
  const double phi = dms(50, 12, 32.442);
  struct Case {
    Direct projection;
    double x, y;
  } cases[] = {
      {krovak(kBesselE2), 1050538.63, 568991.00},
      {krovak(kBesselE2, -1.0, 1.0, kPi / 2.0), -568991.00, -1050538.63},
  };
  for (const Case &c : cases) {
    double point[] = {lambda, phi};
    ASSERT_EQ(c.projection.forward(1, point), 1);
    EXPECT_NEAR(point[0], c.x, 0.01);
    EXPECT_NEAR(point[1], c.y, 0.01);
    ASSERT_EQ(c.projection.inverse(1, point), 1);
    EXPECT_NEAR(point[0], lambda, 1e-12);
    EXPECT_NEAR(point[1], phi, 1e-12);
  }
}

// A flat cone or a zero axis scale divides by zero: every point a NaN pair
// and the result 0, both ways.
TEST(Krovak, RefusedParameterSets)
{
  const Direct refused[] = {krovak(kBesselE2, 1.0, 1.0, 0.0, 0.0),
                            krovak(0.0, 1.0, 1.0, 0.0, 1e-300), krovak(kBesselE2, 0.0, 1.0),
                            krovak(kBesselE2, 1.0, 0.0)};
  for (const Direct &k : refused) {
    double points[] = {0.3, 0.9, 0.2, 0.8};
    EXPECT_EQ(k.forward(2, points), 0);
    double plane[] = {1e6, 5e5};
    EXPECT_EQ(k.inverse(1, plane), 0);
    for (const double v : {points[0], points[1], points[2], points[3], plane[0], plane[1]})
      EXPECT_TRUE(std::isnan(v));
  }
}

// On a sphere the latitude of the centre has no effect; longitudes a turn
// apart give the same point, and the inverse returns longitudes in [-pi, pi].
TEST(Krovak, SphereAndLongitudes)
{
  Direct sphere = krovak(0.0);
  Direct moved = krovak(0.0);
  moved.parameters[kLatitudeOfCenter] = 0.2;
  double a[] = {0.3, 0.9, 0.3 + 2.0 * kPi, 0.9}, b[] = {0.3, 0.9, 0.3, 0.9};
  ASSERT_EQ(sphere.forward(2, a), 2);
  ASSERT_EQ(moved.forward(2, b), 2);
  EXPECT_EQ(a[0], b[0]);
  EXPECT_EQ(a[1], b[1]);
  EXPECT_NEAR(a[2], a[0], 1e-6);
  EXPECT_NEAR(a[3], a[1], 1e-6);
  ASSERT_EQ(sphere.inverse(2, a), 2);
  EXPECT_NEAR(a[0], 0.3, 1e-12);
  EXPECT_NEAR(a[1], 0.9, 1e-12);
  EXPECT_NEAR(a[2], 0.3, 1e-12);
}

constexpr double kInternationalA = 6378388.0;

Direct new_zealand()
{
  return Direct(kp_new_zealand_map_grid_fwd, kp_new_zealand_map_grid_inv, kInternationalA, 0.0,
                {{kMeridian, 173.0 * kDegree}, {kOrigin, -41.0 * kDegree}});
}

// The origin maps to (0, 0) and back; longitudes a turn apart agree.
TEST(NewZealandMapGrid, Origin)
{
  const Direct grid = new_zealand();
  double points[] = {173.0 * kDegree, -41.0 * kDegree, 175.0 * kDegree - 2.0 * kPi,
                     -40.0 * kDegree, 175.0 * kDegree, -40.0 * kDegree};
  ASSERT_EQ(grid.forward(3, points), 3);
  EXPECT_EQ(points[0], 0.0);
  EXPECT_EQ(points[1], 0.0);
  EXPECT_NEAR(points[2], points[4], 1e-6);
  EXPECT_NEAR(points[3], points[5], 1e-6);
  EXPECT_NEAR(points[4], 2680778.573 - 2510000.0, 1e-3);
  EXPECT_NEAR(points[5], 6132228.076 - 6023150.0, 1e-3);
  double origin[] = {0.0, 0.0};
  ASSERT_EQ(grid.inverse(1, origin), 1);
  EXPECT_NEAR(origin[0], 173.0 * kDegree, 1e-15);
  EXPECT_NEAR(origin[1], -41.0 * kDegree, 1e-15);
}

// Forward then inverse over New Zealand returns every point within a
// millimetre after the two Newton steps.
TEST(NewZealandMapGrid, RoundTripOverNewZealand)
{
  const Direct grid = new_zealand();
  for (double lon = 166.0; lon <= 179.0; lon += 1.0)
    for (double lat = -47.5; lat <= -34.0; lat += 0.5) {
      double point[] = {lon * kDegree, lat * kDegree};
      ASSERT_EQ(grid.forward(1, point), 1);
      ASSERT_EQ(grid.inverse(1, point), 1);
      EXPECT_LT(ground_distance(lon, lat, point[0] / kDegree, point[1] / kDegree, kInternationalA),
                1e-3)
          << lon << " " << lat;
    }
}

} // namespace

} // namespace krovak_new_zealand_test
