// Transverse Mercator against exact reference values (data/tm_reference.txt
// within 6 degrees of the central meridian, data/tm_wide_reference.txt across
// the 45-degree horizon), its constants record, and its limiting cases.
#include "kp_geodetic.h"
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace transverse_mercator_test
{

using namespace test_systems;

namespace
{

constexpr double kHalfPi = 1.5707963267948966;

struct ReferencePoint {
  double lat, lon, x, y;
};

struct ReferenceSystem {
  std::string name;
  Spheroid spheroid;
  double k0, lon0;
  std::vector<ReferencePoint> points;
};

std::vector<ReferenceSystem> read_reference(const char *fixture = "tm_reference.txt")
{
  std::vector<ReferenceSystem> systems;
  read_fixture(
      fixture,
      [&](std::istringstream &fields) {
        ReferenceSystem s;
        fields >> s.name >> s.spheroid.a >> s.spheroid.inverse_flattening >> s.k0 >> s.lon0;
        systems.push_back(s);
      },
      [&](std::istringstream &fields) {
        ReferencePoint p{};
        fields >> p.lat >> p.lon >> p.x >> p.y;
        systems.back().points.push_back(p);
      });
  return systems;
}

Projcs reference_projcs(const ReferenceSystem &s, int32_t code = 43006)
{
  return make_projcs(s.spheroid, kp_factory_projection(code),
                     {{"Central_Meridian", s.lon0}, {"Scale_Factor", s.k0}});
}

std::vector<double> geographic(const ReferenceSystem &s)
{
  std::vector<double> points;
  for (const ReferencePoint &p : s.points) {
    points.push_back(p.lon);
    points.push_back(p.lat);
  }
  return points;
}

TEST(TransverseMercator, ReferenceFixtureIsThere)
{
  const std::vector<ReferenceSystem> systems = read_reference();
  ASSERT_EQ(systems.size(), 3u);
  EXPECT_EQ(systems[0].name, "clarke1866");
  EXPECT_EQ(systems[1].points.size(), 122u);
}

// Snyder's worked example (Clarke 1866), the WGS 84 grid within 6 degrees of
// the central meridian up to 84 degrees of latitude, and the sphere: the
// forward agrees with the exact projection to 1 mm, and the inverse brings
// every point back to 1 mm.
TEST(TransverseMercator, AgreesWithTheExactProjectionToOneMillimetre)
{
  for (const ReferenceSystem &s : read_reference()) {
    Projcs pcs = reference_projcs(s);
    std::vector<double> points = geographic(s);
    const int32_t n = static_cast<int32_t>(s.points.size());
    ASSERT_EQ(kp_geog_to_proj(pcs.get(), n, points.data()), n);
    for (int32_t i = 0; i < n; ++i) {
      const ReferencePoint &p = s.points[i];
      EXPECT_NEAR(points[2 * i], p.x, 1e-3) << s.name << " " << p.lat << " " << p.lon;
      EXPECT_NEAR(points[2 * i + 1], p.y, 1e-3) << s.name << " " << p.lat << " " << p.lon;
    }
    ASSERT_EQ(kp_proj_to_geog(pcs.get(), n, points.data()), n);
    for (int32_t i = 0; i < n; ++i) {
      const ReferencePoint &p = s.points[i];
      const double north = (points[2 * i + 1] - p.lat) * kDegree * s.spheroid.a;
      const double east =
          (points[2 * i] - p.lon) * kDegree * s.spheroid.a * std::cos(p.lat * kDegree);
      EXPECT_LT(std::hypot(north, east), 1e-3) << s.name << " " << p.lat << " " << p.lon;
    }
  }
}

// Up to 44 degrees from the central meridian and 80 of latitude, and at the
// corners of the horizon: the forward within a micrometre of the exact
// projection, and every point back within a micrometre.
TEST(TransverseMercator, AgreesWithTheExactProjectionAcrossTheHorizon)
{
  const ReferenceSystem s = read_reference("tm_wide_reference.txt").at(0);
  ASSERT_EQ(s.points.size(), 43u);
  Projcs pcs = reference_projcs(s);
  std::vector<double> points = geographic(s);
  const int32_t n = static_cast<int32_t>(s.points.size());
  ASSERT_EQ(kp_geog_to_proj(pcs.get(), n, points.data()), n);
  for (int32_t i = 0; i < n; ++i) {
    const ReferencePoint &p = s.points[i];
    EXPECT_NEAR(points[2 * i], p.x, 1e-6) << p.lat << " " << p.lon;
    EXPECT_NEAR(points[2 * i + 1], p.y, 1e-6) << p.lat << " " << p.lon;
  }
  ASSERT_EQ(kp_proj_to_geog(pcs.get(), n, points.data()), n);
  for (int32_t i = 0; i < n; ++i) {
    const ReferencePoint &p = s.points[i];
    const double north = (points[2 * i + 1] - p.lat) * kDegree * s.spheroid.a;
    const double east =
        (points[2 * i] - p.lon) * kDegree * s.spheroid.a * std::cos(p.lat * kDegree);
    EXPECT_LT(std::hypot(north, east), 1e-6) << p.lat << " " << p.lon;
  }
}

// Near the central meridian the series of earlier releases was right to
// 0.01 mm; stored coordinates made with it stay where they were.
TEST(TransverseMercator, ThreeDegreesFromTheMeridianKeepsEarlierResults)
{
  const ReferenceSystem s = read_reference("tm_wide_reference.txt").at(0);
  Projcs pcs = reference_projcs(s);
  double point[] = {s.lon0 + 3.0, 45.0};
  ASSERT_EQ(kp_geog_to_proj(pcs.get(), 1, point), 1);
  EXPECT_NEAR(point[0], 236446.02610169959, 1e-5);
  EXPECT_NEAR(point[1], 4987329.504699003, 1e-5);
}

TEST(TransverseMercator, ConstantsRecordGivesBitIdenticalResults)
{
  std::vector<ReferenceSystem> systems = read_reference();
  systems.push_back(read_reference("tm_wide_reference.txt").at(0));
  for (const ReferenceSystem &s : systems) {
    Projcs inline_values = reference_projcs(s);
    Projcs with_record = reference_projcs(s);
    const bool sphere = s.spheroid.inverse_flattening == 0.0;
    ASSERT_EQ(kp_projcs_load_constants(with_record.get()), sphere ? 2 : 18);
    const int32_t *ivals = kp_pcsconstants_ivals(kp_projcs_pcsconstants(with_record.get()));
    EXPECT_EQ(ivals[0], 2);
    EXPECT_EQ(ivals[1], sphere ? 2 : 18);

    std::vector<double> a = geographic(s), b = a;
    const int32_t n = static_cast<int32_t>(s.points.size());
    kp_geog_to_proj(inline_values.get(), n, a.data());
    kp_geog_to_proj(with_record.get(), n, b.data());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0) << s.name;
    kp_proj_to_geog(inline_values.get(), n, a.data());
    kp_proj_to_geog(with_record.get(), n, b.data());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0) << s.name;
  }
}

