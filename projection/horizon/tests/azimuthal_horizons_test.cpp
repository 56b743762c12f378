// Horizons of the azimuthal and perspective projections, and geodesic
// sampling.
#include "horizon/tests/horizon_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace azimuthal_horizons_test
{

using namespace horizon_tests;

namespace
{

constexpr double kPi = M_PI;
constexpr double kTurn = 6.283185507179586;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Slots: 2 central meridian, 3 standard parallel, 5 scale factor, 6
// latitude of origin, 10 and 11 centre, 15 height.
Horizon centred(KP_HORIZON_FUNC function, double lon, double lat, double e2 = 0.0,
                double scale = 1.0)
{
  return call(function, kWgs84A, e2,
              {{2, lon * kDeg}, {6, lat * kDeg}, {10, lon * kDeg}, {11, lat * kDeg}, {5, scale}});
}

void expect_on_cap(const KP_HORIZON &h, double lon, double lat, double radius)
{
  for (int i = 0; i < h.vertex_count; ++i) {
    if (std::fabs(std::fabs(y(h, i)) - kPi / 2) < 1e-12)
      continue;
    ASSERT_NEAR(central_angle(lon * kDeg, lat * kDeg, x(h, i), y(h, i)), radius, 1e-12) << i;
  }
}

TEST(AzimuthalHorizons, ExclusionOfTheAntipode)
{
  Horizon laea = centred(kp_horizon_lambert_azimuthal_eqarea, 10, 45, kWgs84E2);
  ASSERT_NE(laea, nullptr);
  EXPECT_EQ(laea->flag, 1);
  EXPECT_EQ(laea->kind, 0);
  EXPECT_EQ(laea->code, 2);
  EXPECT_EQ(laea->vertex_count, 1441);
  expect_on_cap(*laea, -170, -45, 0.25 * kDeg);

  // On the spheroid the equidistant cap grows with the latitude's cosine.
  Horizon ae = centred(kp_horizon_azimuthal_equidistant, 10, 45, kWgs84E2);
  ASSERT_NE(ae, nullptr);
  EXPECT_EQ(ae->kind, 0);
  const double radius = std::cos(45 * kDeg) * (1 - std::sqrt(1 - kWgs84E2)) * kPi + 0.25 * kDeg;
  EXPECT_NEAR(radius / kDeg, 0.6767, 1e-4);
  expect_on_cap(*ae, -170, -45, radius);
  Horizon ae_sphere = centred(kp_horizon_azimuthal_equidistant, 10, 45);
  ASSERT_NE(ae_sphere, nullptr);
  expect_on_cap(*ae_sphere, -170, -45, 0.25 * kDeg);
}

TEST(AzimuthalHorizons, PolarOriginsGiveTheWorldButTheOppositePole)
{
  for (KP_HORIZON_FUNC function :
       {kp_horizon_lambert_azimuthal_eqarea, kp_horizon_azimuthal_equidistant}) {
    Horizon north = centred(function, 10, 89.99999);
    ASSERT_NE(north, nullptr);
    EXPECT_EQ(north->flag, 0);
    EXPECT_EQ(north->code, 0);
    EXPECT_EQ(x(*north, 0), -kTurn);
    EXPECT_EQ(x(*north, 1), kTurn);
    EXPECT_NEAR(y(*north, 0) / kDeg, -89.9999885, 1e-7);
    EXPECT_EQ(y(*north, 1), kPi / 2);
    Horizon south = centred(function, 10, -90);
    ASSERT_NE(south, nullptr);
    EXPECT_EQ(y(*south, 0), -kPi / 2);
    EXPECT_EQ(y(*south, 1), kPi / 2 - 2e-7);
  }
}

TEST(AzimuthalHorizons, Stereographic)
{
  // k = 1: the 45 degree cap around the antipode touches the south pole.
  for (KP_HORIZON_FUNC function : {kp_horizon_stereographic}) {
    Horizon h = centred(function, 10, 45, kWgs84E2);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->kind, 0);
    ASSERT_EQ(h->vertex_count, 1441);
    EXPECT_EQ(y(*h, 0), -kPi / 2);
    expect_on_cap(*h, -170, -45, 45 * kDeg);
  }
  Horizon small = centred(kp_horizon_stereographic, 10, 45, 0.0, 4.0);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->kind, 1);
  expect_on_cap(*small, 10, 45, 1 * kDeg);
}

