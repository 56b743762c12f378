// The cap horizon: boxes, rings clear of, touching and holding a pole, the
// exclusion of the antipodal cap, and its points against GeodSolve.
#include "horizon/tests/horizon_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include "vlm_build_paths.h"

namespace circle_horizon_test
{

using namespace horizon_tests;

namespace
{

constexpr double kPi = M_PI;
constexpr double kTurn = 6.283185507179586; // 2 pi + 2e-7

Horizon circle(double lon, double lat, double radius, double step = 0.25, double e2 = 0.0)
{
  return Horizon(kp_circle_horizon(kWgs84A, e2, lon * kDeg, lat * kDeg, radius, step));
}

// Every ring vertex off the poles lies `radius` from the centre on the
// sphere.
void expect_on_cap(const KP_HORIZON &h, double lon, double lat, double radius)
{
  for (int i = 0; i < h.vertex_count; ++i) {
    if (std::fabs(std::fabs(y(h, i)) - kPi / 2) < 1e-12)
      continue;
    ASSERT_NEAR(central_angle(lon * kDeg, lat * kDeg, x(h, i), y(h, i)), radius, 1e-12) << i;
  }
}

TEST(CircleHorizon, Boxes)
{
  struct BoxCase {
    double lon, lat, radius;         // degrees, degrees, radians
    double west, south, east, north; // radians
    int32_t code;
  };
  const BoxCase cases[] = {
      {10, 90, 30 * kDeg, -kTurn, 60 * kDeg, kTurn, kPi / 2, 0},
      {10, -90, 30 * kDeg, -kTurn, -kPi / 2, kTurn, -60 * kDeg, 0},
      {10, 90, 100 * kDeg, -kTurn, -10 * kDeg, kTurn, kPi / 2, 0},
      {10, 0, kPi / 2, -80 * kDeg, -kPi / 2, 100 * kDeg, kPi / 2, 3},
      {100, 0, kPi / 2, 10 * kDeg, -kPi / 2, 190 * kDeg, kPi / 2, 1},
      {-100, 0, kPi / 2, -190 * kDeg, -kPi / 2, -10 * kDeg, kPi / 2, 2},
  };
  for (const BoxCase &c : cases) {
    SCOPED_TRACE(testing::Message() << c.lon << " " << c.lat);
    Horizon h = circle(c.lon, c.lat, c.radius);
    ASSERT_NE(h, nullptr);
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

TEST(CircleHorizon, RingClearOfThePoles)
{
  Horizon h = circle(10, 20, 30 * kDeg);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->flag, 1);
  EXPECT_EQ(h->kind, 1);
  EXPECT_EQ(h->code, 3);
  ASSERT_EQ(h->vertex_count, 1441);
  EXPECT_NEAR(x(*h, 0), 10 * kDeg, 1e-13);
  EXPECT_NEAR(y(*h, 0), 50 * kDeg, 1e-13);
  EXPECT_GT(x(*h, 1), x(*h, 0));
  EXPECT_EQ(x(*h, 1440), x(*h, 0));
  EXPECT_EQ(y(*h, 1440), y(*h, 0));
  expect_on_cap(*h, 10, 20, 30 * kDeg);

  // Near the anti-meridian the ring is drawn around its centre unwrapped.
  Horizon east = circle(170, 20, 30 * kDeg);
  ASSERT_NE(east, nullptr);
  EXPECT_EQ(east->code, 1);
  double most = -10.0;
  for (int i = 0; i < east->vertex_count; ++i)
    most = std::max(most, x(*east, i));
  EXPECT_NEAR(most / kDeg, 202.146, 1e-3);
  expect_on_cap(*east, 170, 20, 30 * kDeg);
  Horizon west = circle(-170, 20, 30 * kDeg);
  ASSERT_NE(west, nullptr);
  EXPECT_EQ(west->code, 2);
}

TEST(CircleHorizon, StepsGiveTheirCounts)
{
  const std::pair<double, int32_t> cases[] = {{1.0, 361}, {7.0, 52}, {0.1, 3601}, {360.0, 0}};
  for (const auto &[step, count] : cases) {
    Horizon h = circle(10, 20, 30 * kDeg, step);
    if (count == 0) {
      EXPECT_EQ(h, nullptr) << step;
      continue;
    }
    ASSERT_NE(h, nullptr) << step;
    EXPECT_EQ(h->vertex_count, count) << step;
  }
}

TEST(CircleHorizon, RingTouchingAPole)
{
  Horizon north = circle(10, 45, 45 * kDeg);
  ASSERT_NE(north, nullptr);
  ASSERT_EQ(north->vertex_count, 1441);
  EXPECT_EQ(north->code, 3);
  EXPECT_NEAR(x(*north, 0), 100 * kDeg, 1e-13);
  EXPECT_EQ(y(*north, 0), kPi / 2);
  EXPECT_NEAR(x(*north, 1439), -80 * kDeg, 1e-13);
  EXPECT_EQ(y(*north, 1439), kPi / 2);
  EXPECT_EQ(x(*north, 1440), x(*north, 0));
  EXPECT_EQ(y(*north, 1440), kPi / 2);
  EXPECT_GT(x(*north, 1), 10 * kDeg); // just east of north
  expect_on_cap(*north, 10, 45, 45 * kDeg);

  Horizon south = circle(-120, -30, 60 * kDeg);
  ASSERT_NE(south, nullptr);
  ASSERT_EQ(south->vertex_count, 1441);
  EXPECT_EQ(south->code, 2);
  EXPECT_NEAR(x(*south, 0), -210 * kDeg, 1e-13);
  EXPECT_EQ(y(*south, 0), -kPi / 2);
  EXPECT_NEAR(x(*south, 1439), -30 * kDeg, 1e-13);
  EXPECT_EQ(y(*south, 1440), -kPi / 2);
  expect_on_cap(*south, -120, -30, 60 * kDeg);
}

// A cap holding a pole runs over two turns and closes along the pole.
TEST(CircleHorizon, RingHoldingAPole)
{
  Horizon south = circle(10, -60, 40 * kDeg);
  ASSERT_NE(south, nullptr);
  EXPECT_EQ(south->kind, 1);
  EXPECT_EQ(south->code, 0);
  ASSERT_EQ(south->vertex_count, 2885);
  EXPECT_EQ(y(*south, 0), -kPi / 2);
  EXPECT_EQ(y(*south, 2884), -kPi / 2);
  EXPECT_EQ(x(*south, 2884), x(*south, 0));
  EXPECT_NEAR(x(*south, 0) / kDeg, -360.07, 0.01);
  EXPECT_NEAR(x(*south, 2883) / kDeg, 360.10, 0.01);
  for (int i = 1; i < 2883; ++i)
    ASSERT_LE(x(*south, i - 1), x(*south, i) + 1e-12) << i; // eastwards
  expect_on_cap(*south, 10, -60, 40 * kDeg);

  Horizon north = circle(10, 45, 75 * kDeg, 0.1);
  ASSERT_NE(north, nullptr);
  ASSERT_EQ(north->vertex_count, 7205);
  EXPECT_EQ(y(*north, 0), kPi / 2);
  EXPECT_GT(x(*north, 0), 2 * kPi - 0.01);
  EXPECT_LT(x(*north, 7203), -2 * kPi + 0.01);
  for (int i = 2; i < 7203; ++i)
    ASSERT_GE(x(*north, i - 1), x(*north, i) - 1e-12) << i; // westwards
  expect_on_cap(*north, 10, 45, 75 * kDeg);
}

// Above a hemisphere: the exclusion of the smaller cap around the antipode.
TEST(CircleHorizon, ExclusionOfTheAntipodalCap)
{
  Horizon h = circle(10, 20, 100 * kDeg);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->kind, 0);
  ASSERT_EQ(h->vertex_count, 2885);
  EXPECT_EQ(y(*h, 0), -kPi / 2);
  expect_on_cap(*h, -170, -20, 80 * kDeg);

  Horizon small = circle(10, 45, 179.75 * kDeg);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->kind, 0);
  EXPECT_EQ(small->code, 2);
  ASSERT_EQ(small->vertex_count, 1441);
  expect_on_cap(*small, -170, -45, 0.25 * kDeg);
}

TEST(CircleHorizon, RefusedArguments)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(circle(10, 20, 0.0), nullptr);
  EXPECT_EQ(circle(10, 20, kPi), nullptr);
  EXPECT_EQ(circle(10, 20, -0.1), nullptr);
  EXPECT_EQ(circle(10, 20, nan), nullptr);
  EXPECT_EQ(circle(nan, 20, 0.5), nullptr);
  EXPECT_EQ(circle(10, INFINITY, 0.5), nullptr);
  EXPECT_EQ(circle(10, 91, 0.5), nullptr);
  EXPECT_EQ(circle(10, 20, 0.5, 0.0), nullptr);
  EXPECT_EQ(circle(10, 20, 0.5, 361.0), nullptr);
  EXPECT_EQ(circle(10, 20, 0.5, nan), nullptr);
}

