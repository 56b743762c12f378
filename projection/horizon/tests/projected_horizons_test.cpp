// Projected horizons: the closed-form boxes, the outlines' shapes and
// sizes, and outlines whose vertices unproject onto the boundary of the
// geographic horizon they were drawn from.
#include "horizon/tests/horizon_support.h"
#include "kp_geodetic.h"
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace projected_horizons_test
{

using namespace horizon_tests;

namespace
{

using Slots = std::vector<std::pair<int, double>>;

constexpr double kSphereA = 6371000.0;

// The projected horizon's vertices unprojected by `inverse` with the
// caller's parameters (the outline may be drawn around Greenwich).
std::vector<double> unprojected(const KP_HORIZON &h, KP_PROJECTION_FUNC inverse, double a,
                                double e2, const Slots &slots)
{
  double parameters[KP_PARAMETER_SLOTS] = {};
  parameters[5] = 1.0;
  for (const auto &[slot, value] : slots)
    parameters[slot] = value;
  const double spheroid[2] = {a, e2};
  std::vector<double> points(h.vertices, h.vertices + 2 * h.vertex_count);
  inverse(spheroid, parameters, h.vertex_count, points.data(), nullptr, nullptr);
  return points;
}

TEST(ProjectedHorizons, OutlineSizes)
{
  struct Case {
    const char *label;
    KP_HORIZON_FUNC function;
    double e2;
    Slots slots;
    int32_t vertices;
  };
  const std::vector<Case> cases = {
      {"azimuthal equidistant, polar",
       kp_horizon_pcs_azimuthal_equidistant,
       0.0,
       {{6, M_PI / 2}},
       1441},
      {"lambert azimuthal, (10, 45)",
       kp_horizon_pcs_lambert_azimuthal_eqarea,
       0.0,
       {{2, 10 * kDeg}, {6, 45 * kDeg}},
       1441},
      {"stereographic, (10, 45)",
       kp_horizon_pcs_stereographic,
       0.0,
       {{2, 10 * kDeg}, {6, 45 * kDeg}},
       1440},
      {"orthographic, (10, 45)",
       kp_horizon_pcs_orthographic,
       0.0,
       {{10, 10 * kDeg}, {11, 45 * kDeg}},
       3598},
      {"local, (10, 0)", kp_horizon_pcs_local, 0.0, {{10, 10 * kDeg}}, 3601},
      {"gnomonic, (10, 45)",
       kp_horizon_pcs_gnomonic,
       0.0,
       {{10, 10 * kDeg}, {11, 45 * kDeg}},
       1438},
      {"aitoff", kp_horizon_pcs_aitoff, 0.0, {}, 1465},
      {"mollweide", kp_horizon_pcs_mollweide, 0.0, {}, 1465},
      {"robinson", kp_horizon_pcs_robinson, 0.0, {}, 1467},
      {"eckert i", kp_horizon_pcs_eckert_i, 0.0, {}, 7},
      {"eckert ii", kp_horizon_pcs_eckert_ii, 0.0, {}, 7},
      {"cassini, spheroid", kp_horizon_pcs_cassini, kWgs84E2, {}, 3601},
      {"transverse mercator, spheroid", kp_horizon_pcs_transverse_mercator, kWgs84E2, {}, 3601},
      {"transverse mercator complex", kp_horizon_pcs_tm_complex, kWgs84E2, {}, 6761},
      {"transverse mercator, sphere", kp_horizon_pcs_transverse_mercator, 0.0, {}, 2883},
      {"bonne, 45", kp_horizon_pcs_bonne, 0.0, {{3, 45 * kDeg}}, 7201},
      {"bonne, 0", kp_horizon_pcs_bonne, 0.0, {}, 7201},
      {"albers, 30 and 60",
       kp_horizon_pcs_albers,
       kWgs84E2,
       {{3, 30 * kDeg}, {4, 60 * kDeg}},
       2883},
      {"albers, 90 and 90", kp_horizon_pcs_albers, kWgs84E2, {{3, M_PI / 2}, {4, M_PI / 2}}, 1441},
      {"albers, 90 and 30", kp_horizon_pcs_albers, kWgs84E2, {{3, M_PI / 2}, {4, 30 * kDeg}}, 1443},
      {"equidistant conic, -20 and -50",
       kp_horizon_pcs_equidistant_conic,
       kWgs84E2,
       {{3, -20 * kDeg}, {4, -50 * kDeg}},
       2883},
      {"lambert conformal conic, 33 and 45",
       kp_horizon_pcs_lambert_conformal_conic,
       kWgs84E2,
       {{3, 33 * kDeg}, {4, 45 * kDeg}},
       1443},
      {"lambert conformal conic, polar",
       kp_horizon_pcs_lambert_conformal_conic,
       kWgs84E2,
       {{3, M_PI / 2}, {4, M_PI / 2}},
       1441},
      {"fuller, whole net", kp_horizon_pcs_fuller, 0.0, {}, 27},
      {"fuller, 117", kp_horizon_pcs_fuller, 0.0, {{15, 117}}, 5},
      {"fuller, 12", kp_horizon_pcs_fuller, 0.0, {{15, 12}}, 4},
      {"fuller, 21", kp_horizon_pcs_fuller, 0.0, {{15, 21}}, 27},
      {"fuller, -1", kp_horizon_pcs_fuller, 0.0, {{15, -1}}, 27},
      {"stereographic north pole",
       kp_horizon_pcs_stereographic_np,
       kWgs84E2,
       {{3, 70 * kDeg}},
       1441},
      {"two-point equidistant",
       kp_horizon_pcs_twopoint_equidistant,
       0.0,
       {{8, -100 * kDeg}, {3, 40 * kDeg}, {9, -60 * kDeg}, {4, 50 * kDeg}},
       1473},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    Horizon h = call(c.function, kWgs84A, c.e2, c.slots);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 1);
    EXPECT_EQ(h->flag, 1);
    EXPECT_EQ(h->kind, 1);
    EXPECT_EQ(h->code, 0);
    ASSERT_EQ(h->vertex_count, c.vertices);
    const int last = h->vertex_count - 1;
    EXPECT_EQ(x(*h, last), x(*h, 0));
    EXPECT_EQ(y(*h, last), y(*h, 0));
  }
}

TEST(ProjectedHorizons, ClosedFormBoxes)
{
  const double a = kWgs84A;
  struct Case {
    const char *label;
    KP_HORIZON_FUNC function;
    double e2;
    Slots slots;
    double west, south, east, north;
  };
  const double mercator_y = a * std::log(std::tan(89.5 * kDeg));
  const std::vector<Case> cases = {
      {"plate carree",
       kp_horizon_pcs_plate_carree,
       kWgs84E2,
       {{2, 1.0}, {6, 0.5}},
       -M_PI * a + 1e-6,
       -M_PI / 2 * a,
       M_PI * a - 1e-6,
       M_PI / 2 * a},
      {"mercator, sphere",
       kp_horizon_pcs_mercator,
       0.0,
       {},
       -M_PI * a + 1e-6,
       -mercator_y,
       M_PI * a - 1e-6,
       mercator_y},
      {"equidistant cylindrical, 60",
       kp_horizon_pcs_equidistant_cylindrical,
       0.0,
       {{3, 60 * kDeg}},
       -M_PI * a / 2 + 1e-6,
       -M_PI / 2 * a,
       M_PI * a / 2 - 1e-6,
       M_PI / 2 * a},
      {"cylindrical equal area, sphere, 60",
       kp_horizon_pcs_cylindrical_eqarea,
       0.0,
       {{3, 60 * kDeg}},
       -M_PI * a / 2 + 1e-6,
       -2 * a,
       M_PI * a / 2 - 1e-6,
       2 * a},
      {"cassini, sphere",
       kp_horizon_pcs_cassini,
       0.0,
       {{5, 0.5}, {6, 0.2}},
       -M_PI / 4 * a,
       (-M_PI - 0.2) * a / 2,
       M_PI / 4 * a,
       (M_PI - 0.2) * a / 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    Horizon h = call(c.function, a, c.e2, c.slots);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->flag, 0);
    EXPECT_EQ(h->kind, 1);
    ASSERT_EQ(h->vertex_count, 2);
    EXPECT_NEAR(x(*h, 0), c.west, 1e-6);
    EXPECT_NEAR(y(*h, 0), c.south, 1e-6);
    EXPECT_NEAR(x(*h, 1), c.east, 1e-6);
    EXPECT_NEAR(y(*h, 1), c.north, 1e-6);
  }

  // The spheroid's Mercator stops at the conformal latitude of 89 degrees:
  // the same northing as the forward projection gives there.
  Horizon mercator = call(kp_horizon_pcs_mercator, a, kWgs84E2, {});
  double corner[2] = {0.0, 89 * kDeg};
  const double spheroid[2] = {a, kWgs84E2};
  double parameters[KP_PARAMETER_SLOTS] = {};
  parameters[5] = 1.0;
  kp_mercator_fwd(spheroid, parameters, 1, corner, nullptr, nullptr);
  EXPECT_NEAR(y(*mercator, 1), corner[1], 1e-6);

  Horizon behrmann = call(kp_horizon_pcs_behrmann, a, kWgs84E2, {});
  Horizon equal_area = call(kp_horizon_pcs_cylindrical_eqarea, a, kWgs84E2, {{3, 30 * kDeg}});
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(x(*behrmann, i), x(*equal_area, i), 1e-6);
    EXPECT_NEAR(y(*behrmann, i), y(*equal_area, i), 1e-6);
  }
}

