// Every horizon frees what it built when an allocation fails (the
// sanitizer build reports any block left behind).
#include "core/allocation_faults.h"
#include "horizon/tests/horizon_support.h"
#include "projections/tests/projected_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace allocation_failure_test
{

using namespace horizon_tests;

namespace
{

struct Maker {
  std::string label;
  std::function<KP_HORIZON *()> make;
};

KP_HORIZON *direct(KP_HORIZON_FUNC function, double e2, std::vector<std::pair<int, double>> slots)
{
  return call(function, kWgs84A, e2, slots).release();
}

// More than any horizon makes, the temporary system of the oblique
// Mercator clean-up included.
constexpr int32_t kMostAllocations = 40;

TEST(HorizonAllocation, FailuresLeaveNothingBehind)
{
  const test_systems::Projcs gnomonic =
      test_systems::make_projcs(test_systems::kWgs84, test_systems::projection_named("Gnomonic"),
                                {{"Latitude_Of_Center", 45.0}});
  const std::vector<Maker> makers = {
      {"band box", [] { return direct(kp_horizon_normal_cylindrical, kWgs84E2, {}); }},
      {"cassini strip", [] { return direct(kp_horizon_cassini, 0.0, {}); }},
      {"transverse mercator ring", [] { return direct(kp_horizon_transverse_mercator, 0.0, {}); }},
      {"clear ring", [] { return kp_circle_horizon(1.0, 0.0, 0.2, 0.3, 0.5, 1.0); }},
      {"touching ring", [] { return kp_circle_horizon(1.0, 0.0, 0.2, 0.5, 0.5, 1.0); }},
      {"ring holding a pole", [] { return kp_circle_horizon(1.0, 0.0, 0.2, 1.0, 0.8, 1.0); }},
      {"polar box", [] { return kp_circle_horizon(1.0, 0.0, 0.2, M_PI / 2, 0.8, 1.0); }},
      {"perspective",
       [] {
         return direct(kp_horizon_vertical_ns_perspective, kWgs84E2, {{11, 0.7}, {15, 1e6}});
       }},
      {"two-point general ring",
       [] {
         return direct(kp_horizon_twopoint_equidistant, 0.0,
                       {{8, -1.7}, {3, 0.7}, {9, -1.0}, {4, 0.9}});
       }},
      {"two-point densified ring",
       [] {
         return direct(kp_horizon_twopoint_equidistant, 0.0, {{3, 0.09}, {9, 3.05}, {4, 0.17}});
       }},
      {"two-point ring over the pole",
       [] {
         return direct(kp_horizon_twopoint_equidistant, 0.0, {{3, 0.17}, {9, M_PI}, {4, 0.35}});
       }},
      {"two-point polar ring",
       [] {
         return direct(kp_horizon_twopoint_equidistant, 0.0, {{3, M_PI / 2}, {9, 0.5}, {4, 0.7}});
       }},
      {"hotine box",
       [] {
         return direct(kp_horizon_hotine_azimuth, 0.0, {{7, M_PI / 2}});
       }},
      {"hotine ring",
       [] {
         return direct(kp_horizon_hotine_azimuth, kWgs84E2, {{7, 0.5}, {11, 0.8}});
       }},
      {"hotine two-point ring",
       [] {
         return direct(kp_horizon_hotine_two_point, kWgs84E2,
                       {{8, 0.1}, {3, 0.5}, {9, 0.6}, {4, 0.7}, {11, 0.6}});
       }},
      {"projected cap outline",
       [] {
         return direct(kp_horizon_pcs_orthographic, 0.0, {{11, 0.8}});
       }},
      {"projected world outline", [] { return direct(kp_horizon_pcs_aitoff, 0.0, {}); }},
      {"projected cone",
       [] {
         return direct(kp_horizon_pcs_albers, kWgs84E2, {{3, 0.5}, {4, 1.0}});
       }},
      {"projected transverse mercator ring",
       [] { return direct(kp_horizon_pcs_transverse_mercator, 0.0, {}); }},
      {"projected oblique outline",
       [] {
         return direct(kp_horizon_pcs_hotine_azimuth_center, kWgs84E2, {{7, 0.5}, {11, 0.8}});
       }},
      {"projected two-point outline",
       [] {
         return direct(kp_horizon_pcs_twopoint_equidistant, 0.0, {{3, 0.17}, {9, M_PI}, {4, 0.35}});
       }},
      {"fuller net", [] { return direct(kp_horizon_fuller, 0.0, {}); }},
      {"fuller face",
       [] {
         return direct(kp_horizon_fuller, 0.0, {{15, 3}});
       }},
      {"fuller quadrilateral",
       [] {
         return direct(kp_horizon_fuller, 0.0, {{15, 117}});
       }},
      {"fuller polar face",
       [] {
         return direct(kp_horizon_fuller, 0.0, {{15, 10}});
       }},
      {"cube ring", [] { return direct(kp_horizon_cube, 0.0, {}); }},
      {"cube two rings",
       [] {
         return direct(kp_horizon_cube, 0.0, {{15, 7}});
       }},
      {"cube cross", [] { return direct(kp_horizon_pcs_cube, 0.0, {}); }},
      {"cube raster",
       [] {
         return direct(kp_horizon_gcs_raster_cube, 0.0, {{15, 1}});
       }},
      {"cube projected raster",
       [] {
         return direct(kp_horizon_pcs_raster_cube, 0.0, {{15, 1}});
       }},
      {"projected fuller net", [] { return direct(kp_horizon_pcs_fuller, 0.0, {}); }},
      {"driver", [&gnomonic] { return kp_generate_horizon(gnomonic.get()); }},
  };
  for (const Maker &maker : makers) {
    SCOPED_TRACE(maker.label);
    int32_t failures = 0;
    for (int32_t allowed = 0; allowed < kMostAllocations; ++allowed) {
      kp::fail_allocations_after(allowed);
      KP_HORIZON *horizon = maker.make();
      kp::fail_allocations_after(-1);
      if (horizon != nullptr) {
        kp_horizon_del(horizon);
        break;
      }
      ++failures;
    }
    EXPECT_GT(failures, 0);
    EXPECT_LT(failures, kMostAllocations);
  }
}

} // namespace

} // namespace allocation_failure_test
