// The oblique Mercator horizons: the equatorial boxes, the exclusion ring
// around the poles of the central line and the cut, the azimuth folding and
// the two-point form.
#include "horizon/tests/horizon_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace hotine_horizon_test
{

using namespace horizon_tests;

namespace
{

enum Slot { kLat1 = 3, kLat2 = 4, kAzimuth = 7, kLon1 = 8, kLon2 = 9, kLonC = 10, kLatC = 11 };

Horizon azimuth_form(double e2, double azimuth, double lonc, double latc)
{
  return call(kp_horizon_hotine_azimuth, kWgs84A, e2,
              {{kAzimuth, azimuth * kDeg}, {kLonC, lonc * kDeg}, {kLatC, latc * kDeg}});
}

Horizon two_point_form(double e2, double lon1, double lat1, double lon2, double lat2, double latc)
{
  return call(kp_horizon_hotine_two_point, kWgs84A, e2,
              {{kLon1, lon1 * kDeg},
               {kLat1, lat1 * kDeg},
               {kLon2, lon2 * kDeg},
               {kLat2, lat2 * kDeg},
               {kLatC, latc * kDeg}});
}

void expect_same(const KP_HORIZON &a, const KP_HORIZON &b)
{
  ASSERT_EQ(a.flag, b.flag);
  ASSERT_EQ(a.kind, b.kind);
  ASSERT_EQ(a.code, b.code);
  ASSERT_EQ(a.vertex_count, b.vertex_count);
  for (int i = 0; i < a.vertex_count; ++i) {
    ASSERT_NEAR(x(a, i), x(b, i), 1e-9) << i;
    ASSERT_NEAR(y(a, i), y(b, i), 1e-9) << i;
  }
}

TEST(HotineHorizon, EquatorialCentralLinesGiveBoxes)
{
  struct Case {
    double e2, azimuth, lonc, latc;
    double west, south, east, north;
    int32_t code;
  };
  const Case cases[] = {
      {0.0, 90, 10, 0, -169, -89, 189, 89, 3},
      {0.0, 90, 179.5, 0, 0.5, -89, 358.5, 89, 1},
      {0.0, -90, -179.5, 0, -358.5, -89, -0.5, 89, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.azimuth << " " << c.lonc);
    Horizon h = azimuth_form(c.e2, c.azimuth, c.lonc, c.latc);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->flag, 0);
    EXPECT_EQ(h->kind, 1);
    EXPECT_EQ(h->code, c.code);
    ASSERT_EQ(h->vertex_count, 2);
    EXPECT_NEAR(x(*h, 0) / kDeg, c.west, 1e-9);
    EXPECT_NEAR(y(*h, 0) / kDeg, c.south, 1e-9);
    EXPECT_NEAR(x(*h, 1) / kDeg, c.east, 1e-9);
    EXPECT_NEAR(y(*h, 1) / kDeg, c.north, 1e-9);
  }
}

TEST(HotineHorizon, ExclusionRingAroundTheCut)
{
  Horizon h = azimuth_form(kWgs84E2, 30, 10, 45);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->count, 1);
  EXPECT_EQ(h->flag, 1);
  EXPECT_EQ(h->kind, 0);
  EXPECT_EQ(h->code, 1);
  ASSERT_EQ(h->vertex_count, 2881);
  double west = 1e9;
  double east = -1e9;
  for (int i = 0; i < h->vertex_count; ++i) {
    west = std::min(west, x(*h, i));
    east = std::max(east, x(*h, i));
  }
  EXPECT_NEAR(west / kDeg, 77.1, 0.05);
  EXPECT_NEAR(east / kDeg, 259.2, 0.05);
  EXPECT_EQ(x(*h, 2880), x(*h, 0));
  EXPECT_EQ(y(*h, 2880), y(*h, 0));
}

TEST(HotineHorizon, CapsHoldingTheGeographicPolesGetDetours)
{
  Horizon h = azimuth_form(kWgs84E2, 89.5, 10, 0.3);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->flag, 1);
  EXPECT_EQ(h->code, 3);
  ASSERT_EQ(h->vertex_count, 2889);
  int on_north_pole = 0;
  int on_south_pole = 0;
  for (int i = 0; i < h->vertex_count; ++i) {
    on_north_pole += y(*h, i) == M_PI / 2;
    on_south_pole += y(*h, i) == -M_PI / 2;
  }
  EXPECT_EQ(on_north_pole, 2);
  EXPECT_EQ(on_south_pole, 2);
}

TEST(HotineHorizon, AzimuthsFoldIntoTheHalfTurnAroundNorth)
{
  const std::array<std::array<double, 2>, 3> same = {{{-90, 90}, {120, -60}, {-150, 30}}};
  for (const auto &pair : same) {
    SCOPED_TRACE(pair[0]);
    Horizon a = azimuth_form(kWgs84E2, pair[0], 10, 45);
    Horizon b = azimuth_form(kWgs84E2, pair[1], 10, 45);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    expect_same(*a, *b);
  }
}

TEST(HotineHorizon, PolarCentreIgnoresItsLongitude)
{
  Horizon a = azimuth_form(kWgs84E2, 20, 10, 90);
  Horizon b = azimuth_form(kWgs84E2, 20, -100, 90);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  expect_same(*a, *b);
}

// On a sphere the central line through two points is their great circle:
// the caps lie one degree from its poles.
TEST(HotineHorizon, TwoPointFormFollowsTheGreatCircleOfItsPoints)
{
  const double lon1 = -20 * kDeg, lat1 = 30 * kDeg, lon2 = 40 * kDeg, lat2 = 50 * kDeg;
  const std::array<double, 3> p = {std::cos(lat1) * std::cos(lon1), std::cos(lat1) * std::sin(lon1),
                                   std::sin(lat1)};
  const std::array<double, 3> q = {std::cos(lat2) * std::cos(lon2), std::cos(lat2) * std::sin(lon2),
                                   std::sin(lat2)};
  std::array<double, 3> n = {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2],
                             p[0] * q[1] - p[1] * q[0]};
  if (n[2] < 0)
    n = {-n[0], -n[1], -n[2]};
  const double pole_lon = std::atan2(n[1], n[0]);
  const double pole_lat = std::atan2(n[2], std::hypot(n[0], n[1]));

  Horizon h = two_point_form(0.0, -20, 30, 40, 50, 35);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->kind, 0);
  int north_cap = 0;
  int south_cap = 0;
  for (int i = 0; i < h->vertex_count; ++i) {
    const double to_north = central_angle(pole_lon, pole_lat, x(*h, i), y(*h, i));
    north_cap += std::fabs(to_north - kDeg) < 1e-9;
    south_cap += std::fabs(to_north - (M_PI - kDeg)) < 1e-9;
  }
  EXPECT_GE(north_cap, 700);
  EXPECT_GE(south_cap, 700);
}

TEST(HotineHorizon, TwoPointFormWithoutACentralLine)
{
  EXPECT_EQ(two_point_form(kWgs84E2, 10, 20, 10, 20, 15), nullptr);
  EXPECT_EQ(two_point_form(kWgs84E2, 10, 90, 50, 90, 45), nullptr);
  EXPECT_EQ(azimuth_form(kWgs84E2, NAN, 10, 45), nullptr);
}

} // namespace

} // namespace hotine_horizon_test
