// The pseudocylindrical and world projections: Snyder's spherical examples,
// their limits (poles, the antimeridian, the equator), Robinson's columns,
// round trips over each map, and inverses beyond the globe, which have no
// image.
#include "kp_geodetic.h"
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace world_projection_test
{

using namespace test_systems;

namespace
{

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
enum : int32_t { kMeridian = 2, kParallel1 = 3, kCentralParallel = 6 };
constexpr double kA = 6378137.0;

struct Pair {
  const char *name;
  KP_PROJECTION_FUNC forward;
  KP_PROJECTION_FUNC inverse;
};

const Pair kPairs[] = {
    {"Sinusoidal", kp_sinusoidal_fwd, kp_sinusoidal_inv},
    {"Mollweide", kp_mollweide_fwd, kp_mollweide_inv},
    {"Eckert_I", kp_eckert_i_fwd, kp_eckert_i_inv},
    {"Eckert_II", kp_eckert_ii_fwd, kp_eckert_ii_inv},
    {"Eckert_III", kp_eckert_iii_fwd, kp_eckert_iii_inv},
    {"Eckert_IV", kp_eckert_iv_fwd, kp_eckert_iv_inv},
    {"Eckert_V", kp_eckert_v_fwd, kp_eckert_v_inv},
    {"Eckert_VI", kp_eckert_vi_fwd, kp_eckert_vi_inv},
    {"Quartic_Authalic", kp_quartic_authalic_fwd, kp_quartic_authalic_inv},
    {"Flat_Polar_Quartic", kp_flat_polar_quartic_fwd, kp_flat_polar_quartic_inv},
    {"Craster_Parabolic", kp_craster_parabolic_fwd, kp_craster_parabolic_inv},
    {"Loximuthal", kp_loximuthal_fwd, kp_loximuthal_inv},
    {"Robinson", kp_robinson_fwd, kp_robinson_inv},
    {"Robinson_KEL_VANE", kp_robinson_kv_fwd, kp_robinson_kv_inv},
    {"Aitoff", kp_aitoff_fwd, kp_aitoff_inv},
    {"Hammer_Aitoff", kp_hammer_aitoff_fwd, kp_hammer_aitoff_inv},
    {"Winkel_I", kp_winkel_i_fwd, kp_winkel_i_inv},
    {"Winkel_II", kp_winkel_ii_fwd, kp_winkel_ii_inv},
    {"Winkel_Tripel", kp_winkel_tripel_fwd, kp_winkel_tripel_inv},
    {"Van_der_Grinten_I", kp_van_der_grinten_i_fwd, kp_van_der_grinten_i_inv},
};

Direct direct(const Pair &p, double a, double e2 = 0.0, double lambda0 = 0.0)
{
  return Direct(p.forward, p.inverse, a, e2,
                {{kMeridian, lambda0}, {kParallel1, 40.0 * kDegree}, {kCentralParallel, 0.3}});
}

const Pair &pair(const char *name)
{
  for (const Pair &p : kPairs)
    if (std::string(p.name) == name)
      return p;
  return kPairs[0];
}

// Snyder, PP 1395, appendix A: R 1, lambda0 -90 degrees.
TEST(WorldProjections, SnyderExamples)
{
  struct Case {
    const char *name;
    double lon, lat, x, y;
  } cases[] = {
      {"Sinusoidal", -75.0, -50.0, 0.1682814, -0.8726646},
      {"Mollweide", -75.0, -50.0, 0.1788845, -0.9208758},
      {"Eckert_IV", -75.0, -50.0, 0.1875270, -0.9519210},
      {"Eckert_VI", -75.0, -50.0, 0.1693623, -0.9570223},
      {"Van_der_Grinten_I", -160.0, 50.0, -1.1150216, 0.9904633},
  };
  for (const Case &c : cases) {
    const Direct d = direct(pair(c.name), 1.0, 0.0, -90.0 * kDegree);
    double point[] = {c.lon * kDegree, c.lat * kDegree};
    ASSERT_EQ(d.forward(1, point), 1) << c.name;
    EXPECT_NEAR(point[0], c.x, 5e-8) << c.name;
    EXPECT_NEAR(point[1], c.y, 5e-8) << c.name;
  }
}

// Forward then inverse over each map on the sphere of radius a returns every
// point to 1 mm, away from the poles where the longitude is lost.
TEST(WorldProjections, RoundTripsOverTheMap)
{
  for (const Pair &p : kPairs) {
    for (const double lambda0 : {0.0, -2.0}) {
      const Direct d = direct(p, kA, 0.0, lambda0);
      std::vector<double> points;
      for (double lat = -89.5; lat <= 89.5; lat += 4.75)
        for (double lon = -179.9; lon <= 180.0; lon += 7.9)
          points.insert(points.end(), {lon * kDegree + lambda0, lat * kDegree});
      const int32_t n = static_cast<int32_t>(points.size() / 2);
      const RoundTrip trip = round_trip(d, points);
      ASSERT_EQ(trip.forward, n) << p.name;
      ASSERT_EQ(trip.inverse, n) << p.name;
      for (int32_t i = 0; i < n; ++i)
        EXPECT_LT(trip.distance[i], 1e-3)
            << p.name << " " << points[2 * i] / kDegree << " " << points[2 * i + 1] / kDegree;
    }
  }
}

// The projections whose forward or inverse iterates bring every point back
// to a micrometre.
TEST(WorldProjections, IterativeProjectionsRoundTripToAMicrometre)
{
  for (const char *name :
       {"Eckert_IV", "Eckert_VI", "Robinson", "Robinson_KEL_VANE", "Winkel_Tripel"}) {
    const Direct d = direct(pair(name), kA);
    std::vector<double> points;
    for (double lat = -89.9; lat <= 90.0; lat += 1.3)
      for (double lon = -179.9; lon <= 180.0; lon += 3.1)
        points.insert(points.end(), {lon * kDegree, lat * kDegree});
    const int32_t n = static_cast<int32_t>(points.size() / 2);
    const RoundTrip trip = round_trip(d, points);
    ASSERT_EQ(trip.forward, n) << name;
    ASSERT_EQ(trip.inverse, n) << name;
    for (int32_t i = 0; i < n; ++i)
      EXPECT_LT(trip.distance[i], 1e-6)
          << name << " " << points[2 * i] / kDegree << " " << points[2 * i + 1] / kDegree;
  }
}

// The outline's own points, the images of the 180th meridian from pole to
// pole, come back; so does a point a micrometre past a pole, as the pole,
// while one a millimetre past it has no image.
TEST(WorldProjections, OutlineWithinItsToleranceHasAnImage)
{
  for (const Pair &p : kPairs) {
    const Direct d = direct(p, kA);
    std::vector<double> outline;
    for (int i = 0; i <= 21; ++i)
      for (const double lambda : {-kPi, kPi})
        outline.insert(outline.end(), {lambda, -kHalfPi + i * kPi / 21.0});
    const int32_t n = static_cast<int32_t>(outline.size() / 2);
    ASSERT_EQ(d.forward(n, outline.data()), n) << p.name;
    EXPECT_EQ(d.inverse(n, outline.data()), n) << p.name;
  }
  const Direct sinusoidal = direct(pair("Sinusoidal"), kA);
  double points[] = {0.0, kA * kHalfPi + 1e-6, 0.0, -kA * kHalfPi - 1e-6, 0.0, kA * kHalfPi + 1e-3};
  EXPECT_EQ(sinusoidal.inverse(3, points), 2);
  EXPECT_EQ(points[1], kHalfPi);
  EXPECT_EQ(points[3], -kHalfPi);
  EXPECT_TRUE(std::isnan(points[5]));
}

// A plane point beyond the globe (past the poles' row, or outside the
// outline where the formulas have no value) has no image: NaN pair, not
// counted, and the next point is still converted.
TEST(WorldProjections, InverseBeyondTheGlobeHasNoImage)
{
  struct Case {
    const char *name;
    double x, y; // in units of a
  } cases[] = {
      {"Sinusoidal", 0.0, 1.7},
      {"Eckert_I", 0.1, 1.6},
      {"Eckert_III", 0.1, 1.5},
      {"Eckert_V", 0.0, 1.8},
      {"Quartic_Authalic", 0.2, 1.6},
      {"Flat_Polar_Quartic", 0.0, 1.9},
      {"Craster_Parabolic", 0.0, 1.6},
      {"Loximuthal", 0.0, 1.6},
      {"Aitoff", 0.0, 1.7},
      {"Hammer_Aitoff", 2.9, 0.5},
      {"Winkel_I", 0.0, 1.6},
      {"Winkel_II", 0.0, 1.6},
      {"Winkel_Tripel", 7.0, 0.5},
      {"Winkel_Tripel", 0.0, 9.0},
  };
  for (const Case &c : cases) {
    const Direct d = direct(pair(c.name), 1.0);
    double points[] = {c.x, c.y, 0.1, 0.2};
    EXPECT_EQ(d.inverse(2, points), 1) << c.name;
    EXPECT_TRUE(std::isnan(points[0]) && std::isnan(points[1])) << c.name;
    EXPECT_FALSE(std::isnan(points[2]) || std::isnan(points[3])) << c.name;
  }
}

// NaN coordinates end every iteration (the Flat Polar Quartic's Newton
// steps, the bisections, the grid search) and keep their point out of the
// count.
TEST(WorldProjections, NanCoordinatesEndTheIterations)
{
  const double nan = std::nan("");
  for (const Pair &p : kPairs) {
    const Direct d = direct(p, kA);
    double points[] = {0.2, nan, nan, nan};
    d.forward(2, points);
    EXPECT_TRUE(std::isnan(points[2])) << p.name;
    double plane[] = {1000.0, nan, nan, 1000.0};
    EXPECT_EQ(d.inverse(2, plane), 0) << p.name;
  }
}

TEST(WorldProjections, PolesAndAntimeridian)
{
  const Direct mollweide = direct(pair("Mollweide"), kA);
  double poles[] = {1.0, kHalfPi, -1.0, -kHalfPi};
  ASSERT_EQ(mollweide.forward(2, poles), 2);
  EXPECT_NEAR(poles[1], std::sqrt(2.0) * kA, 1e-6);
  EXPECT_NEAR(poles[3], -std::sqrt(2.0) * kA, 1e-6);

  // The inverse of a pole point returns the central meridian.
  for (const char *name : {"Sinusoidal", "Mollweide", "Quartic_Authalic"}) {
    const Direct d = direct(pair(name), kA, 0.0, 0.5);
    double point[] = {0.5, kHalfPi};
    ASSERT_EQ(d.forward(1, point), 1);
    ASSERT_EQ(d.inverse(1, point), 1);
    EXPECT_EQ(point[0], 0.5) << name;
    EXPECT_NEAR(point[1], kHalfPi, 1e-12) << name;
  }

  // Delta lambda of exactly pi is kept; lambda0 + 3 pi / 2 is -pi / 2 away.
  const Direct sinusoidal = direct(pair("Sinusoidal"), 1.0, 0.0, 0.25);
  double points[] = {0.25 + kPi, 0.0, 0.25 - kPi, 0.0, 0.25 + 1.5 * kPi, 0.0};
  ASSERT_EQ(sinusoidal.forward(3, points), 3);
  EXPECT_EQ(points[0], kPi);
  EXPECT_EQ(points[2], -kPi);
  EXPECT_NEAR(points[4], -kHalfPi, 1e-15);

  // Forward at the equator and the poles through the auxiliary angle.
  for (const char *name : {"Mollweide", "Eckert_IV", "Eckert_VI"}) {
    double equator[] = {0.3, 0.0};
    direct(pair(name), kA).forward(1, equator);
    EXPECT_EQ(equator[1], 0.0) << name;
  }
}

TEST(WorldProjections, SinusoidalForms)
{
  const double phi = 0.7;
  double sphere[] = {0.0, phi};
  direct(pair("Sinusoidal"), kA, 0.0).forward(1, sphere);
  EXPECT_EQ(sphere[1], kA * phi);
  for (const double e2 : {3.6e-15, kWgs84E2}) {
    double point[] = {0.0, phi};
    direct(pair("Sinusoidal"), kA, e2).forward(1, point);
    EXPECT_EQ(point[1], kp_q(kA, e2, phi)) << e2;
  }
}

TEST(WorldProjections, LoximuthalPolesAndCentralParallel)
{
  const double phi1 = 0.3;
  const Direct d = direct(pair("Loximuthal"), kA);
  double points[] = {0.0, kHalfPi, 0.4, phi1};
  ASSERT_EQ(d.forward(2, points), 2);
  EXPECT_EQ(points[1], kA * (1.570796326794891 - phi1));
  EXPECT_EQ(points[2], kA * 0.4 * std::cos(phi1));
  EXPECT_EQ(points[3], 0.0);
}

// Robinson's columns: at 90 degrees the length 0.5322 and the distance 1
// exactly; at the nodes the published values; at 2.5 degrees the parabola
// through -5, 0 and 5 degrees; KEL_VANE's own lengths.
TEST(WorldProjections, RobinsonColumns)
{
  const double r = kp_auth_r(kA, kWgs84E2);
  const Direct robinson = direct(pair("Robinson"), kA, kWgs84E2);
  double points[] = {1.0, kHalfPi, 1.0, 0.0, 1.0, 45.0 * kDegree, 1.0, -2.5 * kDegree};
  ASSERT_EQ(robinson.forward(4, points), 4);
  EXPECT_NEAR(points[0], 0.8487 * r * 0.5322, 1e-8);
  EXPECT_NEAR(points[1], 0.8487 * 0.5072 * kPi * r, 1e-8);
  EXPECT_NEAR(points[2], 0.8487 * r, 1e-8);
  EXPECT_NEAR(points[4], 0.8487 * r * 0.8962, 1e-8);
  EXPECT_NEAR(points[5], 0.8487 * 0.5072 * kPi * r * 0.5571, 1e-8);
  // t = 1/2 between 0 and 5 degrees: -1/8 y(-5) + 3/4 y(0) + 3/8 y(5).
  EXPECT_NEAR(points[6], 0.8487 * r * (-0.9986 / 8 + 0.75 + 0.375 * 0.9986), 1e-8);
  EXPECT_NEAR(points[7], -0.8487 * 0.5072 * kPi * r * (0.062 / 8 + 0.375 * 0.062), 1e-8);

  Constants record(kp_robinson_const, robinson);
  ASSERT_EQ(record.count, 3);
  EXPECT_EQ(record.dvals()[0], r);

  const Direct kel_vane = direct(pair("Robinson_KEL_VANE"), kA, kWgs84E2);
  double kv[] = {1.0, 0.0, 1.0, -kHalfPi};
  ASSERT_EQ(kel_vane.forward(2, kv), 2);
  EXPECT_NEAR(kv[0], 0.9858 * kA, 1e-8);
  EXPECT_NEAR(kv[2], 0.5246 * kA, 1e-8);
  EXPECT_NEAR(kv[3], -kA * kHalfPi, 1e-8);
}

TEST(WorldProjections, AitoffHammerAndVanDerGrintenLimits)
{
  double centre[] = {0.0, 0.0};
  direct(pair("Aitoff"), kA).forward(1, centre);
  EXPECT_EQ(centre[0], 0.0);
  EXPECT_EQ(centre[1], 0.0);
  direct(pair("Aitoff"), kA, 0.0, 0.7).inverse(1, centre);
  EXPECT_EQ(centre[0], 0.7);
  EXPECT_EQ(centre[1], 0.0);

  double edge[] = {4.0 * kA * std::sin(kPi / 4.0), 0.0};
  ASSERT_EQ(direct(pair("Hammer_Aitoff"), kA).inverse(1, edge), 1);
  EXPECT_NEAR(edge[0], kPi, 1e-12);

  const Direct vdg = direct(pair("Van_der_Grinten_I"), kA, 0.0, 0.4);
  double points[] = {1.0, kHalfPi, 0.4, 1.0, 0.4, -kHalfPi};
  ASSERT_EQ(vdg.forward(3, points), 3);
  EXPECT_EQ(points[0], 0.0);
  EXPECT_NEAR(points[1], kPi * kA, 1e-6);
  EXPECT_EQ(points[2], 0.0);
  EXPECT_NEAR(points[5], -kPi * kA, 1e-6);
  double meridian[] = {0.0, 3e6};
  ASSERT_EQ(vdg.inverse(1, meridian), 1);
  EXPECT_EQ(meridian[0], 0.4);
}

// The Hammer inverse takes back every point of its outline, the meridians
// half a turn from the central one, pole to pole, to a micrometre (its
// longitude's sine alone passed 1 near the poles there).
TEST(WorldProjections, HammerInverseOverTheWholeOutline)
{
  const Direct d = direct(pair("Hammer_Aitoff"), kA, 0.0, 0.3);
  std::vector<double> points;
  for (const double side : {-1.0, 1.0})
    for (int32_t i = -8999; i <= 8999; ++i)
      points.insert(points.end(), {0.3 + side * kPi, i * 0.01 * kDegree});
  const int32_t n = static_cast<int32_t>(points.size() / 2);
  const RoundTrip trip = round_trip(d, points);
  ASSERT_EQ(trip.forward, n);
  ASSERT_EQ(trip.inverse, n);
  for (int32_t i = 0; i < n; ++i)
    EXPECT_LT(trip.distance[i], 1e-6) << points[2 * i] << " " << points[2 * i + 1] / kDegree;
}

// Winkel Tripel: the same inverse with and without the record's grid; the
// antimeridian with lambda0 0 stays at +-pi.
TEST(WorldProjections, WinkelTripelGridAndAntimeridian)
{
  const Direct d = direct(pair("Winkel_Tripel"), kA);
  Constants record(kp_winkel_tripel_const, d);
  ASSERT_EQ(record.count, 2);
  const int32_t *ivals = kp_pcsconstants_ivals(record.record);
  EXPECT_EQ(ivals[0], 244);
  EXPECT_EQ(ivals[1], 2);
  EXPECT_EQ(ivals[2], 0); // node (0, 0) is the centre
  EXPECT_EQ(ivals[3], 0);
  // Column 10 is column 9 widened by a thirty-sixth; row 10 one unit above row 9.
  EXPECT_EQ(ivals[2 + 2 * 10], ivals[2 + 2 * 9] + ivals[2 + 2 * 9] / 36);
  EXPECT_EQ(ivals[3 + 2 * 110], ivals[3 + 2 * 99] + 1);

  double a[] = {kPi, 0.3, -kPi, -1.2, 2.0, 1.5};
  double b[6];
  d.forward(3, a);
  std::copy(a, a + 6, b);
  ASSERT_EQ(d.inverse(3, a), 3);
  ASSERT_EQ(kp_winkel_tripel_inv(d.spheroid, d.parameters, 3, b, ivals, record.dvals()), 3);
  for (int32_t i = 0; i < 6; ++i)
    EXPECT_EQ(a[i], b[i]);
  EXPECT_EQ(std::fabs(a[0]), kPi);
  EXPECT_EQ(std::fabs(a[2]), kPi);
}

} // namespace

} // namespace world_projection_test
