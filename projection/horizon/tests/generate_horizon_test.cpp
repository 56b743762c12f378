// The geographic horizon of a projected system in the system's units.
#include "kp_horizons.h"
#include "kpproj.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace generate_horizon_test
{

using namespace test_systems;

namespace
{

struct HorizonFree {
  void operator()(KP_HORIZON *horizon) const
  {
    kp_horizon_del(horizon);
  }
};
using Horizon = std::unique_ptr<KP_HORIZON, HorizonFree>;

double seen[KP_PARAMETER_SLOTS];

// Records the parameters, overwrites them, and builds the default band.
KP_HORIZON *recording_horizon(const double *spheroid, double *parameters)
{
  std::memcpy(seen, parameters, sizeof seen);
  KP_HORIZON *horizon = kp_horizon_normal_cylindrical(spheroid, parameters);
  for (int i = 0; i < KP_PARAMETER_SLOTS; ++i)
    parameters[i] = -1.0;
  return horizon;
}

TEST(GenerateHorizon, DefaultBandInDegrees)
{
  Projcs pcs = make_projcs(kWgs84, projection_named("Plate_Carree"), {{"Central_Meridian", 0.0}});
  Horizon h(kp_generate_horizon(pcs.get()));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->count, 1);
  EXPECT_EQ(h->flag, 0);
  EXPECT_EQ(h->kind, 1);
  EXPECT_EQ(h->code, 3);
  ASSERT_EQ(h->vertex_count, 2);
  EXPECT_DOUBLE_EQ(h->vertices[0], -(M_PI - 2e-7) / kDegree); // -179.9999885408...
  EXPECT_DOUBLE_EQ(h->vertices[1], -90.0);
  EXPECT_DOUBLE_EQ(h->vertices[2], (M_PI - 2e-7) / kDegree);
  EXPECT_DOUBLE_EQ(h->vertices[3], 90.0);
  EXPECT_NEAR(h->vertices[2], 179.9999885408, 1e-10);
}

TEST(GenerateHorizon, PreparesTheParametersWithTheHorizonDefaults)
{
  KP_PROJECTION projection = kp_projection_new("Recorder", kp_projection_identity_fwd,
                                               kp_projection_identity_inv, recording_horizon);
  Projcs pcs = make_projcs(kWgs84, projection,
                           {{"False_Easting", 10.0},
                            {"Central_Meridian", 90.0},
                            {"Standard_Parallel_1", 30.0},
                            {"height", 2.0}},
                           kFoot);
  Horizon h(kp_generate_horizon(pcs.get()));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(seen[0], 10.0 * kFoot);
  EXPECT_EQ(seen[2], 90.0 * kDegree);
  EXPECT_EQ(seen[4], seen[3]);
  EXPECT_EQ(seen[5], 1.0);
  EXPECT_EQ(seen[12], 0.0); // X_Scale and Y_Scale get no default here
  EXPECT_EQ(seen[13], 0.0);
  EXPECT_EQ(seen[15], 2.0 * kFoot);
  EXPECT_EQ(h->code, 3);
  EXPECT_DOUBLE_EQ(h->vertices[0], (-M_PI / 2 + 2e-7) / kDegree);

  // The function worked on the call's own copy: a second call sees the same.
  Horizon again(kp_generate_horizon(pcs.get()));
  EXPECT_EQ(seen[2], 90.0 * kDegree);
}

TEST(GenerateHorizon, NullSystemGivesTheDefaultBandInRadians)
{
  Horizon h(kp_generate_horizon(nullptr));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->code, 3);
  EXPECT_EQ(h->vertices[0], -M_PI + 2e-7);
  EXPECT_EQ(h->vertices[3], M_PI / 2);
  kp_horizon_del(nullptr);
}

} // namespace

