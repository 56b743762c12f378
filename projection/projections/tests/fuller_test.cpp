// Fuller: face centres at their slots' shifts, round trips over every face
// and piece, the Options' single faces, and plane points off the map.
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace fuller_test
{

using namespace test_systems;

namespace
{

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
constexpr double kA = 6378137.0;
constexpr double kUx = 0.2767871794485226;
constexpr double kUy = 0.15980315256284178;
enum : int32_t { kOption = 15 };

Direct fuller(double option = 0.0)
{
  return Direct(kp_fuller_fwd, kp_fuller_inv, kA, 0.0, {{kOption, option}});
}

TEST(Fuller, FaceCentresLandOnTheirShifts)
{
  double centre[] = {gcentroid[1][0], gcentroid[1][1]};
  ASSERT_EQ(fuller().forward(1, centre), 1);
  EXPECT_NEAR(centre[0], -5.0 * kUx * kA, 1e-6);
  EXPECT_NEAR(centre[1], 7.0 * kUy * kA, 1e-6);
  // Every uncut face's centre is its slot's shift.
  for (int32_t f = 1; f <= 20; ++f) {
    if (f == 6 || f == 17)
      continue;
    double point[] = {gcentroid[f][0], gcentroid[f][1]};
    fuller().forward(1, point);
    EXPECT_NEAR(point[0], xy_shift[f][0] * kA, 1e-6) << f;
    EXPECT_NEAR(point[1], xy_shift[f][1] * kA, 1e-6) << f;
  }
}

std::vector<double> globe()
{
  std::vector<double> points;
  for (double lat = -87.5; lat <= 88.0; lat += 2.5)
    for (double lon = -179.3; lon <= 180.0; lon += 3.1)
      points.insert(points.end(), {lon * kDegree, lat * kDegree});
  return points;
}

void expect_round_trip(const Direct &d, const std::vector<double> &points, const char *what)
{
  const int32_t n = static_cast<int32_t>(points.size() / 2);
  const RoundTrip trip = round_trip(d, points);
  ASSERT_EQ(trip.forward, n) << what;
  ASSERT_EQ(trip.inverse, n) << what;
  for (int32_t i = 0; i < n; ++i)
    EXPECT_LT(trip.distance[i], 1e-3)
        << what << " " << points[2 * i] / kDegree << " " << points[2 * i + 1] / kDegree;
}

// Forward then inverse over the globe returns points of every face and
// piece; a pole comes back with longitude pi.
TEST(Fuller, RoundTripsOverEveryFace)
{
  expect_round_trip(fuller(), globe(), "whole map");
  std::vector<double> centres;
  for (int32_t f = 1; f <= 20; ++f)
    centres.insert(centres.end(), {gcentroid[f][0], gcentroid[f][1]});
  expect_round_trip(fuller(), centres, "centres");
  double pole[] = {0.3, kHalfPi};
  fuller().forward(1, pole);
  ASSERT_EQ(fuller().inverse(1, pole), 1);
  EXPECT_EQ(pole[0], kPi);
}

int32_t nearest_face(double lambda, double phi)
{
  int32_t nearest = 0;
  double least = 10.0;
  for (int32_t f = 1; f <= 20; ++f) {
    const double c = std::sin(phi) * std::sin(gcentroid[f][1]) +
                     std::cos(phi) * std::cos(gcentroid[f][1]) * std::cos(lambda - gcentroid[f][0]);
    const double d = std::acos(std::fmin(1.0, c));
    if (d < least) {
      least = d;
      nearest = f;
    }
  }
  return nearest;
}

// Under an Option the named face is drawn whole; its points come back from
// where the Option places them (under the joinings, those of the kept
// triangles).
TEST(Fuller, OptionsDrawOneFaceWhole)
{
  for (const double option : {4.0, 6.0, 17.0, 106.0, 117.0, 206.0, 217.0}) {
    const int32_t face = static_cast<int32_t>(option) % 100;
    std::vector<double> points;
    // Points around the face's centre, out to near its vertices.
    for (double r = 0.0; r < 0.6; r += 0.1)
      for (double t = 0.0; t < 2.0 * kPi; t += 0.5) {
        const double phi = gcentroid[face][1] + r * std::sin(t);
        const double lambda = gcentroid[face][0] + r * std::cos(t) / std::cos(phi);
        if (std::fabs(phi) < kHalfPi && nearest_face(lambda, phi) == face)
          points.insert(points.end(), {lambda, phi});
      }
    const int32_t n = static_cast<int32_t>(points.size() / 2);
    const RoundTrip trip = round_trip(fuller(option), points);
    ASSERT_EQ(trip.forward, n) << option;
    // The joinings take back only the triangles of the place they draw the
    // face at; the rest of the face has no image there.
    const int32_t back = trip.inverse;
    if (option < 100.0) {
      EXPECT_EQ(back, n) << option;
    } else {
      EXPECT_TRUE(back > 0 && back < n) << option << " " << back;
    }
    int32_t returned = 0;
    for (int32_t i = 0; i < n; ++i) {
      if (std::isnan(trip.distance[i]))
        continue;
      ++returned;
      EXPECT_LT(trip.distance[i], 1e-3) << option << " " << i;
    }
    EXPECT_EQ(returned, back) << option;
  }
  // Option 4: a point inside face 9's inner radius stays on face 9.
  double kept[] = {gcentroid[9][0], gcentroid[9][1]};
  fuller(4).forward(1, kept);
  EXPECT_NEAR(kept[0], xy_shift[9][0] * kA, 1e-6);
  EXPECT_NEAR(kept[1], xy_shift[9][1] * kA, 1e-6);
}

// Plane points off the map, and those in places an Option excludes, have
// no image; NaN coordinates neither.
TEST(Fuller, PointsOffTheMapHaveNoImage)
{
  struct Case {
    double option, x, y; // in units of (ux, uy)
  } cases[] = {
      {0.0, 0.0, 12.0},    {0.0, -12.0, 6.0},
      {0.0, 13.0, 0.0},    {6.0, 11.0, -1.0}, // triangle 6, drawn at the left end under Option 6
      {106.0, -9.0, -1.0},                    // the left end belongs to Option 6 alone
  };
  for (const Case &c : cases) {
    double points[] = {c.x * kUx * kA, c.y * kUy * kA, std::nan(""), 1.0};
    EXPECT_EQ(fuller(c.option).inverse(2, points), 0) << c.option << " " << c.x;
    EXPECT_TRUE(std::isnan(points[0]) && std::isnan(points[1])) << c.option << " " << c.x;
  }
}

} // namespace

} // namespace fuller_test