TEST(TransverseMercator, ConstantsOfEllipsoidAndSphere)
{
  const double e2 = (2 - 1 / 298.257223563) / 298.257223563;
  const double ellipsoid[] = {6378137.0, e2};
  double parameters[KP_PARAMETER_SLOTS] = {};
  parameters[5] = 0.9996;
  parameters[6] = 0.5;
  KP_PCSCONSTANTS record = kp_pcsconstants_new();
  ASSERT_EQ(kp_gauss_kruger_const(record, ellipsoid, parameters), 18);
  const double *d = kp_pcsconstants_dvals(record);
  EXPECT_EQ(d[0], e2 / (1 - e2));
  EXPECT_EQ(d[1], kp_q(6378137.0, e2, 0.5));
  EXPECT_EQ(d[2], kp_q90(6378137.0, e2));
  // The northing of the origin: k0 times the meridian arc to 0.5 rad
  // (3168975.8383837987 m by the elliptic integral at 30 digits).
  EXPECT_NEAR(d[3], 3168975.8383837987, 1e-8);

  const double sphere[] = {6371000.0, 0.0};
  ASSERT_EQ(kp_gauss_kruger_const(record, sphere, parameters), 2);
  d = kp_pcsconstants_dvals(record);
  EXPECT_EQ(d[0], 6371000.0 * 0.9996);
  EXPECT_EQ(d[1], 6371000.0 * 0.9996 / 2);
  kp_pcsconstants_del(record);
  EXPECT_EQ(kp_gauss_kruger_const(nullptr, sphere, parameters), 0);
}