TEST(AzimuthalHorizons, PolarStereographicBoxes)
{
  struct PolarCase {
    KP_HORIZON_FUNC function;
    double parallel, e2, south, north; // degrees
  };
  const PolarCase cases[] = {
      {kp_horizon_stereographic_np, 90, kWgs84E2, -45, 90},
      {kp_horizon_stereographic_np, 90, 0.0, -45, 90},
      {kp_horizon_stereographic_np, -80, kWgs84E2, -89, 90},
      {kp_horizon_stereographic_sp, -90, 0.0, -90, 45},
      {kp_horizon_stereographic_sp, -70, kWgs84E2, -90, 46.356},
  };
  for (const PolarCase &c : cases) {
    SCOPED_TRACE(c.parallel);
    Horizon h = call(c.function, kWgs84A, c.e2, {{2, 30 * kDeg}, {3, c.parallel * kDeg}});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->flag, 0);
    EXPECT_EQ(h->code, 0);
    EXPECT_EQ(x(*h, 0), -kTurn);
    EXPECT_NEAR(y(*h, 0) / kDeg, c.south, 1e-3);
    EXPECT_NEAR(y(*h, 1) / kDeg, c.north, 1e-3);
  }
}

// The scale factor at the pole for the standard parallel -70 on WGS 84,
// against proj's polar stereographic: 10.832732089048665 m from the pole at
// -89.9999 degrees ("proj +proj=stere +lat_0=-90 +lat_ts=-70 +ellps=WGS84
// -f %.15f"), over the meridian arc of 11.1693979563 m ("GeodSolve -i -p
// 12"), is 0.96985819034.
TEST(AzimuthalHorizons, SouthPolarScaleMatchesReference)
{
  Horizon h = call(kp_horizon_stereographic_sp, kWgs84A, kWgs84E2, {{3, -70 * kDeg}});
  ASSERT_NE(h, nullptr);
  const double k0 = (kPi - (y(*h, 1) + kPi / 2)) * 4 / kPi;
  EXPECT_NEAR(k0, 0.96985819034, 1e-9);
}

TEST(AzimuthalHorizons, CapsOfTheirOwnSize)
{
  Horizon krovak = call(kp_horizon_krovak, 6377397.155, 0.006674372230614,
                        {{10, 24.8333 * kDeg}, {11, 49.5 * kDeg}});
  ASSERT_NE(krovak, nullptr);
  EXPECT_EQ(krovak->kind, 1);
  EXPECT_EQ(krovak->code, 3);
  EXPECT_EQ(krovak->vertex_count, 1441);
  EXPECT_NEAR(15 * std::cos(49.5 * kDeg), 9.7417, 1e-4);

  Horizon nzmg = centred(kp_horizon_new_zealand_map_grid, 173, -41, kWgs84E2);
  ASSERT_NE(nzmg, nullptr);
  EXPECT_EQ(nzmg->code, 1);
  EXPECT_EQ(nzmg->vertex_count, 1441);

  for (KP_HORIZON_FUNC function : {kp_horizon_orthographic, kp_horizon_local}) {
    Horizon pole = centred(function, 10, 45, kWgs84E2);
    ASSERT_NE(pole, nullptr);
    EXPECT_EQ(pole->vertex_count, 7205);
    expect_on_cap(*pole, 10, 45, kPi / 2 - 2e-5);
    Horizon equator = centred(function, 10, 0);
    ASSERT_NE(equator, nullptr);
    EXPECT_EQ(equator->vertex_count, 3601);
    EXPECT_EQ(equator->code, 3);
  }

  Horizon gnomonic = centred(kp_horizon_gnomonic, 10, 45, kWgs84E2);
  ASSERT_NE(gnomonic, nullptr);
  EXPECT_EQ(gnomonic->vertex_count, 2885);
  double south = 0.0;
  for (int i = 0; i < gnomonic->vertex_count; ++i)
    south = std::min(south, y(*gnomonic, i));
  EXPECT_NEAR(south / kDeg, -30, 1e-6);
  expect_on_cap(*gnomonic, 10, 45, 75 * kDeg);
}