TEST(ProjectedHorizons, ConesWithoutOutlines)
{
  const double spheroid[2] = {kWgs84A, kWgs84E2};
  auto conic = [&](KP_HORIZON_FUNC f, double phi1, double phi2) {
    double parameters[KP_PARAMETER_SLOTS] = {};
    parameters[3] = phi1 * kDeg;
    parameters[4] = phi2 * kDeg;
    parameters[5] = 1.0;
    return Horizon(f(spheroid, parameters));
  };
  Horizon box = conic(kp_horizon_pcs_albers, 30, -30);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->flag, 0);
  EXPECT_LT(x(*box, 0), 0.0);
  EXPECT_GT(y(*box, 1), 0.0);
  EXPECT_EQ(conic(kp_horizon_pcs_albers, 90, -90), nullptr);
  EXPECT_EQ(conic(kp_horizon_pcs_lambert_conformal_conic, 90, 30), nullptr);
  EXPECT_EQ(conic(kp_horizon_pcs_lambert_conformal_conic, -90, 90), nullptr);
  EXPECT_EQ(conic(kp_horizon_pcs_cylindrical_eqarea, 90, 0), nullptr);
  EXPECT_EQ(call(kp_horizon_pcs_vertical_ns_perspective, kWgs84A, kWgs84E2, {{15, 0.0}}), nullptr);
}