// Ring vertices on spheroids against the direct geodesics of GeodSolve
// (data/make_circle_reference.py).
TEST(CircleHorizon, SpheroidRingsMatchGeodSolve)
{
  std::ifstream in(std::string(vlm_build::source_dir) +
                   "/projection/horizon/tests/data/circle_reference.txt");
  ASSERT_TRUE(in) << "fixture missing";
  std::string line;
  Horizon h;
  int checked = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string word;
    fields >> word;
    if (word == "cap") {
      std::string name;
      double a, inverse_f, lon, lat, radius, step;
      fields >> name >> a >> inverse_f >> lon >> lat >> radius >> step;
      const double f = 1.0 / inverse_f;
      h.reset(kp_circle_horizon(a, (2.0 - f) * f, lon * kDeg, lat * kDeg, radius, step));
      ASSERT_NE(h, nullptr) << name;
      ASSERT_EQ(h->vertex_count, 1441) << name;
    } else if (word == "vertex") {
      int i;
      double lon, lat;
      fields >> i >> lon >> lat;
      ASSERT_NE(h, nullptr);
      EXPECT_NEAR(x(*h, i) / kDeg, lon, 1e-8) << i; // about a millimetre
      EXPECT_NEAR(y(*h, i) / kDeg, lat, 1e-8) << i;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 33);
}

} // namespace

} // namespace circle_horizon_test
