// Lambert Conformal Conic: its origin, one standard parallel, the polar and
// Mercator limits handed to those projections, refused parallels, the
// apexes and the antimeridian.
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace lambert_conformal_conic_test
{

using namespace test_systems;

namespace
{

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
enum : int32_t { kMeridian = 2, kParallel1 = 3, kParallel2 = 4, kScale = 5, kOrigin = 6 };

Projcs lcc(Spheroid spheroid, std::initializer_list<Parameter> parameters)
{
  return make_projcs(spheroid, projection_named("Lambert_Conformal_Conic"), parameters);
}

const double kSamples[] = {-100.0, 10.0, -96.0, 50.0, 170.0, -60.0, -96.0, 89.0};
constexpr int32_t kSampleCount = 4;

std::vector<double> projected(const Projcs &pcs)
{
  std::vector<double> points(std::begin(kSamples), std::end(kSamples));
  EXPECT_EQ(kp_geog_to_proj(pcs.get(), kSampleCount, points.data()), kSampleCount);
  return points;
}

TEST(LambertConformalConic, OriginAndCentralMeridian)
{
  for (const Spheroid spheroid : {Spheroid{6378206.4, 294.9786982}, Spheroid{6370997.0, 0.0}}) {
    Projcs pcs = lcc(spheroid, {{"Central_Meridian", -96.0},
                                {"Standard_Parallel_1", 33.0},
                                {"Standard_Parallel_2", 45.0},
                                {"Latitude_Of_Origin", 23.0}});
    double points[] = {-96.0, 23.0, -96.0, 60.0, -96.0, -10.0};
    ASSERT_EQ(kp_geog_to_proj(pcs.get(), 3, points), 3);
    EXPECT_NEAR(points[0], 0.0, 1e-9);
    EXPECT_NEAR(points[1], 0.0, 1e-6);
    EXPECT_EQ(points[2], 0.0);
    EXPECT_GT(points[3], 0.0);
    EXPECT_EQ(points[4], 0.0);
    EXPECT_LT(points[5], 0.0);
  }
}

TEST(LambertConformalConic, OneStandardParallel)
{
  const double e2 = 0.0;
  const Direct one(kp_lambert_conformal_conic_fwd, kp_lambert_conformal_conic_inv, 6371000.0, e2,
                   {{kParallel1, kPi / 4}, {kParallel2, kPi / 4}});
  KP_PCSCONSTANTS record = kp_pcsconstants_new();
  ASSERT_EQ(kp_lambert_conformal_conic_const(record, one.spheroid, one.parameters), 9);
  EXPECT_EQ(kp_pcsconstants_dvals(record)[5], std::sin(kPi / 4));
  kp_pcsconstants_del(record);

  Projcs both = lcc(kWgs84, {{"Standard_Parallel_1", 45.0}, {"Standard_Parallel_2", 45.0}});
  Projcs first = lcc(kWgs84, {{"Standard_Parallel_1", 45.0}});
  EXPECT_EQ(projected(both), projected(first));
}

// A single parallel at the north pole is the polar Stereographic of that
// pole, record included; with the origin elsewhere every y moves by the
// origin's.
TEST(LambertConformalConic, PolarLimitIsThePolarStereographic)
{
  Projcs polar = lcc(kWgs84, {{"Central_Meridian", -30.0},
                              {"Scale_Factor", 0.994},
                              {"Standard_Parallel_1", 90.0},
                              {"Standard_Parallel_2", 90.0},
                              {"Latitude_Of_Origin", 90.0}});
  Projcs stereographic = make_projcs(
      kWgs84, projection_named("Stereographic"),
      {{"Central_Meridian", -30.0}, {"Scale_Factor", 0.994}, {"Latitude_Of_Origin", 90.0}});
  EXPECT_EQ(projected(polar), projected(stereographic));
  EXPECT_EQ(kp_projcs_load_constants(polar.get()), 7);
  EXPECT_EQ(projected(polar), projected(stereographic));

  Projcs shifted = lcc(kWgs84, {{"Central_Meridian", -30.0},
                                {"Scale_Factor", 0.994},
                                {"Standard_Parallel_1", 90.0},
                                {"Latitude_Of_Origin", 60.0}});
  double origin[] = {-30.0, 60.0};
  ASSERT_EQ(kp_geog_to_proj(shifted.get(), 1, origin), 1);
  EXPECT_NEAR(origin[1], 0.0, 1e-9);
  const std::vector<double> a = projected(stereographic), b = projected(shifted);
  for (int i = 0; i < kSampleCount; ++i) {
    EXPECT_EQ(a[2 * i], b[2 * i]);
    EXPECT_NEAR(a[2 * i + 1] - b[2 * i + 1], a[3] - b[3], 1e-6);
  }
  std::vector<double> back = b;
  ASSERT_EQ(kp_proj_to_geog(shifted.get(), kSampleCount, back.data()), kSampleCount);
  for (int i = 0; i < 2 * kSampleCount; ++i)
    EXPECT_NEAR(back[i], kSamples[i], 1e-9);
}

// Parallels symmetric about the equator are Mercator with the first one as
// its standard parallel, times the scale factor; the origin's latitude moves
// the plane to it.
TEST(LambertConformalConic, SymmetricParallelsAreMercator)
{
  Projcs symmetric = lcc(kWgs84, {{"Central_Meridian", 10.0},
                                  {"Standard_Parallel_1", 30.0},
                                  {"Standard_Parallel_2", -30.0},
                                  {"Scale_Factor", 0.5}});
  Projcs mercator = make_projcs(kWgs84, projection_named("Mercator"),
                                {{"Central_Meridian", 10.0}, {"Standard_Parallel_1", 30.0}});
  const std::vector<double> a = projected(symmetric), b = projected(mercator);
  for (int i = 0; i < 2 * kSampleCount; ++i)
    EXPECT_EQ(a[i], b[i] * 0.5);
  EXPECT_EQ(kp_projcs_load_constants(symmetric.get()), 2);
  EXPECT_EQ(projected(symmetric), a);

  Projcs moved = lcc(kWgs84, {{"Central_Meridian", 10.0},
                              {"Standard_Parallel_1", 30.0},
                              {"Standard_Parallel_2", -30.0},
                              {"Latitude_Of_Origin", 10.0}});
  double points[] = {10.0, 10.0, 40.0, 50.0};
  ASSERT_EQ(kp_geog_to_proj(moved.get(), 2, points), 2);
  EXPECT_NEAR(points[1], 0.0, 1e-9);
  ASSERT_EQ(kp_proj_to_geog(moved.get(), 2, points), 2);
  EXPECT_NEAR(points[2], 40.0, 1e-9);
  EXPECT_NEAR(points[3], 50.0, 1e-9);

  Projcs equator = lcc(kWgs84, {{"Standard_Parallel_1", 0.0}, {"Standard_Parallel_2", 0.0}});
  Projcs plain = make_projcs(kWgs84, projection_named("Mercator"), {});
  EXPECT_EQ(projected(equator), projected(plain));
}

// A pole with another parallel: nothing converted, the points as they were,
// no constants.
TEST(LambertConformalConic, RefusedParallels)
{
  for (const auto &[phi1, phi2] : {std::pair{kHalfPi, kPi / 4}, std::pair{kPi / 4, -kHalfPi}}) {
    const Direct d(kp_lambert_conformal_conic_fwd, kp_lambert_conformal_conic_inv, 6378137.0,
                   kWgs84E2, {{kParallel1, phi1}, {kParallel2, phi2}});
    double points[] = {0.1, 0.2, 1000.0, 2000.0};
    EXPECT_EQ(d.forward(1, points), 0);
    EXPECT_EQ(d.inverse(1, points + 2), 0);
    EXPECT_EQ(points[0], 0.1);
    EXPECT_EQ(points[1], 0.2);
    EXPECT_EQ(points[2], 1000.0);
    EXPECT_EQ(points[3], 2000.0);
    KP_PCSCONSTANTS record = kp_pcsconstants_new();
    EXPECT_EQ(kp_lambert_conformal_conic_const(record, d.spheroid, d.parameters), 0);
    EXPECT_EQ(kp_pcsconstants_dvals(record), nullptr);
    kp_pcsconstants_del(record);
  }
  Projcs pcs = lcc(kWgs84, {{"Standard_Parallel_1", 90.0}, {"Standard_Parallel_2", 45.0}});
  EXPECT_EQ(kp_projcs_load_constants(pcs.get()), 0);
}

// A cone, or its polar limit, with its origin at the pole it never reaches
// has no origin to measure from: no point has an image.
TEST(LambertConformalConic, OriginAtThePoleAwayFromTheApex)
{
  const double parallels[][2] = {{kHalfPi, kHalfPi}, {0.4, 0.9}, {0.2, 0.2}, {-0.3, -0.1}};
  for (const auto &[phi1, phi2] : parallels) {
    for (const double e2 : {kWgs84E2, 0.0}) {
      const double opposite = phi1 + phi2 > 0.0 ? -kHalfPi : kHalfPi;
      const Direct d(kp_lambert_conformal_conic_fwd, kp_lambert_conformal_conic_inv, 6378137.0, e2,
                     {{kParallel1, phi1}, {kParallel2, phi2}, {kOrigin, opposite}});
      double points[] = {0.1, 0.2, 1000.0, 2000.0};
      EXPECT_EQ(d.forward(1, points), 0) << phi1 << " " << e2;
      EXPECT_EQ(d.inverse(1, points + 2), 0) << phi1 << " " << e2;
      for (double v : points)
        EXPECT_TRUE(std::isnan(v)) << phi1 << " " << e2;
    }
  }
}

// The apex projects next to (0, k0 rho0) and comes back as the pole; the
// other pole is far but finite; a latitude past the pole is the pole.
TEST(LambertConformalConic, Apexes)
{
  for (const double sign : {1.0, -1.0}) {
    const Direct d(kp_lambert_conformal_conic_fwd, kp_lambert_conformal_conic_inv, 6378137.0,
                   kWgs84E2,
                   {{kMeridian, 0.3},
                    {kParallel1, sign * 0.5},
                    {kParallel2, sign * 0.9},
                    {kOrigin, sign * 0.6},
                    {kScale, 0.9996}});
    KP_PCSCONSTANTS record = kp_pcsconstants_new();
    ASSERT_EQ(kp_lambert_conformal_conic_const(record, d.spheroid, d.parameters), 11);
    const double top = 0.9996 * kp_pcsconstants_dvals(record)[8];
    kp_pcsconstants_del(record);
    double points[] = {0.3, sign * kHalfPi, 0.3, -sign * kHalfPi, 0.3, sign * 1.66};
    ASSERT_EQ(d.forward(3, points), 3);
    EXPECT_NEAR(points[0], 0.0, 1e-9);
    EXPECT_NEAR(points[1], top, 1e-2); // rho of the pole substitute: millimetres
    EXPECT_TRUE(std::isfinite(points[3]));
    EXPECT_GT(std::fabs(points[3]), 1e8);
    EXPECT_EQ(points[4], points[0]);
    EXPECT_EQ(points[5], points[1]);
    double apex[] = {0.0, top};
    ASSERT_EQ(d.inverse(1, apex), 1);
    EXPECT_EQ(apex[1], sign * kHalfPi);
  }
}

// Central meridian 0: a point on the antimeridian comes back on the side of
// its x.
TEST(LambertConformalConic, AntimeridianKeepsTheSideOfX)
{
  for (const Spheroid spheroid : {kWgs84, Spheroid{6371000.0, 0.0}}) {
    Projcs pcs = lcc(spheroid, {{"Standard_Parallel_1", 20.0},
                                {"Standard_Parallel_2", 60.0},
                                {"Latitude_Of_Origin", 40.0}});
    for (const double lat : {-30.0, 10.0, 45.0, 80.0}) {
      double points[] = {180.0, lat, -180.0, lat};
      ASSERT_EQ(kp_geog_to_proj(pcs.get(), 2, points), 2);
      EXPECT_GT(points[0], 0.0);
      EXPECT_LT(points[2], 0.0);
      ASSERT_EQ(kp_proj_to_geog(pcs.get(), 2, points), 2);
      EXPECT_EQ(points[0], 180.0) << lat;
      EXPECT_EQ(points[2], -180.0) << lat;
    }
  }
}

} // namespace

} // namespace lambert_conformal_conic_test
