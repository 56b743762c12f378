// Albers Equal Area Conic and Equidistant Conic: the origin, the three
// Albers rows, the cylindrical limits, one standard parallel, the pole's
// circle and the apex, meridian distances.
#include "kp_geodetic.h"
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace conic_test
{

using namespace test_systems;

namespace
{

constexpr double kHalfPi = 1.5707963267948966;
enum : int32_t { kMeridian = 2, kParallel1 = 3, kParallel2 = 4, kOrigin = 6 };
constexpr Spheroid kClarke1866{6378206.4, 294.9786982};
constexpr Spheroid kSphere{6371000.0, 0.0};

Projcs system_of(const std::string &projection, Spheroid spheroid,
                 std::initializer_list<Parameter> parameters)
{
  return make_projcs(spheroid, projection_named(projection), parameters);
}

std::vector<double> converted(const Projcs &pcs, std::vector<double> points, bool forward = true)
{
  const int32_t n = static_cast<int32_t>(points.size() / 2);
  EXPECT_EQ(forward ? kp_geog_to_proj(pcs.get(), n, points.data())
                    : kp_proj_to_geog(pcs.get(), n, points.data()),
            n);
  return points;
}

const std::vector<double> kSamples = {-96.0, 23.0, -75.0, 35.0, 100.0, -60.0, -96.0, 89.0};

// Snyder's Albers parameters: the origin maps to (0, 0) on the sphere and
// the ellipsoid, for both projections.
TEST(Conic, OriginMapsToZero)
{
  for (const char *projection : {"Albers", "Equidistant_Conic"}) {
    for (const Spheroid spheroid : {kClarke1866, kSphere}) {
      Projcs pcs = system_of(projection, spheroid,
                             {{"Central_Meridian", -96.0},
                              {"Standard_Parallel_1", 29.5},
                              {"Standard_Parallel_2", 45.5},
                              {"Latitude_Of_Origin", 23.0}});
      const std::vector<double> xy = converted(pcs, {-96.0, 23.0});
      EXPECT_NEAR(xy[0], 0.0, 1e-9) << projection;
      EXPECT_NEAR(xy[1], 0.0, 1e-6) << projection;
    }
  }
}

TEST(Albers, ThreeRowsAreOneProjection)
{
  std::vector<std::vector<double>> results;
  for (const char *name : {"Albers", "Albers_Equal_Area_Conic", "Albers_Conical_Equal_Area"}) {
    Projcs pcs = system_of(name, kClarke1866,
                           {{"Central_Meridian", -96.0},
                            {"Standard_Parallel_1", 29.5},
                            {"Standard_Parallel_2", 45.5},
                            {"Latitude_Of_Origin", 23.0}});
    EXPECT_EQ(kp_projcs_load_constants(pcs.get()), 4) << name;
    results.push_back(converted(pcs, kSamples));
  }
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(results[0], results[2]);
  EXPECT_NEAR(results[0][2], 1885472.726, 1e-3);
  EXPECT_NEAR(results[0][3], 1535925.005, 1e-3);
}

// Parallels 30 and -30 make the cylinder of Cylindrical Equal Area with
// standard parallel 30, whose record Albers keeps; a latitude of origin
// moves every y by the origin's.
TEST(Albers, SymmetricParallelsAreTheCylindricalEqualArea)
{
  for (const Spheroid spheroid : {kWgs84, kSphere}) {
    Projcs cylinder = system_of("Cylindrical_Equal_Area", spheroid,
                                {{"Central_Meridian", 20.0}, {"Standard_Parallel_1", 30.0}});
    Projcs albers = system_of("Albers", spheroid,
                              {{"Central_Meridian", 20.0},
                               {"Standard_Parallel_1", 30.0},
                               {"Standard_Parallel_2", -30.0}});
    Projcs shifted = system_of("Albers", spheroid,
                               {{"Central_Meridian", 20.0},
                                {"Standard_Parallel_1", 30.0},
                                {"Standard_Parallel_2", -30.0},
                                {"Latitude_Of_Origin", 20.0}});
    const int32_t k = kp_projcs_load_constants(cylinder.get());
    EXPECT_EQ(kp_projcs_load_constants(albers.get()), k);
    EXPECT_EQ(std::memcmp(kp_pcsconstants_dvals(kp_projcs_pcsconstants(albers.get())),
                          kp_pcsconstants_dvals(kp_projcs_pcsconstants(cylinder.get())),
                          k * sizeof(double)),
              0);
    const std::vector<double> expected = converted(cylinder, kSamples);
    EXPECT_EQ(converted(albers, kSamples), expected);
    EXPECT_EQ(converted(albers, expected, false), converted(cylinder, expected, false));

    const double origin_y = converted(cylinder, {20.0, 20.0})[1];
    EXPECT_EQ(converted(shifted, {20.0, 20.0})[1], 0.0);
    const std::vector<double> moved = converted(shifted, kSamples);
    for (size_t i = 1; i < kSamples.size(); i += 2)
      EXPECT_NEAR(moved[i], expected[i] - origin_y, 1e-9);
    const std::vector<double> back = converted(shifted, moved, false);
    for (size_t i = 0; i < kSamples.size(); ++i)
      EXPECT_NEAR(back[i], kSamples[i], 1e-9);
  }
}

TEST(Albers, OneStandardParallelMakesTheConeConstantItsSine)
{
  for (const Spheroid spheroid : {kWgs84, kSphere}) {
    Projcs one = system_of("Albers", spheroid, {{"Standard_Parallel_1", 45.0}});
    ASSERT_GT(kp_projcs_load_constants(one.get()), 0);
    EXPECT_EQ(kp_pcsconstants_dvals(kp_projcs_pcsconstants(one.get()))[2],
              std::sin(45.0 * kDegree));
  }
}

// Near the apex the radicand passes the north pole's q, far beyond it the
// south pole's: the sine is held and the latitude is exactly the pole.
TEST(Albers, BeyondThePoleCircleIsThePole)
{
  for (const double e2 : {kWgs84E2, 0.0}) {
    for (const double sign : {1.0, -1.0}) {
      const Direct albers(kp_albers_fwd, kp_albers_inv, 6378137.0, e2,
                          {{kParallel1, sign * 0.5}, {kParallel2, sign * 0.9}});
      const Constants record(kp_albers_const, albers);
      const double rho0 = record.dvals()[0];
      double points[] = {0.0, rho0, 0.0, rho0 - sign * 4e7};
      EXPECT_EQ(albers.inverse(2, points), 2);
      EXPECT_EQ(points[1], sign * kHalfPi);
      EXPECT_EQ(points[3], -sign * kHalfPi);
    }
  }
}

// Points on the central meridian keep their meridian distances.
TEST(EquidistantConic, MeridianDistancesAreKept)
{
  const double latitudes[] = {-60.0, 0.0, 20.0, 45.0, 80.0};
  for (const double e2 : {kWgs84E2, 0.0}) {
    const double a = 6378137.0;
    const Direct conic(kp_equidistant_conic_fwd, kp_equidistant_conic_inv, a, e2,
                       {{kMeridian, 0.3},
                        {kParallel1, 20.0 * kDegree},
                        {kParallel2, 60.0 * kDegree},
                        {kOrigin, 0.5}});
    std::vector<double> points;
    for (const double lat : latitudes)
      points.insert(points.end(), {0.3, lat * kDegree});
    ASSERT_EQ(conic.forward(5, points.data()), 5);
    for (int32_t i = 1; i < 5; ++i) {
      const double phi = latitudes[i] * kDegree;
      const double previous = latitudes[i - 1] * kDegree;
      const double arc =
          e2 == 0.0 ? a * (phi - previous) : kp_q(a, e2, phi) - kp_q(a, e2, previous);
      EXPECT_NEAR(points[2 * i + 1] - points[2 * i - 1], arc, 1e-6) << latitudes[i];
      EXPECT_NEAR(points[2 * i], 0.0, 1e-9);
    }
  }
}

// Parallels 45 and -45: the equidistant cylinder, y from the latitude of
// origin on the ellipsoid and from the equator on the sphere.
TEST(EquidistantConic, SymmetricParallelsAreTheEquidistantCylinder)
{
  const double a = 6378137.0;
  const double lambda = 1.0, phi = -0.4, phi0 = 0.5;
  for (const double e2 : {kWgs84E2, 0.0}) {
    const Direct cylinder(
        kp_equidistant_conic_fwd, kp_equidistant_conic_inv, a, e2,
        {{kMeridian, 0.2}, {kParallel1, kHalfPi / 2}, {kParallel2, -kHalfPi / 2}, {kOrigin, phi0}});
    const Constants record(kp_equidistant_conic_const, cylinder);
    EXPECT_EQ(record.count, e2 == 0.0 ? 1 : 2);
    double point[] = {lambda, phi};
    ASSERT_EQ(cylinder.forward(1, point), 1);
    const double m1 = std::cos(kHalfPi / 2) / kp_w(e2, kHalfPi / 2);
    EXPECT_NEAR(point[0], a * m1 * (lambda - 0.2), 1e-6);
    EXPECT_NEAR(point[1], e2 == 0.0 ? a * phi : kp_q(a, e2, phi) - kp_q(a, e2, phi0), 1e-6);
    ASSERT_EQ(cylinder.inverse(1, point), 1);
    EXPECT_NEAR(point[0], lambda, 1e-12);
    EXPECT_NEAR(point[1], phi, 1e-12);
  }
}

// The apex has no direction: the central meridian, at the latitude whose
// meridian distance is a G.
TEST(EquidistantConic, InverseAtTheApex)
{
  const double a = 6378137.0;
  for (const double e2 : {kWgs84E2, 0.0}) {
    const Direct conic(kp_equidistant_conic_fwd, kp_equidistant_conic_inv, a, e2,
                       {{kMeridian, -0.7}, {kParallel1, 0.4}, {kParallel2, 0.9}, {kOrigin, 0.6}});
    const Constants record(kp_equidistant_conic_const, conic);
    ASSERT_EQ(record.count, 3);
    const double g = record.dvals()[1];
    double apex[] = {0.0, record.dvals()[2]};
    ASSERT_EQ(conic.inverse(1, apex), 1);
    EXPECT_EQ(apex[0], -0.7);
    if (e2 == 0.0)
      EXPECT_EQ(apex[1], g);
    else
      EXPECT_NEAR(kp_q(a, e2, apex[1]), a * g, 1e-3);
  }
}

} // namespace

} // namespace conic_test
