// The geographic horizon of a projected system in the system's units.
#include "kpproj.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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
  Projcs pcs = make_projcs(kWgs84, kp_factory_projection(43006),
                           {{"Central_Meridian", 0.0}, {"Scale_Factor", 0.9996}});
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