TEST(TransverseMercator, GaussKrugerAndTransverseMercatorAreOneProjection)
{
  const ReferenceSystem s = read_reference()[1];
  Projcs tm = reference_projcs(s, 43006);
  Projcs gk = reference_projcs(s, 43005);
  std::vector<double> a = geographic(s), b = a;
  const int32_t n = static_cast<int32_t>(s.points.size());
  kp_geog_to_proj(tm.get(), n, a.data());
  kp_geog_to_proj(gk.get(), n, b.data());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0);
}

struct Direct {
  double spheroid[2];
  double parameters[KP_PARAMETER_SLOTS] = {};
  explicit Direct(double a, double e2, double lambda0 = 0.0) : spheroid{a, e2}
  {
    parameters[2] = lambda0;
    parameters[5] = 1.0;
  }
  int32_t forward(int32_t n, double *points) const
  {
    return kp_gauss_kruger_fwd(spheroid, parameters, n, points, nullptr, nullptr);
  }
  int32_t inverse(int32_t n, double *points) const
  {
    return kp_gauss_kruger_inv(spheroid, parameters, n, points, nullptr, nullptr);
  }
};

TEST(TransverseMercator, SphereAtNinetyDegreesFromTheMeridianStaysFinite)
{
  const double a = 6371000.0;
  const Direct sphere(a, 0.0);
  double points[] = {kHalfPi, 0.0, -kHalfPi, 0.0};
  ASSERT_EQ(sphere.forward(2, points), 2);
  const double b = 0.9999999999999964;
  EXPECT_EQ(points[0], a / 2 * std::log((1 + b) / (1 - b)));
  EXPECT_EQ(points[2], -points[0]);
  EXPECT_TRUE(std::isfinite(points[0]));
}

TEST(TransverseMercator, SphereBeyondNinetyDegreesGoesOverThePole)
{
  const double a = 6371000.0;
  const Direct sphere(a, 0.0, 0.1);
  const double lambda = 0.1 + 120.0 * kDegree, phi = 30.0 * kDegree;
  double point[] = {lambda, phi};
  ASSERT_EQ(sphere.forward(1, point), 1);
  EXPECT_GT(point[1], a * kHalfPi);
  EXPECT_NEAR(point[1], a * std::atan2(std::tan(phi), std::cos(120.0 * kDegree)), 1e-6);
  ASSERT_EQ(sphere.inverse(1, point), 1);
  EXPECT_NEAR(point[0], lambda, 1e-12);
  EXPECT_NEAR(point[1], phi, 1e-12);

  // The top of the central meridian is the pole itself.
  double pole[] = {0.0, a * kHalfPi};
  ASSERT_EQ(sphere.inverse(1, pole), 1);
  EXPECT_EQ(pole[1], kHalfPi);
}

TEST(TransverseMercator, PolesProjectToFinitePoints)
{
  const double e2 = 0.0066943799901413165;
  for (const Direct &d : {Direct(6378137.0, e2, 0.2), Direct(6371000.0, 0.0, 0.2)}) {
    const double near_pole = kHalfPi - 2e-15;
    double points[] = {0.5, kHalfPi, 0.5, -kHalfPi, 0.5, near_pole, 0.5, -near_pole};
    ASSERT_EQ(d.forward(4, points), 4);
    for (int i = 0; i < 8; ++i)
      EXPECT_TRUE(std::isfinite(points[i])) << d.spheroid[1] << " " << i;
    EXPECT_EQ(points[1], points[5]); // within the near-equality: the same substitute
    EXPECT_EQ(points[1], -points[3]);
  }
}

TEST(TransverseMercator, LongitudesComeBackReducedAndEmptyCallsConvertNothing)
{
  const Direct ellipsoid(6378137.0, 0.0066943799901413165, 3.1);
  // -3.13 lies 3 degrees east of the central meridian 3.1, across the antimeridian.
  double point[] = {-3.13, 0.7};
  ASSERT_EQ(ellipsoid.forward(1, point), 1);
  EXPECT_GT(point[0], 0.0);
  ASSERT_EQ(ellipsoid.inverse(1, point), 1);
  EXPECT_NEAR(point[0], -3.13, 1e-10);
  EXPECT_NEAR(point[1], 0.7, 1e-10);
  EXPECT_EQ(ellipsoid.forward(0, point), 0);
  EXPECT_EQ(ellipsoid.inverse(-3, point), 0);
}

} // namespace

} // namespace transverse_mercator_test
