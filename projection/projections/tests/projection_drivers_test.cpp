// The point drivers: units, clamping, parameter preparation, false origin,
// counts and the constants record handed to the projection functions.
#include "kp_projections.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace projection_drivers_test
{

using namespace test_systems;

namespace
{

constexpr double kHalfPi = 1.5707963267948966;

// A stand-in projection that records its inputs, multiplies every
// coordinate by 2 and gives points from `no_image_from` on no image.
struct Recorder {
  double spheroid[2];
  double parameters[KP_PARAMETER_SLOTS];
  std::vector<double> points;
  const int32_t *ivals;
  const double *dvals;
  int32_t no_image_from;
  int calls;
};
Recorder recorder;

int32_t recording(const double *spheroid, const double *parameters, int32_t n, double *points,
                  const int32_t *ivals, const double *dvals)
{
  ++recorder.calls;
  std::memcpy(recorder.spheroid, spheroid, sizeof recorder.spheroid);
  std::memcpy(recorder.parameters, parameters, sizeof recorder.parameters);
  recorder.points.assign(points, points + 2 * n);
  recorder.ivals = ivals;
  recorder.dvals = dvals;
  int32_t count = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (i >= recorder.no_image_from) {
      kp_double_nan(&points[2 * i]);
      kp_double_nan(&points[2 * i + 1]);
      continue;
    }
    points[2 * i] *= 2.0;
    points[2 * i + 1] *= 2.0;
    ++count;
  }
  return count;
}

int32_t recording_constants(KP_PCSCONSTANTS constants, const double *, const double *)
{
  constants->ivals = static_cast<int32_t *>(kp_allocate(2 * sizeof(int32_t)));
  constants->dvals = static_cast<double *>(kp_allocate(sizeof(double)));
  return 1;
}

KP_PROJECTION recording_projection()
{
  recorder = Recorder{};
  recorder.no_image_from = INT32_MAX;
  return kp_projection_new_withconstfunc("Recorder", recording, recording, nullptr,
                                         recording_constants);
}

KP_PROJECTION transverse_mercator()
{
  return kp_factory_projection(43006);
}

TEST(ProjectionDrivers, LatitudesBeyondThePolesAreProjectedAsThePoles)
{
  Projcs pcs = make_projcs(kWgs84, transverse_mercator(),
                           {{"Central_Meridian", 15.0}, {"Scale_Factor", 0.9996}});
  double beyond[] = {16.0, 95.0, 16.0, -95.0};
  double poles[] = {16.0, 90.0, 16.0, -90.0};
  ASSERT_EQ(kp_geog_to_proj(pcs.get(), 2, beyond), 2);
  ASSERT_EQ(kp_geog_to_proj(pcs.get(), 2, poles), 2);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(beyond[i], poles[i]) << i;
  EXPECT_GT(beyond[1], 9.9e6);
}

TEST(ProjectionDrivers, FalseOriginInFeetIsAddedAfterTheProjection)
{
  const double easting = 1000.0, northing = -250.0;
  Projcs pcs = make_projcs(kWgs84, transverse_mercator(),
                           {{"False_Easting", easting},
                            {"False_Northing", northing},
                            {"Central_Meridian", 15.0},
                            {"Scale_Factor", 0.9996}},
                           kFoot);
  double point[] = {16.0, 45.0};
  ASSERT_EQ(kp_geog_to_proj(pcs.get(), 1, point), 1);

  const double spheroid[] = {6378137.0, (2 - 1 / 298.257223563) / 298.257223563};
  double parameters[KP_PARAMETER_SLOTS] = {};
  parameters[2] = 15.0 * kDegree;
  parameters[5] = 0.9996;
  double metres[] = {16.0 * kDegree, 45.0 * kDegree};
  ASSERT_EQ(kp_gauss_kruger_fwd(spheroid, parameters, 1, metres, nullptr, nullptr), 1);
  EXPECT_NEAR(point[0], metres[0] / kFoot + easting, 1e-8);
  EXPECT_NEAR(point[1], metres[1] / kFoot + northing, 1e-8);

  ASSERT_EQ(kp_proj_to_geog(pcs.get(), 1, point), 1);
  EXPECT_NEAR(point[0], 16.0, 1e-11);
  EXPECT_NEAR(point[1], 45.0, 1e-11);
}

// A system in grads about the Paris meridian (the parameters, the points
// and the central meridian all in grads from it): coordinates as given by
//   proj +proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=0 +k_0=0.99987742 +x_0=600000
//   +y_0=2200000 +a=6378249.2 +rf=293.466021293627 +pm=2.33722917
// for the same points in degrees, and back.
TEST(ProjectionDrivers, GradsAboutAnotherMeridian)
{
  constexpr double kGrad = 0.015707963267948967;
  Projcs pcs = make_projcs({6378249.2, 293.466021293627}, kp_factory_projection(43020),
                           {{"False_Easting", 600000.0},
                            {"False_Northing", 2200000.0},
                            {"Central_Meridian", 0.0},
                            {"Standard_Parallel_1", 52.0},
                            {"Latitude_Of_Origin", 52.0},
                            {"Scale_Factor", 0.99987742}},
                           1.0, kGrad);
  const double grads[] = {0.5, 51.0, -3.0, 48.5, 4.0, 55.0, 0.0, 52.0};
  const double expected[] = {634922.627258, 2100066.440057, 381912.103855, 1853540.163362,
                             860955.169372, 2506274.067967, 600000.0,      2200000.0};
  double points[8];
  std::memcpy(points, grads, sizeof points);
  ASSERT_EQ(kp_geog_to_proj(pcs.get(), 4, points), 4);
  for (int i = 0; i < 8; ++i)
    EXPECT_NEAR(points[i], expected[i], 1e-3) << i;
  ASSERT_EQ(kp_proj_to_geog(pcs.get(), 4, points), 4);
  for (int i = 0; i < 8; ++i)
    EXPECT_NEAR(points[i], grads[i], 1e-9) << i;
}

TEST(ProjectionDrivers, ParametersArriveInRadiansAndMetresWithDefaults)
{
  struct Case {
    const char *slot15;
    double expected;
  };
  // Height is a length in any letter case; Option is a plain number.
  const Case cases[] = {{"height", 10.0 * kFoot}, {"HEIGHT", 10.0 * kFoot}, {"Option", 10.0}};
  for (const Case &c : cases) {
    Projcs pcs = make_projcs({6378206.4, 294.9786982}, recording_projection(),
                             {{"False_Easting", 100.0},
                              {"Central_Meridian", -75.0},
                              {"Standard_Parallel_1", 33.0},
                              {"Azimuth", 90.0},
                              {c.slot15, 10.0}},
                             kFoot);
    double point[] = {1.0, 2.0};
    ASSERT_EQ(kp_geog_to_proj(pcs.get(), 1, point), 1);
    const double *p = recorder.parameters;
    EXPECT_EQ(recorder.spheroid[0], 6378206.4);
    EXPECT_EQ(recorder.spheroid[1], (2.0 - 1 / 294.9786982) * (1 / 294.9786982));
    EXPECT_EQ(p[0], 100.0 * kFoot);
    EXPECT_EQ(p[1], 0.0);
    EXPECT_EQ(p[2], -75.0 * kDegree);
    EXPECT_EQ(p[3], 33.0 * kDegree);
    EXPECT_EQ(p[4], p[3]); // Standard_Parallel_2 defaults to Standard_Parallel_1
    EXPECT_EQ(p[5], 1.0);
    EXPECT_EQ(p[6], 0.0);
    EXPECT_EQ(p[7], 90.0 * kDegree);
    EXPECT_EQ(p[12], 1.0);
    EXPECT_EQ(p[13], 1.0);
    EXPECT_EQ(p[15], c.expected) << c.slot15;
    EXPECT_EQ(recorder.points, (std::vector<double>{1.0 * kDegree, 2.0 * kDegree}));
  }
}

TEST(ProjectionDrivers, CountsAndPointsWithoutAnImage)
{
  Projcs pcs = make_projcs(kWgs84, recording_projection(), {{"False_Easting", 500.0}});
  recorder.no_image_from = 1;
  double points[] = {10.0, 20.0, 30.0, 40.0, 50.0, 60.0};
  EXPECT_EQ(kp_geog_to_proj(pcs.get(), 3, points), 1);
  EXPECT_DOUBLE_EQ(points[0], 20.0 * kDegree + 500.0);
  for (int i = 2; i < 6; ++i)
    EXPECT_TRUE(std::isnan(points[i])) << i;

  recorder.calls = 0;
  double untouched[] = {1.0, 2.0};
  EXPECT_EQ(kp_geog_to_proj(pcs.get(), 0, untouched), 0);
  EXPECT_EQ(kp_proj_to_geog(pcs.get(), -1, untouched), 0);
  EXPECT_EQ(recorder.calls, 0);
  EXPECT_EQ(untouched[0], 1.0);
  EXPECT_EQ(untouched[1], 2.0);
}

TEST(ProjectionDrivers, InverseRemovesTheFalseOriginBeforeAndDividesAfter)
{
  Projcs pcs =
      make_projcs(kWgs84, recording_projection(), {{"False_Northing", 10.0}}, kFoot, kDegree);
  double point[] = {100.0, 200.0};
  ASSERT_EQ(kp_proj_to_geog(pcs.get(), 1, point), 1);
  EXPECT_EQ(recorder.points, (std::vector<double>{100.0 * kFoot, 200.0 * kFoot - 10.0 * kFoot}));
  EXPECT_DOUBLE_EQ(point[0], 2.0 * 100.0 * kFoot / kDegree);
  EXPECT_DOUBLE_EQ(point[1], 2.0 * (200.0 - 10.0) * kFoot / kDegree);
}

TEST(ProjectionDrivers, LoadedConstantsAreHandedToTheFunctions)
{
  Projcs pcs = make_projcs(kWgs84, recording_projection(), {});
  double point[] = {1.0, 2.0};
  kp_geog_to_proj(pcs.get(), 1, point);
  EXPECT_EQ(recorder.ivals, nullptr);
  EXPECT_EQ(recorder.dvals, nullptr);
  ASSERT_EQ(kp_projcs_load_constants(pcs.get()), 1);
  KP_PCSCONSTANTS constants = kp_projcs_pcsconstants(pcs.get());
  kp_proj_to_geog(pcs.get(), 1, point);
  EXPECT_EQ(recorder.ivals, kp_pcsconstants_ivals(constants));
  EXPECT_EQ(recorder.dvals, kp_pcsconstants_dvals(constants));
}

TEST(ProjectionDrivers, WithoutProjectionOnlyUnitsAndClampingApply)
{
  // A null system: factors 1, no false origin, the identity projection.
  double points[] = {10.0, 2.0, -4.0, -1.0};
  EXPECT_EQ(kp_geog_to_proj(nullptr, 2, points), 2);
  EXPECT_EQ(points[0], 10.0);
  EXPECT_EQ(points[1], kHalfPi);
  EXPECT_EQ(points[2], -4.0);
  EXPECT_EQ(points[3], -1.0);
  EXPECT_EQ(kp_proj_to_geog(nullptr, 2, points), 2);
  EXPECT_EQ(points[1], kHalfPi);

  // The identity projection of a system in degrees and feet.
  KP_PROJECTION identity = kp_projection_new("Identity", kp_projection_identity_fwd,
                                             kp_projection_identity_inv, nullptr);
  Projcs pcs = make_projcs(kWgs84, identity, {{"False_Easting", 3.0}}, kFoot);
  double point[] = {180.0, 100.0};
  EXPECT_EQ(kp_geog_to_proj(pcs.get(), 1, point), 1);
  EXPECT_DOUBLE_EQ(point[0], (180.0 * kDegree + 3.0 * kFoot) / kFoot);
  EXPECT_DOUBLE_EQ(point[1], kHalfPi / kFoot);
}

} // namespace

} // namespace projection_drivers_test
