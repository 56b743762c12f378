#include <gtest/gtest.h>

#include "kp_projections.h"
#include "shape/gks_horizon_boxes.h"

namespace horizon_boxes_test
{

namespace
{

int horizons_built = 0;

constexpr double kDegree = 0.0174532925199433;

// One box (in radians) 0.2 wide around the central meridian, copied one
// turn east; counts its calls.
KP_HORIZON *counted_box(const double *, double *parameters)
{
  ++horizons_built;
  auto *horizon = static_cast<KP_HORIZON *>(kp_allocate(sizeof(KP_HORIZON)));
  auto *vertices = static_cast<double *>(kp_allocate(4 * sizeof(double)));
  const double meridian = parameters[2];
  const double box[4] = {meridian - 0.1, -1, meridian + 0.1, 1};
  std::copy(box, box + 4, vertices);
  *horizon = KP_HORIZON{1, 0, 1, 2, 2, vertices};
  return horizon;
}

KP_PROJCS counted_system(double meridian, const char *name = "PCS")
{
  KP_GEOGCS gcs = kp_geogcs_new("GCS", kp_datum_new("D", kp_spheroid_new("S", 6371000.0, 0.0)),
                                kp_primem_new("PM", 0), kp_unit_new("Degree", kDegree));
  KP_PROJECTION projection = kp_projection_new_withconstfunc(
      "Counted", kp_gauss_kruger_fwd, kp_gauss_kruger_inv, counted_box, kp_gauss_kruger_const);
  KP_PARAMETER slots[16] = {};
  slots[2] = kp_parameter_new("Central_Meridian", meridian);
  return kp_projcs_new(name, gcs, projection, slots, kp_unit_new("Meter", 1.0));
}

// The boxes of a system asked for lately come without building its horizon
// again, and are those of the system asked for: another meridian, a system
// freed and made anew, or one pushed out by newer ones gets its own.
TEST(HorizonBoxes, KeptPerSystemWithTheSameBoxes)
{
  struct Ask {
    double meridian;
    const char *name;
    bool built;
  };
  // Four systems are kept, the least recently asked for leaves first.
  const Ask asks[] = {{0, "PCS", true},  {0, "PCS", false},  {0, "Renamed", false},
                      {30, "PCS", true}, {0, "PCS", false},  {60, "PCS", true},
                      {90, "PCS", true}, {120, "PCS", true}, {0, "PCS", false},
                      {30, "PCS", true}, {60, "PCS", true},  {120, "PCS", false}};
  for (const Ask &ask : asks) {
    SCOPED_TRACE(std::to_string(ask.meridian) + " " + ask.name);
    KP_PROJCS pcs = counted_system(ask.meridian, ask.name);
    const int before = horizons_built;
    const std::vector<GksHorizonBox> boxes = GksHorizonBoxes(pcs);
    kp_projcs_del(pcs);
    EXPECT_EQ(horizons_built - before, ask.built ? 1 : 0);
    ASSERT_EQ(boxes.size(), 1u);
    // In degrees, the system's angular unit.
    EXPECT_NEAR(boxes[0].box.minx, ask.meridian - 0.1 / kDegree, 1e-9);
    EXPECT_NEAR(boxes[0].box.maxx, ask.meridian + 0.1 / kDegree, 1e-9);
    EXPECT_NEAR(boxes[0].box.miny, -1 / kDegree, 1e-9);
    EXPECT_EQ(boxes[0].code, 2);
  }
}

// A horizon made of a ring has no boxes, also when asked for again.
TEST(HorizonBoxes, ARingHorizonHasNone)
{
  KP_GEOGCS gcs = kp_geogcs_new("GCS", kp_datum_new("D", kp_spheroid_new("S", 6371000.0, 0.0)),
                                kp_primem_new("PM", 0), kp_unit_new("Degree", kDegree));
  KP_PROJECTION ringed = kp_projection_new_withconstfunc(
      "Ringed", kp_gauss_kruger_fwd, kp_gauss_kruger_inv,
      [](const double *, double *) {
        auto *horizon = static_cast<KP_HORIZON *>(kp_allocate(sizeof(KP_HORIZON)));
        auto *vertices = static_cast<double *>(kp_allocate(8 * sizeof(double)));
        const double square[8] = {-1, -1, 1, -1, 1, 1, -1, -1};
        std::copy(square, square + 8, vertices);
        *horizon = KP_HORIZON{1, 1, 1, 0, 4, vertices};
        return horizon;
      },
      kp_gauss_kruger_const);
  KP_PARAMETER slots[16] = {};
  KP_PROJCS pcs = kp_projcs_new("PCS", gcs, ringed, slots, kp_unit_new("Meter", 1.0));
  EXPECT_TRUE(GksHorizonBoxes(pcs).empty());
  EXPECT_TRUE(GksHorizonBoxes(pcs).empty());
  kp_projcs_del(pcs);
}

} // namespace

} // namespace horizon_boxes_test
