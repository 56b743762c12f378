// The stereographic projections: aspects, origins, the polar rows, the
// double stereographic's conformal sphere and its band beyond L, and the
// antipode of the origin.
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace stereographic_test
{

using namespace test_systems;

namespace
{

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
enum : int32_t { kMeridian = 2, kParallel = 3, kScale = 5, kOrigin = 6 };

Direct stereographic(double e2, double lambda0, double phi0, double k0 = 1.0)
{
  return Direct(kp_stereographic_fwd, kp_stereographic_inv, 6378137.0, e2,
                {{kMeridian, lambda0}, {kOrigin, phi0}, {kScale, k0}});
}

bool no_image(const double *point)
{
  return std::isnan(point[0]) && std::isnan(point[1]);
}

TEST(Stereographic, ATinyLatitudeOfOriginIsEquatorial)
{
  for (const double e2 : {kWgs84E2, 0.0}) {
    double a[] = {0.4, 0.3, -1.0, -0.8}, b[4];
    std::memcpy(b, a, sizeof a);
    stereographic(e2, 0.1, 0.0).forward(2, a);
    stereographic(e2, 0.1, 1e-300).forward(2, b);
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0) << e2;
  }
}

TEST(Stereographic, TheOriginComesBackExactly)
{
  for (const double e2 : {kWgs84E2, 0.0}) {
    for (const double phi0 : {0.0, 0.7, kHalfPi, -kHalfPi}) {
      double origin[] = {0.0, 0.0};
      ASSERT_EQ(stereographic(e2, 7.0, phi0).inverse(1, origin), 1);
      EXPECT_EQ(origin[0], 7.0 - 2.0 * kPi) << e2 << " " << phi0;
      EXPECT_EQ(origin[1], phi0) << e2 << " " << phi0;
    }
    const Direct north(kp_stereographic_np_fwd, kp_stereographic_np_inv, 6378137.0, e2,
                       {{kParallel, 1.2}});
    const Direct south(kp_stereographic_sp_fwd, kp_stereographic_sp_inv, 6378137.0, e2,
                       {{kParallel, -1.2}});
    double poles[] = {0.0, 0.0};
    north.inverse(1, poles);
    EXPECT_EQ(poles[1], kHalfPi);
    poles[1] = 0.0;
    south.inverse(1, poles);
    EXPECT_EQ(poles[1], -kHalfPi);
  }
}

// The poles come back from every origin, with no NaN where rounding would
// carry a sine past 1 and no loss of precision near them.
TEST(Stereographic, PolesComeBackFromEveryOrigin)
{
  for (const double e2 : {kWgs84E2, 0.0}) {
    for (int i = 1; i < 1000; ++i) {
      const double phi0 = -kHalfPi + i * kPi / 1000.0;
      const Direct stereo = stereographic(e2, 0.0, phi0);
      const Direct twice(kp_double_stereographic_fwd, kp_double_stereographic_inv, 6378137.0, e2,
                         {{kOrigin, phi0}});
      for (const Direct *d : {&stereo, &twice}) {
        double poles[] = {0.0, kHalfPi, 0.0, -kHalfPi};
        ASSERT_EQ(d->forward(2, poles), 2);
        ASSERT_EQ(d->inverse(2, poles), 2);
        EXPECT_NEAR(poles[1], kHalfPi, 1e-10) << e2 << " " << phi0;
        EXPECT_NEAR(poles[3], -kHalfPi, 1e-10) << e2 << " " << phi0;
      }
    }
  }
}

// A polar aspect: the central meridian south of the north pole points down,
// north of the south pole up.
TEST(Stereographic, PolarAspectsFaceTheirPole)
{
  double down[] = {0.3, 1.2};
  stereographic(kWgs84E2, 0.3, kHalfPi).forward(1, down);
  EXPECT_EQ(down[0], 0.0);
  EXPECT_LT(down[1], 0.0);
  double up[] = {0.3, -1.2};
  stereographic(kWgs84E2, 0.3, -kHalfPi).forward(1, up);
  EXPECT_EQ(up[0], 0.0);
  EXPECT_GT(up[1], 0.0);
}

// True scale at the pole: the north polar row is Stereographic about the
// pole with scale 1, whatever Scale_Factor and Latitude_Of_Origin it holds.
TEST(Stereographic, PolarRowWithItsPoleIsThePolarAspect)
{
  for (const Spheroid spheroid : {kWgs84, Spheroid{6371000.0, 0.0}}) {
    Projcs row = make_projcs(spheroid, projection_named("Stereographic_North_Pole"),
                             {{"Central_Meridian", -45.0},
                              {"Standard_Parallel_1", 90.0},
                              {"Scale_Factor", 0.5},
                              {"Latitude_Of_Origin", 10.0}});
    Projcs aspect = make_projcs(
        spheroid, projection_named("Stereographic"),
        {{"Central_Meridian", -45.0}, {"Latitude_Of_Origin", 90.0}, {"Scale_Factor", 1.0}});
    double a[] = {10.0, 60.0, -170.0, 85.0, 100.0, 0.0}, b[6];
    std::memcpy(b, a, sizeof a);
    ASSERT_EQ(kp_geog_to_proj(row.get(), 3, a), 3);
    ASSERT_EQ(kp_geog_to_proj(aspect.get(), 3, b), 3);
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(a[i], b[i], 1e-8 + 1e-15 * std::fabs(b[i])) << i;
  }
}

TEST(Stereographic, DoubleStereographicOnASphereIsStereographic)
{
  const std::initializer_list<Parameter> parameters = {
      {"Central_Meridian", 12.0}, {"Latitude_Of_Origin", 47.0}, {"Scale_Factor", 0.9998}};
  const Spheroid sphere{6371000.0, 0.0};
  Projcs single = make_projcs(sphere, projection_named("Stereographic"), parameters);
  Projcs twice = make_projcs(sphere, projection_named("Double_Stereographic"), parameters);
  EXPECT_EQ(kp_projcs_load_constants(twice.get()), 3);
  double a[] = {10.0, 60.0, -170.0, 85.0, 100.0, -20.0}, b[6];
  std::memcpy(b, a, sizeof a);
  kp_geog_to_proj(single.get(), 3, a);
  kp_geog_to_proj(twice.get(), 3, b);
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
  kp_proj_to_geog(single.get(), 3, a);
  kp_proj_to_geog(twice.get(), 3, b);
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
}

// The example of EPSG Guidance Note 7-2 for method 9809, false origin
// included, both ways through the drivers.
TEST(Stereographic, DoubleStereographicGuidanceNoteExample)
{
  Projcs pcs =
      make_projcs(Spheroid{6377397.155, 299.1528128}, projection_named("Double_Stereographic"),
                  {{"Central_Meridian", 5.0 + 23.0 / 60 + 15.5 / 3600},
                   {"Latitude_Of_Origin", 52.0 + 9.0 / 60 + 22.178 / 3600},
                   {"Scale_Factor", 0.9999079},
                   {"False_Easting", 155000.0},
                   {"False_Northing", 463000.0}});
  double point[] = {6.0, 53.0};
  ASSERT_EQ(kp_geog_to_proj(pcs.get(), 1, point), 1);
  EXPECT_NEAR(point[0], 196105.283, 1e-3);
  EXPECT_NEAR(point[1], 557057.739, 1e-3);
  ASSERT_EQ(kp_proj_to_geog(pcs.get(), 1, point), 1);
  EXPECT_NEAR(point[0], 6.0, 1e-10);
  EXPECT_NEAR(point[1], 53.0, 1e-10);
}

// Longitude offsets beyond L are folded toward L on the way in and unfolded
// on the way out, on both sides of the meridian opposite the origin.
TEST(Stereographic, DoubleStereographicBandBeyondL)
{
  Projcs pcs = make_projcs(kWgs84, projection_named("Double_Stereographic"),
                           {{"Central_Meridian", 20.0}, {"Latitude_Of_Origin", 35.0}});
  std::vector<double> start;
  for (const double offset : {179.999, 179.9, 178.0, -178.0, -179.9, -179.999})
    for (const double lat : {-10.0, 30.0, 80.0})
      start.insert(start.end(), {20.0 + offset, lat});
  std::vector<double> points = start;
  const int32_t n = static_cast<int32_t>(points.size() / 2);
  ASSERT_EQ(kp_geog_to_proj(pcs.get(), n, points.data()), n);
  ASSERT_EQ(kp_proj_to_geog(pcs.get(), n, points.data()), n);
  for (int32_t i = 0; i < n; ++i)
    EXPECT_LT(ground_distance(start[2 * i], start[2 * i + 1], points[2 * i], points[2 * i + 1],
                              6378137.0),
              1e-6)
        << start[2 * i] << " " << start[2 * i + 1];
}

// The conformal sphere's record starts with the spherical Stereographic
// record of that sphere; K at a south-polar origin is ((1 - e)/(1 + e))^(e/2),
// the reciprocal of its north-polar value.
TEST(Stereographic, DoubleStereographicRecord)
{
  const double e = std::sqrt(kWgs84E2);
  const double ellipsoid[] = {6378137.0, kWgs84E2};
  double parameters[KP_PARAMETER_SLOTS] = {};
  parameters[kScale] = 0.9999;
  parameters[kOrigin] = 0.9;
  KP_PCSCONSTANTS record = kp_pcsconstants_new();
  KP_PCSCONSTANTS sphere_record = kp_pcsconstants_new();
  ASSERT_EQ(kp_double_stereographic_const(record, ellipsoid, parameters), 8);
  const double *d = kp_pcsconstants_dvals(record);
  const double sphere[] = {d[3], 0.0};
  double on_sphere[KP_PARAMETER_SLOTS] = {};
  on_sphere[kScale] = 0.9999;
  on_sphere[kOrigin] = d[4];
  ASSERT_EQ(kp_stereographic_const(sphere_record, sphere, on_sphere), 3);
  EXPECT_EQ(std::memcmp(d, kp_pcsconstants_dvals(sphere_record), 3 * sizeof(double)), 0);

  for (const double pole : {kHalfPi, -kHalfPi}) {
    parameters[kOrigin] = pole;
    ASSERT_EQ(kp_double_stereographic_const(record, ellipsoid, parameters), 8);
    d = kp_pcsconstants_dvals(record);
    const double k =
        pole > 0 ? std::pow((1 + e) / (1 - e), e / 2) : std::pow((1 - e) / (1 + e), e / 2);
    EXPECT_EQ(d[7], k);
    EXPECT_EQ(d[6], 1.0);
    EXPECT_EQ(d[4], pole);
    EXPECT_EQ(d[1], pole > 0 ? 1.0 : -1.0);
    EXPECT_EQ(d[2], 0.0);
  }
  kp_pcsconstants_del(record);
  kp_pcsconstants_del(sphere_record);
}

// The point opposite the origin has no image: a NaN pair, not counted, the
// other points converted, in every aspect, row and form.
TEST(Stereographic, TheAntipodeOfTheOriginHasNoImage)
{
  struct Case {
    const char *name;
    Direct direct;
    double antipode[2];
  };
  const Case cases[] = {
      {"oblique sphere", stereographic(0.0, 0.2, 0.6), {0.2 - kPi, -0.6}},
      {"oblique ellipsoid", stereographic(kWgs84E2, 0.2, 0.6), {0.2 + kPi, -0.6}},
      {"equatorial sphere", stereographic(0.0, 0.2, 0.0), {0.2 + kPi, 0.0}},
      {"equatorial ellipsoid", stereographic(kWgs84E2, -0.2, 0.0), {-0.2 - kPi, 0.0}},
      {"north aspect", stereographic(kWgs84E2, 0.0, kHalfPi), {1.0, -kHalfPi}},
      {"south aspect", stereographic(0.0, 0.0, -kHalfPi), {1.0, kHalfPi}},
      {"north row",
       Direct(kp_stereographic_np_fwd, kp_stereographic_np_inv, 6378137.0, kWgs84E2,
              {{kParallel, 1.2}}),
       {0.0, -kHalfPi}},
      {"south row",
       Direct(kp_stereographic_sp_fwd, kp_stereographic_sp_inv, 6371000.0, 0.0,
              {{kParallel, -1.2}}),
       {0.0, kHalfPi}},
      {"double, polar origin",
       Direct(kp_double_stereographic_fwd, kp_double_stereographic_inv, 6378137.0, kWgs84E2,
              {{kOrigin, kHalfPi}}),
       {0.5, -kHalfPi}},
  };
  for (const Case &c : cases) {
    double points[] = {0.1, 0.3, c.antipode[0], c.antipode[1], -0.1, 0.2};
    EXPECT_EQ(c.direct.forward(3, points), 2) << c.name;
    EXPECT_TRUE(no_image(points + 2)) << c.name;
    EXPECT_TRUE(std::isfinite(points[0]) && std::isfinite(points[5])) << c.name;
  }
}

// Origins a hair from a pole: the conformal sphere's chi0 keeps its digits,
// and points agree with the closed formulas in 60-digit arithmetic
// (data/make_polar_origin_reference.py) to 1 mm, where asin(sin phi0 / n)
// was out by up to half a metre.
TEST(Stereographic, DoubleStereographicOriginsNextToAPole)
{
  expect_polar_origin_cases(
      "Double_Stereographic",
      {
          {6377397.155, 299.1528128, -101.355, 89.999, 91.492, 49.675, -1043175.379817,
           4574279.054329},
          {6377397.155, 299.1528128, -101.355, 89.999, -8.965, 41.63, 5729521.586015,
           239225.620353},
          {6378137.0, 298.257223563, 30, -89.9999, 30, -45, 0.000000, 5291147.649227},
          {6378137.0, 298.257223563, 30, -89.9999, -150, -60, 0.000000, -3426451.323374},
          {6378137.0, 298.257223563, 30, -89.9999, 120, -10, 10680386.370339, -3.391918},
      },
      1e-3);
}

} // namespace

} // namespace stereographic_test
