// The complex-form Transverse Mercator against exact values: the fixture of
// the series form (data/tm_reference.txt) and points up to 40 degrees from the
// central meridian; the latitude of origin, the poles, points that do not
// settle, the sphere (Transverse_Mercator itself) and the constants record.
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace transverse_mercator_complex_test
{

using namespace test_systems;

namespace
{

constexpr double kHalfPi = 1.5707963267948966;
enum : int32_t { kMeridian = 2, kScale = 5, kOrigin = 6 };
constexpr double kA = 6378137.0;

Direct complex_tm(double e2, double lambda0, double k0, double phi0 = 0.0, double a = kA)
{
  return Direct(kp_tm_complex_fwd, kp_tm_complex_inv, a, e2,
                {{kMeridian, lambda0}, {kScale, k0}, {kOrigin, phi0}});
}

// The series form's fixture (Snyder's example, a WGS 84 grid within 6
// degrees of the meridian to 84 degrees of latitude, a sphere to 80 degrees
// from the meridian): the complex form agrees to 1 mm and comes back to 1 mm.
TEST(TransverseMercatorComplex, AgreesWithTheExactFixture)
{
  struct System {
    std::string name;
    Spheroid spheroid;
    double k0, lon0;
  };
  int32_t systems = 0;
  System s;
  read_fixture(
      "tm_reference.txt",
      [&](std::istringstream &fields) {
        fields >> s.name >> s.spheroid.a >> s.spheroid.inverse_flattening >> s.k0 >> s.lon0;
        ++systems;
      },
      [&](std::istringstream &fields) {
        double lat = 0.0, lon = 0.0, x = 0.0, y = 0.0;
        fields >> lat >> lon >> x >> y;
        Projcs pcs = make_projcs(s.spheroid, projection_named("Transverse_Mercator_Complex"),
                                 {{"Central_Meridian", s.lon0}, {"Scale_Factor", s.k0}});
        double point[] = {lon, lat};
        ASSERT_EQ(kp_geog_to_proj(pcs.get(), 1, point), 1);
        EXPECT_NEAR(point[0], x, 1e-3) << s.name << " " << lat << " " << lon;
        EXPECT_NEAR(point[1], y, 1e-3) << s.name << " " << lat << " " << lon;
        ASSERT_EQ(kp_proj_to_geog(pcs.get(), 1, point), 1);
        EXPECT_LT(ground_distance(lon, lat, point[0], point[1], s.spheroid.a), 1e-3)
            << s.name << " " << lat << " " << lon;
      });
  EXPECT_EQ(systems, 3);
}

// WGS 84, k0 0.9996, central meridian 0 (the last two beyond 90 degrees
// from it, and near the north pole), from
//   TransverseMercatorProj -k 0.9996 -p 6
// (geographiclib-tools 2.1.2, exact), latitude first on its input.
struct WidePoint {
  double lon, lat, x, y;
};
constexpr WidePoint kWide[] = {
    {30.0, 40.0, 2576934.549910, 4884302.019266},
    {40.0, 30.0, 4008124.506542, 4099999.746953},
    {-40.0, -60.0, -2129714.577866, -7336581.625555},
    {35.0, 10.0, 4082350.708089, 1344969.662439},
    {40.0, 75.0, 1073989.480146, 8703189.702063},
    {20.0, -85.0, 190740.935334, -9473242.646190},
    {120.0, 60.0, 2963041.399929, 11793960.752128},
    {-150.0, -30.0, -2958646.329613, -16265855.988960},
    {1.0, 89.99885408440981, 2.232872673, 9997837.021831224},
    {-30.0, 89.99885408440981, -63.970337877, 9997854.143145608},
};
constexpr double kNorthingOf49 = 5427455.781199;

// Up to 40 degrees from the meridian the forward agrees to the values'
// micrometre print (two with the origin's northing subtracted) and the
// inverse returns the point to a micrometre; 127 m from the pole, where sn u
// lies next to 1 and the iteration loses digits, to 0.2 mm. A latitude of
// origin moves every northing by the origin's.
TEST(TransverseMercatorComplex, FarFromTheCentralMeridian)
{
  for (const double phi0 : {0.0, 49.0 * kDegree}) {
    const Direct tm = complex_tm(kWgs84E2, 0.0, 0.9996, phi0);
    const double shift = phi0 == 0.0 ? 0.0 : kNorthingOf49;
    for (const WidePoint &p : kWide) {
      const double tolerance = p.lat > 89.0 ? 2e-4 : 2e-6;
      double point[] = {p.lon * kDegree, p.lat * kDegree};
      ASSERT_EQ(tm.forward(1, point), 1);
      EXPECT_NEAR(point[0], p.x, tolerance / 2.0) << p.lon << " " << p.lat;
      EXPECT_NEAR(point[1], p.y - shift, tolerance) << p.lon << " " << p.lat;
      ASSERT_EQ(tm.inverse(1, point), 1);
      EXPECT_LT(ground_distance(p.lon, p.lat, point[0] / kDegree, point[1] / kDegree, kA),
                tolerance / 2.0)
          << p.lon << " " << p.lat;
    }
    double origin[] = {0.0, phi0};
    ASSERT_EQ(tm.forward(1, origin), 1);
    EXPECT_EQ(origin[0], 0.0);
    EXPECT_NEAR(origin[1], 0.0, 1e-9);
    ASSERT_EQ(tm.inverse(1, origin), 1);
    EXPECT_NEAR(origin[1], phi0, 1e-11);
  }
}

// 80 to 90 degrees from the central meridian, next to the equator, the
// equations have roots on the neighbouring sheets of u, where the
// iteration can settle from its start. Every point of the exact tool's band
// either agrees with it to a micrometre both ways or has no image (NaN,
// uncounted): none comes back wrong, the point of (85, 2) among them. Away
// from the equator's neighbourhood, and on the meridian 90 degrees off
// (the image of which lies on Re u = K), every point converts.
TEST(TransverseMercatorComplex, FarBandIsRightOrHasNoImage)
{
  const Direct tm = complex_tm(kWgs84E2, 0.0, 1.0);
  int32_t points = 0, refused = 0;
  read_fixture(
      "tm_far_band_reference.txt", [](std::istringstream &) {},
      [&](std::istringstream &fields) {
        double lat = 0.0, lon = 0.0, x = 0.0, y = 0.0;
        fields >> lat >> lon >> x >> y;
        ++points;
        double point[] = {lon * kDegree, lat * kDegree};
        if (tm.forward(1, point) == 0) {
          EXPECT_TRUE(std::isnan(point[0]) && std::isnan(point[1])) << lat << " " << lon;
          EXPECT_TRUE(lat < 7.0 && lon > 82.5) << lat << " " << lon;
          ++refused;
        } else {
          EXPECT_NEAR(point[0], x, 1e-6) << lat << " " << lon;
          EXPECT_NEAR(point[1], y, 1e-6) << lat << " " << lon;
        }
        double plane[] = {x, y};
        if (tm.inverse(1, plane) == 0) {
          EXPECT_TRUE(std::isnan(plane[0]) && std::isnan(plane[1])) << lat << " " << lon;
          EXPECT_TRUE(lat < 7.0 && lon > 82.5) << lat << " " << lon;
        } else {
          EXPECT_LT(ground_distance(lon, lat, plane[0] / kDegree, plane[1] / kDegree, kA), 1e-6)
              << lat << " " << lon;
        }
      });
  EXPECT_EQ(points, 525);
  EXPECT_LT(refused, 100);
}

// The poles land on the central meridian at the quarter meridian's
// northing; points next to them a k0 d / sqrt(1 - e2) from it, d their
// distance from the pole in radians, along the direction of their meridian
// (the pole's neighbourhood, within 1e-5 rad of the pole).
TEST(TransverseMercatorComplex, Poles)
{
  const double k0 = 0.9996;
  const double top = k0 * 10001965.729;
  for (const double phi0 : {0.0, 49.0 * kDegree}) {
    const Direct tm = complex_tm(kWgs84E2, 0.3, k0, phi0);
    const double shift = phi0 == 0.0 ? 0.0 : k0 * kNorthingOf49 / 0.9996;
    double poles[] = {1.0, kHalfPi, -2.0, -kHalfPi};
    ASSERT_EQ(tm.forward(2, poles), 2);
    EXPECT_EQ(poles[0], 0.0);
    EXPECT_NEAR(poles[1], top - shift, 1e-3);
    EXPECT_EQ(poles[2], 0.0);
    EXPECT_NEAR(poles[3], -top - shift, 1e-3);
    // And back, to the pole within a millimetre on the ground.
    double images[] = {0.0, top - shift, 0.0, -top - shift, 30.0, top - shift - 40.0};
    ASSERT_EQ(tm.inverse(3, images), 3);
    EXPECT_NEAR(images[1], kHalfPi, 1e-3 / kA);
    EXPECT_NEAR(images[3], -kHalfPi, 1e-3 / kA);
    ASSERT_EQ(tm.forward(1, images + 4), 1);
    EXPECT_NEAR(images[4], 30.0, 1e-6);
    EXPECT_NEAR(images[5], top - shift - 40.0, 1e-6);
    for (const double d : {9e-6, 1e-9})
      for (const double sign : {1.0, -1.0})
        for (const double l : {0.0, 1.0, -2.5}) {
          double point[] = {0.3 + l, sign * (kHalfPi - d)};
          ASSERT_EQ(tm.forward(1, point), 1) << d << " " << sign << " " << l;
          const double rho = kA * k0 * d / std::sqrt(1.0 - kWgs84E2);
          EXPECT_NEAR(point[0], rho * std::sin(l), 1e-9) << d << " " << sign << " " << l;
          EXPECT_NEAR(point[1], sign * (top - rho * std::cos(l)) - shift, 1e-3)
              << d << " " << sign << " " << l;
        }
  }
}

// Points whose iteration cannot settle (not a number, or infinitely far)
// have no image and lower the count; the others are converted.
TEST(TransverseMercatorComplex, PointsThatDoNotSettle)
{
  const Direct tm = complex_tm(kWgs84E2, 0.0, 1.0);
  double points[] = {0.1, std::nan(""), 0.2, 0.3};
  EXPECT_EQ(tm.forward(2, points), 1);
  EXPECT_TRUE(std::isnan(points[0]) && std::isnan(points[1]));
  double plane[] = {INFINITY, 0.0, 1000.0, 2000.0};
  EXPECT_EQ(tm.inverse(2, plane), 1);
  EXPECT_TRUE(std::isnan(plane[0]) && std::isnan(plane[1]));
  EXPECT_NEAR(plane[3], 2000.0 / kA, 1e-5);
}

// On a sphere it is Transverse_Mercator bit for bit, with its record.
TEST(TransverseMercatorComplex, SphereIsTransverseMercator)
{
  const Direct tm = complex_tm(0.0, 0.2, 0.9996, 0.4);
  Direct series = tm;
  series.forward_function = kp_gauss_kruger_fwd;
  series.inverse_function = kp_gauss_kruger_inv;
  double a[] = {1.0, 0.5, -0.4, -1.2}, b[] = {1.0, 0.5, -0.4, -1.2};
  ASSERT_EQ(tm.forward(2, a), 2);
  ASSERT_EQ(series.forward(2, b), 2);
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
  ASSERT_EQ(tm.inverse(2, a), 2);
  ASSERT_EQ(series.inverse(2, b), 2);
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
  const Constants record(kp_tm_complex_const, tm);
  ASSERT_EQ(record.count, 2);
  EXPECT_EQ(record.dvals()[0], kA * 0.9996);
}

// The record holds a k0, 1 - e2, e, 2^-64, 2^-63, 2^-32 and y0, and gives
// the results of the inline computation bit for bit.
TEST(TransverseMercatorComplex, ConstantsRecord)
{
  const Direct tm = complex_tm(kWgs84E2, 0.0, 0.9996, 49.0 * kDegree);
  const Constants record(kp_tm_complex_const, tm);
  ASSERT_EQ(record.count, 7);
  const double *c = record.dvals();
  EXPECT_EQ(c[0], kA * 0.9996);
  EXPECT_EQ(c[1], 1.0 - kWgs84E2);
  EXPECT_EQ(c[2], std::sqrt(kWgs84E2));
  EXPECT_EQ(c[3], std::ldexp(1.0, -64));
  EXPECT_EQ(c[4], std::ldexp(1.0, -63));
  EXPECT_EQ(c[5], std::ldexp(1.0, -32));
  EXPECT_NEAR(c[6], kNorthingOf49, 1e-3);
  double a[] = {0.5, 0.3, -0.2, 1.4}, b[] = {0.5, 0.3, -0.2, 1.4};
  tm.forward(2, a);
  tm.forward(2, b, c);
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
  tm.inverse(2, a);
  tm.inverse(2, b, c);
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
}

} // namespace

} // namespace transverse_mercator_complex_test
