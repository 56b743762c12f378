// The longitude band and the horizons built on it: normal cylindrical,
// Mercator, the conics.
#include "horizon/tests/horizon_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace band_horizons_test
{

using namespace horizon_tests;

namespace
{

constexpr double kPi = M_PI;
constexpr double kTurn = 6.283185507179586; // 2 pi + 2e-7
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct BoxCase {
  std::string label;
  KP_HORIZON_FUNC function;
  std::vector<std::pair<int, double>> slots; // radians
  double west, south, east, north;           // radians
  int32_t code;
};

// Slots: 2 central meridian, 3 and 4 standard parallels, 5 scale factor.
const std::vector<BoxCase> kBoxes = {
    {"band meridian 0",
     kp_horizon_normal_cylindrical,
     {{2, 0.0}},
     -kPi + 2e-7,
     -kPi / 2,
     kPi - 2e-7,
     kPi / 2,
     3},
    {"band meridian 180",
     kp_horizon_normal_cylindrical,
     {{2, kPi}},
     2e-7,
     -kPi / 2,
     2 * kPi - 2e-7,
     kPi / 2,
     1},
    {"band meridian -180",
     kp_horizon_normal_cylindrical,
     {{2, -kPi}},
     2e-7,
     -kPi / 2,
     2 * kPi - 2e-7,
     kPi / 2,
     1},
    {"band meridian 90",
     kp_horizon_normal_cylindrical,
     {{2, kPi / 2}},
     -kPi / 2 + 2e-7,
     -kPi / 2,
     3 * kPi / 2 - 2e-7,
     kPi / 2,
     3},
    {"band meridian -90",
     kp_horizon_normal_cylindrical,
     {{2, -kPi / 2}},
     -3 * kPi / 2 + 2e-7,
     -kPi / 2,
     kPi / 2 - 2e-7,
     kPi / 2,
     3},
    {"band meridian 370 wraps",
     kp_horizon_normal_cylindrical,
     {{2, 370 * kDeg}},
     -170 * kDeg + 2e-7,
     -kPi / 2,
     190 * kDeg - 2e-7,
     kPi / 2,
     3},
    {"mercator",
     kp_horizon_mercator,
     {{2, 0.0}},
     -kPi + 2e-7,
     -89 * kDeg,
     kPi - 2e-7,
     89 * kDeg,
     3},
    {"albers both at the north pole",
     kp_horizon_albers,
     {{3, kPi / 2}, {4, kPi / 2}},
     -kTurn,
     -kPi / 2,
     kTurn,
     kPi / 2,
     0},
    {"albers both at the south pole",
     kp_horizon_albers,
     {{3, -kPi / 2}, {4, -kPi / 2}},
     -kTurn,
     -kPi / 2,
     kTurn,
     kPi / 2,
     0},
    {"albers 90 and 30",
     kp_horizon_albers,
     {{3, kPi / 2}, {4, 30 * kDeg}},
     -kPi + 2e-7,
     -kPi / 2,
     kPi - 2e-7,
     kPi / 2,
     3},
    {"equidistant conic at the pole",
     kp_horizon_equidistant_conic,
     {{3, kPi / 2}, {4, kPi / 2}},
     -kTurn,
     -kPi / 2,
     kTurn,
     kPi / 2,
     0},
    {"lcc 33 45 meridian -100",
     kp_horizon_lambert_conformal_conic,
     {{2, -100 * kDeg}, {3, 33 * kDeg}, {4, 45 * kDeg}},
     -280 * kDeg + 2e-7,
     (39.0 - 89.0 - 39.0 * 46.0 / 90.0) * kDeg,
     80 * kDeg - 2e-7,
     kPi / 2,
     3},
    {"lcc -33 -45",
     kp_horizon_lambert_conformal_conic,
     {{3, -33 * kDeg}, {4, -45 * kDeg}},
     -kPi + 2e-7,
     -kPi / 2,
     kPi - 2e-7,
     (-39.0 + 89.0 + 39.0 * 46.0 / 90.0) * kDeg,
     3},
    {"lcc 30 -30 is mercator",
     kp_horizon_lambert_conformal_conic,
     {{3, 30 * kDeg}, {4, -30 * kDeg}},
     -kPi + 2e-7,
     -89 * kDeg,
     kPi - 2e-7,
     89 * kDeg,
     3},
    {"lcc both on the equator is mercator",
     kp_horizon_lambert_conformal_conic,
     {{3, 0.0}, {4, 0.0}},
     -kPi + 2e-7,
     -89 * kDeg,
     kPi - 2e-7,
     89 * kDeg,
     3},
    {"lcc north polar k 1",
     kp_horizon_lambert_conformal_conic,
     {{3, kPi / 2}, {4, kPi / 2}, {5, 1.0}},
     -kTurn,
     -45 * kDeg,
     kTurn,
     kPi / 2,
     0},
    {"lcc north polar k 4.5 keeps one degree",
     kp_horizon_lambert_conformal_conic,
     {{3, kPi / 2}, {4, kPi / 2}, {5, 4.5}},
     -kTurn,
     89 * kDeg,
     kTurn,
     kPi / 2,
     0},
    {"lcc south polar k 0 keeps 179 degrees",
     kp_horizon_lambert_conformal_conic,
     {{3, -kPi / 2}, {4, -kPi / 2}, {5, 0.0}},
     -kTurn,
     -kPi / 2,
     kTurn,
     89 * kDeg,
     0},
};

TEST(BandHorizons, Boxes)
{
  for (const BoxCase &c : kBoxes) {
    SCOPED_TRACE(c.label);
    Horizon h = call(c.function, kWgs84A, kWgs84E2, c.slots);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 1);
    EXPECT_EQ(h->flag, 0);
    EXPECT_EQ(h->kind, 1);
    EXPECT_EQ(h->code, c.code);
    ASSERT_EQ(h->vertex_count, 2);
    EXPECT_NEAR(x(*h, 0), c.west, 1e-13);
    EXPECT_NEAR(y(*h, 0), c.south, 1e-13);
    EXPECT_NEAR(x(*h, 1), c.east, 1e-13);
    EXPECT_NEAR(y(*h, 1), c.north, 1e-13);
  }
}

TEST(BandHorizons, NoHorizon)
{
  struct NullCase {
    const char *label;
    KP_HORIZON_FUNC function;
    std::vector<std::pair<int, double>> slots;
  };
  const NullCase cases[] = {
      {"lcc one parallel at a pole",
       kp_horizon_lambert_conformal_conic,
       {{3, kPi / 2}, {4, 30 * kDeg}}},
      {"lcc other parallel at a pole",
       kp_horizon_lambert_conformal_conic,
       {{3, 30 * kDeg}, {4, -kPi / 2}}},
      {"band of a NaN meridian", kp_horizon_normal_cylindrical, {{2, kNaN}}},
      {"band of an infinite meridian", kp_horizon_mercator, {{2, INFINITY}}},
      {"albers NaN parallel", kp_horizon_albers, {{3, kNaN}}},
      {"lcc NaN scale factor", kp_horizon_lambert_conformal_conic, {{3, 10 * kDeg}, {5, kNaN}}},
  };
  for (const NullCase &c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(call(c.function, kWgs84A, kWgs84E2, c.slots), nullptr);
  }
}

// The band is one turn less two insets whatever the meridian, and holds it.
TEST(BandHorizons, BandHoldsItsMeridian)
{
  for (double degrees = -180.0; degrees <= 180.0; degrees += 7.5) {
    SCOPED_TRACE(degrees);
    Horizon h = call(kp_horizon_normal_cylindrical, 1.0, 0.0, {{2, degrees * kDeg}});
    ASSERT_NE(h, nullptr);
    EXPECT_NEAR(x(*h, 1) - x(*h, 0), 2 * kPi - 4e-7, 1e-12);
    const double meridian = degrees * kDeg;
    const bool inside = x(*h, 0) < meridian && meridian < x(*h, 1);
    const bool shifted_inside =
        x(*h, 0) < meridian + 2 * kPi && meridian + 2 * kPi < x(*h, 1) && h->code == 1;
    EXPECT_TRUE(inside || shifted_inside);
  }
}

} // namespace

} // namespace band_horizons_test