namespace
{

// A projected horizon relative to the false origin: the box (-1, -2) to
// (3, 4) metres.
KP_HORIZON *stand_in_projected_horizon(const double *, double *)
{
  double zero[KP_PARAMETER_SLOTS] = {};
  KP_HORIZON *h = kp_horizon_normal_cylindrical(nullptr, zero);
  h->vertices[0] = -1.0;
  h->vertices[1] = -2.0;
  h->vertices[2] = 3.0;
  h->vertices[3] = 4.0;
  return h;
}

KP_PROJECTION projection_with(KP_HORIZON_FUNC projected, KP_HORIZON_FUNC gcs_raster,
                              KP_HORIZON_FUNC pcs_raster)
{
  return kp_projection_new_extended("Stand_In", kp_projection_identity_fwd,
                                    kp_projection_identity_inv, nullptr, projected, gcs_raster,
                                    pcs_raster, nullptr);
}

TEST(GenerateHorizon, ProjectedHorizonGetsTheFalseOriginThenTheUnit)
{
  Projcs pcs = make_projcs(
      kWgs84, projection_with(stand_in_projected_horizon, nullptr, stand_in_projected_horizon),
      {{"False_Easting", 500000.0}, {"False_Northing", 1000.0}}, kFoot);
  Horizon h(kp_horizon_pcs_generate(pcs.get()));
  ASSERT_NE(h, nullptr);
  // The false origin is in feet: 500000 ft = 152400 m, added then divided.
  EXPECT_DOUBLE_EQ(h->vertices[0], (-1.0 + 500000.0 * kFoot) / kFoot);
  EXPECT_DOUBLE_EQ(h->vertices[1], (-2.0 + 1000.0 * kFoot) / kFoot);
  EXPECT_DOUBLE_EQ(h->vertices[2], (3.0 + 500000.0 * kFoot) / kFoot);
  EXPECT_DOUBLE_EQ(h->vertices[3], (4.0 + 1000.0 * kFoot) / kFoot);

  // The projected raster horizon holds its false origin itself.
  Horizon raster(kp_horizon_pcs_raster_generate(pcs.get()));
  ASSERT_NE(raster, nullptr);
  EXPECT_DOUBLE_EQ(raster->vertices[0], -1.0 / kFoot);
  EXPECT_DOUBLE_EQ(raster->vertices[3], 4.0 / kFoot);
  EXPECT_EQ(kp_horizon_gcs_raster_generate(pcs.get()), nullptr);
}

TEST(GenerateHorizon, GeographicRasterHorizonInTheAngularUnit)
{
  Projcs pcs = make_projcs(kWgs84, projection_with(nullptr, stand_in_projected_horizon, nullptr),
                           {{"False_Easting", 500000.0}});
  Horizon h(kp_horizon_gcs_raster_generate(pcs.get()));
  ASSERT_NE(h, nullptr);
  EXPECT_DOUBLE_EQ(h->vertices[0], -1.0 / kDegree);
  EXPECT_DOUBLE_EQ(h->vertices[3], 4.0 / kDegree);
  EXPECT_EQ(kp_horizon_pcs_generate(pcs.get()), nullptr);
}

// Every row of the table has a projected horizon and only Cube has raster
// horizons; an argument that is no projected system gets null.
TEST(GenerateHorizon, ProjectedHorizonsOfTheTable)
{
  for (const char *name : {"Transverse_Mercator", "Plate_Carree", "Fuller", "Cube"}) {
    Projcs pcs = make_projcs(kWgs84, projection_named(name), {{"Option", 1.0}});
    Horizon projected(kp_horizon_pcs_generate(pcs.get()));
    Horizon gcs_raster(kp_horizon_gcs_raster_generate(pcs.get()));
    Horizon pcs_raster(kp_horizon_pcs_raster_generate(pcs.get()));
    const bool cube = std::string(name) == "Cube";
    EXPECT_NE(projected, nullptr) << name;
    EXPECT_EQ(gcs_raster != nullptr, cube) << name;
    EXPECT_EQ(pcs_raster != nullptr, cube) << name;
  }
  KP_UNIT unit = kp_unit_new("Meter", 1.0);
  EXPECT_EQ(kp_horizon_pcs_generate(nullptr), nullptr);
  EXPECT_EQ(kp_horizon_pcs_raster_generate(reinterpret_cast<KP_PROJCS>(unit)), nullptr);
  EXPECT_EQ(kp_horizon_gcs_raster_generate(reinterpret_cast<KP_PROJCS>(unit)), nullptr);
  kp_unit_del(unit);
}

// Each projection name reaches its own geographic horizon through a system.
TEST(GenerateHorizon, TableBindsTheGeographicHorizons)
{
  const std::pair<const char *, KP_HORIZON_FUNC> rows[] = {
      {"Plate_Carree", kp_horizon_normal_cylindrical},
      {"Times", kp_horizon_normal_cylindrical},
      {"Mercator", kp_horizon_mercator},
      {"Gauss_Kruger", kp_horizon_transverse_mercator},
      {"Transverse_Mercator", kp_horizon_transverse_mercator},
      {"Transverse_Mercator_Complex", kp_horizon_tm_complex},
      {"Albers", kp_horizon_albers},
      {"Albers_Equal_Area_Conic", kp_horizon_albers},
      {"Albers_Conical_Equal_Area", kp_horizon_albers},
      {"Equidistant_Conic", kp_horizon_equidistant_conic},
      {"Lambert_Conformal_Conic", kp_horizon_lambert_conformal_conic},
      {"Cassini", kp_horizon_cassini},
      {"Stereographic", kp_horizon_stereographic},
      {"Double_Stereographic", kp_horizon_stereographic},
      {"Stereographic_North_Pole", kp_horizon_stereographic_np},
      {"Stereographic_South_Pole", kp_horizon_stereographic_sp},
      {"Azimuthal_Equidistant", kp_horizon_azimuthal_equidistant},
      {"Lambert_Azimuthal_Equal_Area", kp_horizon_lambert_azimuthal_eqarea},
      {"Krovak", kp_horizon_krovak},
      {"New_Zealand_Map_Grid", kp_horizon_new_zealand_map_grid},
      {"Orthographic", kp_horizon_orthographic},
      {"Gnomonic", kp_horizon_gnomonic},
      {"Vertical_Near_Side_Perspective", kp_horizon_vertical_ns_perspective},
      {"Local", kp_horizon_local},
      {"Fuller", kp_horizon_fuller},
      {"Cube", kp_horizon_cube},
  };
  for (const auto &[name, function] : rows) {
    KP_PROJECTION projection = projection_named(name);
    EXPECT_EQ(kp_projection_horizon(projection), function) << name;
    kp_projection_del(projection);
  }
}

// Through the driver: a transverse Mercator system in degrees on the
// spheroid gets the meridian's +-45 degree box.
TEST(GenerateHorizon, TransverseMercatorBoxInDegrees)
{
  Projcs pcs = make_projcs(kWgs84, projection_named("Transverse_Mercator"),
                           {{"Central_Meridian", 9.0}, {"Scale_Factor", 0.9996}});
  Horizon h(kp_generate_horizon(pcs.get()));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->flag, 0);
  EXPECT_EQ(h->code, 3);
  EXPECT_NEAR(h->vertices[0], -36.0, 1e-12);
  EXPECT_NEAR(h->vertices[1], -90.0, 1e-12);
  EXPECT_NEAR(h->vertices[2], 54.0, 1e-12);
  EXPECT_NEAR(h->vertices[3], 90.0, 1e-12);
}

// Height is taken in metres whatever the system's linear unit: a height of
// a in feet gives the view from twice the radius on a sphere.
TEST(GenerateHorizon, PerspectiveHeightInMetres)
{
  Projcs pcs = make_projcs(
      {6378137.0, 0.0}, projection_named("Vertical_Near_Side_Perspective"),
      {{"Longitude_Of_Center", 10.0}, {"Latitude_Of_Center", 0.0}, {"HEIGHT", 6378137.0 / kFoot}},
      kFoot);
  Horizon h(kp_generate_horizon(pcs.get()));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->vertex_count, 3601);
  EXPECT_NEAR(h->vertices[1], 60.0 - 1e-5 / kDegree, 1e-9); // due north of the centre
}

} // namespace

} // namespace generate_horizon_test
