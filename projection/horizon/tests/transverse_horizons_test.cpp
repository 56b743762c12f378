// Horizons of Cassini and the transverse Mercator forms.
#include "horizon/tests/horizon_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace transverse_horizons_test
{

using namespace horizon_tests;

namespace
{

struct MeridianBox {
  KP_HORIZON_FUNC function;
  double meridian;                 // degrees
  double west, south, east, north; // degrees
  int32_t code;
};

TEST(TransverseHorizons, SpheroidBoxes)
{
  const MeridianBox cases[] = {
      {kp_horizon_cassini, 100, 55, -90, 145, 90, 1},
      {kp_horizon_cassini, 45, 0, -90, 90, 90, 3},
      {kp_horizon_cassini, -46, -91, -90, -1, 90, 2},
      {kp_horizon_transverse_mercator, 0, -45, -90, 45, 90, 3},
      {kp_horizon_transverse_mercator, 170, 125, -90, 215, 90, 1},
      {kp_horizon_transverse_mercator, -190, 125, -90, 215, 90, 1},
      {kp_horizon_tm_complex, 100, 20, -89, 180, 89, 1},
      {kp_horizon_tm_complex, -80, -160, -89, 0, 89, 3},
      {kp_horizon_tm_complex, -81, -161, -89, -1, 89, 2},
  };
  for (const MeridianBox &c : cases) {
    SCOPED_TRACE(c.meridian);
    Horizon h = call(c.function, kWgs84A, kWgs84E2, {{2, c.meridian * kDeg}});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->flag, 0);
    EXPECT_EQ(h->kind, 1);
    EXPECT_EQ(h->code, c.code);
    ASSERT_EQ(h->vertex_count, 2);
    EXPECT_NEAR(x(*h, 0), c.west * kDeg, 1e-13);
    EXPECT_NEAR(y(*h, 0), c.south * kDeg, 1e-13);
    EXPECT_NEAR(x(*h, 1), c.east * kDeg, 1e-13);
    EXPECT_NEAR(y(*h, 1), c.north * kDeg, 1e-13);
  }
}

TEST(TransverseHorizons, SphericalCassiniStrip)
{
  struct Strip {
    double meridian, x0, x1; // degrees, the strip without its insets
    int32_t code;
  };
  const Strip cases[] = {
      {0, -270, -90, 2}, {-10, 80, 260, 1}, {100, -170, 10, 3}, {-90, 0, 180, 3}};
  for (const Strip &c : cases) {
    SCOPED_TRACE(c.meridian);
    Horizon h = call(kp_horizon_cassini, kWgs84A, 0.0, {{2, c.meridian * kDeg}});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->flag, 1);
    EXPECT_EQ(h->kind, 0);
    EXPECT_EQ(h->code, c.code);
    ASSERT_EQ(h->vertex_count, 5);
    const double x0 = c.x0 * kDeg - 2e-7;
    const double x1 = c.x1 * kDeg + 2e-7;
    const double ring[5][2] = {{x0, -2e-7}, {x0, 2e-7}, {x1, 2e-7}, {x1, -2e-7}, {x0, -2e-7}};
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(x(*h, i), ring[i][0], 1e-13) << i;
      EXPECT_EQ(y(*h, i), ring[i][1]) << i;
    }
  }
}

// Two one-degree circles around the singular points (10 - 270 and 10 - 90
// degrees) joined along the equator.
TEST(TransverseHorizons, SphericalTransverseMercatorRing)
{
  for (KP_HORIZON_FUNC function : {kp_horizon_transverse_mercator, kp_horizon_tm_complex}) {
    Horizon h = call(function, kWgs84A, 0.0, {{2, 10 * kDeg}});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->flag, 1);
    EXPECT_EQ(h->kind, 0);
    EXPECT_EQ(h->code, 2);
    ASSERT_EQ(h->vertex_count, 2883);
    const double c1 = -260 * kDeg;
    const double c2 = -80 * kDeg;
    // The strip's corners follow each circle.
    EXPECT_NEAR(x(*h, 1439), -259 * kDeg, 1e-13);
    EXPECT_EQ(y(*h, 1439), 2e-7);
    EXPECT_NEAR(x(*h, 1440), -81 * kDeg, 1e-13);
    EXPECT_NEAR(x(*h, 2880), -81 * kDeg, 1e-13);
    EXPECT_EQ(y(*h, 2880), -2e-7);
    EXPECT_NEAR(x(*h, 2881), -259 * kDeg, 1e-13);
    EXPECT_EQ(x(*h, 2882), x(*h, 0));
    EXPECT_EQ(y(*h, 2882), y(*h, 0));
    // The first circle starts just south of due east, the second just north
    // of due west; every circle point lies one degree from its centre.
    EXPECT_LT(y(*h, 0), 0.0);
    EXPECT_GT(x(*h, 0), c1);
    EXPECT_GT(y(*h, 1441), 0.0);
    EXPECT_LT(x(*h, 1441), c2);
    for (int i = 0; i < 2883; ++i) {
      if (i == 1439 || i == 1440 || i >= 2880)
        continue;
      const double centre = i < 1439 ? c1 : c2;
      EXPECT_NEAR(central_angle(centre, 0.0, x(*h, i), y(*h, i)), kDeg, 1e-12) << i;
      EXPECT_LE(std::fabs(x(*h, i) - centre), kDeg + 1e-12) << i;
    }
  }
}

TEST(TransverseHorizons, SphericalRingCodes)
{
  const std::pair<double, int32_t> cases[] = {{-10, 1}, {0, 2}, {88, 2}, {89, 3}, {-89, 3}};
  for (const auto &[meridian, code] : cases) {
    Horizon h = call(kp_horizon_transverse_mercator, 1.0, 0.0, {{2, meridian * kDeg}});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->code, code) << meridian;
  }
}

TEST(TransverseHorizons, NotFiniteMeridian)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (KP_HORIZON_FUNC function :
       {kp_horizon_cassini, kp_horizon_transverse_mercator, kp_horizon_tm_complex}) {
    EXPECT_EQ(call(function, kWgs84A, kWgs84E2, {{2, nan}}), nullptr);
    EXPECT_EQ(call(function, kWgs84A, 0.0, {{2, INFINITY}}), nullptr);
  }
}

} // namespace

} // namespace transverse_horizons_test