TEST(ProjectedHorizons, PolarStereographicCircle)
{
  Horizon h = call(kp_horizon_pcs_stereographic_np, kSphereA, 0.0, {{3, M_PI / 2}});
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->vertex_count, 1441);
  const double rho = 2 * kSphereA * std::tan(67.5 * kDeg);
  EXPECT_NEAR(x(*h, 0), rho, 1e-6);
  EXPECT_NEAR(y(*h, 0), 0.0, 1e-6);
  // Clockwise from the +x axis.
  EXPECT_LT(y(*h, 1), 0.0);
  for (int i = 0; i < h->vertex_count; ++i)
    ASSERT_NEAR(std::hypot(x(*h, i), y(*h, i)), rho, 1e-6) << i;
}

TEST(ProjectedHorizons, FullerNetInUnitsOfA)
{
  Horizon face = call(kp_horizon_pcs_fuller, kSphereA, 0.0, {{15, 11.9995}});
  ASSERT_NE(face, nullptr);
  // Triangle 9, 16, 15 of the net.
  EXPECT_NEAR(x(*face, 0), 0.830361538345568 * kSphereA, 1e-6);
  EXPECT_NEAR(y(*face, 0), 0.479409457688525 * kSphereA, 1e-6);
  EXPECT_NEAR(x(*face, 1), 1.38393589724261 * kSphereA, 1e-6);
  EXPECT_NEAR(y(*face, 1), -0.479409457688525 * kSphereA, 1e-6);
}