Horizon perspective(double a, double e2, double lat, double height)
{
  return call(kp_horizon_vertical_ns_perspective, a, e2,
              {{10, 10 * kDeg}, {11, lat * kDeg}, {15, height}});
}

TEST(AzimuthalHorizons, VerticalPerspective)
{
  Horizon h = perspective(kWgs84A, 0.0, 0, kWgs84A);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->kind, 1);
  EXPECT_EQ(h->vertex_count, 3601);
  EXPECT_NEAR((kPi / 3 - 1e-5) / kDeg, 59.99942, 1e-5);
  expect_on_cap(*h, 10, 0, kPi / 3 - 1e-5);

  for (double height : {0.0, -5.0, 1e-16, kNaN, double(INFINITY)})
    EXPECT_EQ(perspective(kWgs84A, 0.0, 0, height), nullptr) << height;
  EXPECT_EQ(perspective(kWgs84A, kWgs84E2, kNaN, 1000.0), nullptr);
}

// On the spheroid the viewpoint sits on the ellipsoid's normal: its
// distance from the centre, and so the cap, follows the normal's foot.
TEST(AzimuthalHorizons, VerticalPerspectiveOnTheSpheroid)
{
  const double height = 35786000.0;
  for (double lat : {0.0, 45.0, 90.0, -60.0}) {
    SCOPED_TRACE(lat);
    Horizon h = perspective(kWgs84A, kWgs84E2, lat, height);
    ASSERT_NE(h, nullptr);
    // The viewpoint in earth-centred coordinates, as an independent check.
    const double phi = lat * kDeg;
    const double n = kWgs84A / std::sqrt(1 - kWgs84E2 * std::sin(phi) * std::sin(phi));
    const double r = (n + height) * std::cos(phi);
    const double z = (n * (1 - kWgs84E2) + height) * std::sin(phi);
    const double p = std::hypot(r, z) / kWgs84A;
    const double radius = std::acos(1 / p) - (1 - 1 / p) * 100 * 2e-7;
    if (lat == 90.0) {
      EXPECT_EQ(h->flag, 0); // a cap around the pole is a box
      EXPECT_NEAR(y(*h, 0), kPi / 2 - radius, 1e-9);
      continue;
    }
    expect_on_cap(*h, 10, lat, radius);
  }
}

TEST(GeodesicCoordarray, SamplesAtEqualDistances)
{
  double ends[4] = {0, 0, 0, 0};
  kp_geodesic_coordarray(kWgs84A, kWgs84E2, 0.1, 0.2, 1.3, -0.4, ends, 2);
  EXPECT_EQ(ends[0], 0.1);
  EXPECT_EQ(ends[1], 0.2);
  EXPECT_EQ(ends[2], 1.3);
  EXPECT_EQ(ends[3], -0.4);

  double points[12];
  kp_geodesic_coordarray(kWgs84A, 0.0, 0.1, 0.2, 1.3, -0.4, points, 6);
  EXPECT_EQ(points[0], 0.1);
  EXPECT_EQ(points[11], -0.4);
  const double whole = central_angle(0.1, 0.2, 1.3, -0.4);
  for (int i = 1; i < 6; ++i) {
    EXPECT_NEAR(
        central_angle(points[2 * i - 2], points[2 * i - 1], points[2 * i], points[2 * i + 1]),
        whole / 5, 1e-12)
        << i;
    EXPECT_NEAR(central_angle(0.1, 0.2, points[2 * i], points[2 * i + 1]), whole * i / 5, 1e-12);
  }
}

} // namespace

} // namespace azimuthal_horizons_test
