// Mercator and the normal cylindrical projections: poles, the scale of the
// standard parallel, the equal-area refusal and limits, Times's band and
// Cassini's scale factor.
#include "kp_geodetic.h"
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace cylindrical_test
{

using namespace test_systems;

namespace
{

constexpr double kHalfPi = 1.5707963267948966;
constexpr int32_t kSlotParallel = 3;

TEST(Cylindrical, MercatorPolesAreFarButFinite)
{
  const double a = 6371000.0;
  const Direct sphere(kp_mercator_fwd, kp_mercator_inv, a, 0.0);
  const Direct ellipsoid(kp_mercator_fwd, kp_mercator_inv, 6378137.0, kWgs84E2);
  for (const Direct *d : {&sphere, &ellipsoid}) {
    double points[] = {0.3, kHalfPi, 0.3, -kHalfPi};
    ASSERT_EQ(d->forward(2, points), 2);
    EXPECT_TRUE(std::isfinite(points[1]) && std::isfinite(points[3]));
    EXPECT_GT(points[1], 0.0);
    EXPECT_LT(points[3], 0.0);
  }
  double pole[] = {0.0, kHalfPi};
  sphere.forward(1, pole);
  EXPECT_NEAR(pole[1] / a, 33.536, 1e-3);
}

TEST(Cylindrical, MercatorScaleOfTheStandardParallel)
{
  KP_PCSCONSTANTS record = kp_pcsconstants_new();
  const double sphere[] = {6371000.0, 0.0};
  const double ellipsoid[] = {6378137.0, kWgs84E2};
  double parameters[KP_PARAMETER_SLOTS] = {};
  ASSERT_EQ(kp_mercator_const(record, ellipsoid, parameters), 2);
  EXPECT_EQ(kp_pcsconstants_dvals(record)[0], 1.0);
  EXPECT_EQ(kp_pcsconstants_dvals(record)[1], 6378137.0);
  parameters[kSlotParallel] = 60.0 * kDegree;
  ASSERT_EQ(kp_mercator_const(record, sphere, parameters), 2);
  EXPECT_NEAR(kp_pcsconstants_dvals(record)[0], 0.5, 1e-15);
  kp_pcsconstants_del(record);
}

// A polar standard parallel: no constants, and every point without an image
// with or without a loaded record, both ways.
TEST(Cylindrical, EqualAreaRefusesAPolarStandardParallel)
{
  for (const double parallel : {90.0, -90.0}) {
    Projcs pcs = make_projcs(kWgs84, projection_named("Cylindrical_Equal_Area"),
                             {{"Standard_Parallel_1", parallel}});
    for (const bool load : {false, true}) {
      if (load) {
        EXPECT_EQ(kp_projcs_load_constants(pcs.get()), 0);
      }
      EXPECT_EQ(kp_projcs_pcsconstants(pcs.get()), nullptr);
      double points[] = {10.0, 20.0, -5.0, 0.0};
      EXPECT_EQ(kp_geog_to_proj(pcs.get(), 2, points), 0);
      for (double v : points)
        EXPECT_TRUE(std::isnan(v));
      double plane[] = {1000.0, 2000.0};
      EXPECT_EQ(kp_proj_to_geog(pcs.get(), 1, plane), 0);
      EXPECT_TRUE(std::isnan(plane[0]) && std::isnan(plane[1]));
    }
  }
}

TEST(Cylindrical, BehrmannIsTheEqualAreaAtThirtyDegrees)
{
  for (const Spheroid spheroid : {kWgs84, Spheroid{6371000.0, 0.0}}) {
    Projcs equal_area = make_projcs(spheroid, projection_named("Cylindrical_Equal_Area"),
                                    {{"Central_Meridian", 20.0}, {"Standard_Parallel_1", 30.0}});
    Projcs behrmann =
        make_projcs(spheroid, projection_named("Behrmann"), {{"Central_Meridian", 20.0}});
    double a[] = {-120.0, -70.0, 20.0, 0.0, 35.0, 45.0, 179.0, 89.0};
    double b[8];
    std::memcpy(b, a, sizeof a);
    ASSERT_EQ(kp_geog_to_proj(equal_area.get(), 4, a), 4);
    ASSERT_EQ(kp_geog_to_proj(behrmann.get(), 4, b), 4);
    for (int i = 0; i < 8; ++i)
      EXPECT_NEAR(a[i], b[i], 1e-8) << i;
    ASSERT_EQ(kp_proj_to_geog(equal_area.get(), 4, a), 4);
    ASSERT_EQ(kp_proj_to_geog(behrmann.get(), 4, b), 4);
    for (int i = 0; i < 8; ++i)
      EXPECT_NEAR(a[i], b[i], 1e-9) << i;
  }
}

// The equator and the projected poles come back exactly; beyond the
// projected band the ellipsoid, like the sphere, gives the pole.
TEST(Cylindrical, EqualAreaInverseLimits)
{
  for (const double e2 : {kWgs84E2, 0.0}) {
    const Direct d(kp_cylindrical_eqarea_fwd, kp_cylindrical_eqarea_inv, 6378137.0, e2, {{3, 0.4}});
    double poles[] = {0.2, kHalfPi, 0.2, -kHalfPi};
    ASSERT_EQ(d.forward(2, poles), 2);
    const double top = poles[1];
    double points[] = {1000.0, 0.0, 0.0, top, 0.0, -top, 0.0, top * 1.01, 0.0, -top * 1.5};
    ASSERT_EQ(d.inverse(5, points), 5) << e2;
    EXPECT_EQ(points[1], 0.0);
    EXPECT_EQ(points[3], kHalfPi) << e2;
    EXPECT_EQ(points[5], -kHalfPi) << e2;
    EXPECT_EQ(points[7], kHalfPi) << e2;
    EXPECT_EQ(points[9], -kHalfPi) << e2;
  }
}

// Beyond the projected band, or beyond half a turn of longitude, a Times
// point has no image; at the edge within the tolerance it has.
TEST(Cylindrical, TimesInverseBand)
{
  const double a = 6371000.0;
  const Direct times(kp_times_fwd, kp_times_inv, a, 0.0);
  const double top = 1.7071067811865475 * a;
  double edge[] = {0.0, kHalfPi};
  ASSERT_EQ(times.forward(1, edge), 1);
  const double widest = 2.33246 * a / 3.141592653589793 * 3.141592653589793;
  double points[] = {0.0, top * (1.0 + 1e-15),   0.0, top * (1.0 + 1e-9), 0.0, -top, widest,
                     0.0, widest * (1.0 + 1e-9), 0.0};
  EXPECT_EQ(times.inverse(5, points), 3);
  EXPECT_EQ(points[1], kHalfPi);
  EXPECT_TRUE(std::isnan(points[2]) && std::isnan(points[3]));
  EXPECT_EQ(points[5], -kHalfPi);
  EXPECT_NEAR(points[6], 3.141592653589793, 1e-15);
  EXPECT_TRUE(std::isnan(points[8]) && std::isnan(points[9]));
}

// Cassini's scale factor multiplies the plane and comes back out.
TEST(Cylindrical, CassiniScaleFactor)
{
  for (const Spheroid spheroid : {kWgs84, Spheroid{6371000.0, 0.0}}) {
    Projcs unit = make_projcs(spheroid, projection_named("Cassini"),
                              {{"Central_Meridian", 10.0}, {"Latitude_Of_Origin", 30.0}});
    Projcs scaled = make_projcs(
        spheroid, projection_named("Cassini"),
        {{"Central_Meridian", 10.0}, {"Latitude_Of_Origin", 30.0}, {"Scale_Factor", 0.9965}});
    const double start[] = {10.7, 48.0, 9.2, -12.0};
    double a[4], b[4];
    std::memcpy(a, start, sizeof a);
    std::memcpy(b, start, sizeof b);
    kp_geog_to_proj(unit.get(), 2, a);
    ASSERT_EQ(kp_geog_to_proj(scaled.get(), 2, b), 2);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(b[i], a[i] * 0.9965, 1e-8);
    // Exact on the sphere up to rounding, the series' accuracy on the
    // ellipsoid.
    const double tolerance = spheroid.inverse_flattening == 0.0 ? 1e-12 : 1e-8;
    ASSERT_EQ(kp_proj_to_geog(scaled.get(), 2, b), 2);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(b[i], start[i], tolerance);
  }
}

TEST(Cylindrical, MillerPoleIsFiniteAndGallRowsAreOne)
{
  const Direct miller(kp_miller_cylindrical_fwd, kp_miller_cylindrical_inv, 6378137.0, kWgs84E2);
  double pole[] = {0.0, kHalfPi};
  ASSERT_EQ(miller.forward(1, pole), 1);
  EXPECT_TRUE(std::isfinite(pole[1]));

  Projcs gall = make_projcs(kWgs84, projection_named("Gall"), {{"Central_Meridian", 5.0}});
  Projcs stereographic =
      make_projcs(kWgs84, projection_named("Gall_Stereographic"), {{"Central_Meridian", 5.0}});
  double a[] = {40.0, 50.0}, b[] = {40.0, 50.0};
  kp_geog_to_proj(gall.get(), 1, a);
  kp_geog_to_proj(stereographic.get(), 1, b);
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
}

} // namespace

} // namespace cylindrical_test