// Unprojected, the outline's vertices lie where the geographic horizon's
// boundary is.
TEST(ProjectedHorizons, OutlinesUnprojectOntoTheirBoundaries)
{
  {
    SCOPED_TRACE("orthographic cap");
    const Slots slots = {{10, 10 * kDeg}, {11, 45 * kDeg}};
    Horizon h = call(kp_horizon_pcs_orthographic, kSphereA, 0.0, slots);
    ASSERT_NE(h, nullptr);
    const std::vector<double> g = unprojected(*h, kp_orthographic_inv, kSphereA, 0.0, slots);
    for (int i = 0; i < h->vertex_count; ++i)
      ASSERT_NEAR(central_angle(10 * kDeg, 45 * kDeg, g[2 * i], g[2 * i + 1]), M_PI / 2 - 2e-5,
                  1e-8)
          << i;
  }
  {
    SCOPED_TRACE("azimuthal equidistant far-pole parallel");
    const Slots slots = {{2, 20 * kDeg}, {6, M_PI / 2}};
    Horizon h = call(kp_horizon_pcs_azimuthal_equidistant, kSphereA, 0.0, slots);
    ASSERT_NE(h, nullptr);
    const std::vector<double> g =
        unprojected(*h, kp_azimuthal_equidistant_inv, kSphereA, 0.0, slots);
    for (int i = 0; i < h->vertex_count; ++i)
      ASSERT_NEAR(g[2 * i + 1] / kDeg, -89.99998854, 1e-6) << i;
  }
  {
    SCOPED_TRACE("exact transverse mercator frame around central meridian 10");
    const Slots slots = {{2, 10 * kDeg}};
    Horizon h = call(kp_horizon_pcs_tm_complex, kWgs84A, kWgs84E2, slots);
    ASSERT_NE(h, nullptr);
    const std::vector<double> g = unprojected(*h, kp_tm_complex_inv, kWgs84A, kWgs84E2, slots);
    for (int i = 0; i < h->vertex_count; ++i) {
      const double lon = g[2 * i] / kDeg;
      const double lat = g[2 * i + 1] / kDeg;
      const bool on_side = std::fabs(std::fabs(lon - 10.0) - 80.0) < 1e-6;
      const bool on_parallel = std::fabs(std::fabs(lat) - 89.0) < 1e-6;
      ASSERT_TRUE(on_side || on_parallel) << i << " " << lon << " " << lat;
    }
  }
  {
    SCOPED_TRACE("lambert conformal conic, parallel short of the apex");
    const Slots slots = {{2, -96 * kDeg}, {3, 33 * kDeg}, {4, 45 * kDeg}};
    Horizon h = call(kp_horizon_pcs_lambert_conformal_conic, kWgs84A, kWgs84E2, slots);
    ASSERT_NE(h, nullptr);
    const std::vector<double> g =
        unprojected(*h, kp_lambert_conformal_conic_inv, kWgs84A, kWgs84E2, slots);
    EXPECT_NEAR(g[0] / kDeg, 84.0, 1e-6);
    for (int i = 0; i < 1441; ++i)
      ASSERT_NEAR(g[2 * i + 1] / kDeg, -69.93333333333334, 1e-6) << i;
  }
  {
    SCOPED_TRACE("oblique mercator exclusion ring");
    const Slots slots = {{7, 30 * kDeg}, {10, 10 * kDeg}, {11, 45 * kDeg}};
    Horizon geographic = call(kp_horizon_hotine_azimuth, kWgs84A, kWgs84E2, slots);
    Horizon h = call(kp_horizon_pcs_hotine_azimuth_center, kWgs84A, kWgs84E2, slots);
    ASSERT_NE(geographic, nullptr);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->vertex_count, geographic->vertex_count);
    const std::vector<double> g =
        unprojected(*h, kp_hotine_azimuth_center_inv, kWgs84A, kWgs84E2, slots);
    // Two vertices beside the antipode of the natural origin, where the
    // projection's seam runs, come back a fraction of a degree away; every
    // other one comes back exactly.
    const int n = h->vertex_count;
    int astray = 0;
    for (int i = 0; i < n; ++i) {
      const int source = n - 1 - i;
      const double off =
          central_angle(g[2 * i], g[2 * i + 1], x(*geographic, source), y(*geographic, source));
      astray += off > 1e-9;
      ASSERT_LT(off, 0.01) << i;
    }
    EXPECT_LE(astray, 4);
  }
}

TEST(ProjectedHorizons, EquatorialObliqueMercatorOutlineIsItsBoxCorners)
{
  const Slots slots = {{7, M_PI / 2}, {10, 10 * kDeg}};
  Horizon h = call(kp_horizon_pcs_hotine_azimuth_center, kSphereA, 0.0, slots);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->flag, 1);
  ASSERT_EQ(h->vertex_count, 5);
  const std::vector<double> g = unprojected(*h, kp_hotine_azimuth_center_inv, kSphereA, 0.0, slots);
  const double corners[5][2] = {{-169, -89}, {-169, 89}, {189, 89}, {189, -89}, {-169, -89}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(kp_delta(g[2 * i] - corners[i][0] * kDeg), 0.0, 1e-9) << i;
    EXPECT_NEAR(g[2 * i + 1] / kDeg, corners[i][1], 1e-9) << i;
  }
}

TEST(ProjectedHorizons, DriverAddsTheFalseOrigin)
{
  test_systems::Projcs pcs = test_systems::make_projcs(
      test_systems::kWgs84, test_systems::projection_named("Transverse_Mercator"),
      {{"Central_Meridian", 10.0}, {"False_Easting", 500000.0}, {"Scale_Factor", 0.9996}});
  Horizon h(kp_horizon_pcs_generate(pcs.get()));
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->vertex_count, 3601);
  // The north pole lies on the central meridian.
  EXPECT_NEAR(x(*h, 0), 500000.0, 1e-6);
  EXPECT_GT(y(*h, 0), 9.9e6);
}

} // namespace

} // namespace projected_horizons_test
