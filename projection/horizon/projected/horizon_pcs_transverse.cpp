// Projected horizons of the transverse projections: the band of the
// meridians 45 (or 80) degrees either side of the central meridian on a
// spheroid; on a sphere the Cassini box and the image of the spherical
// transverse Mercator horizon.
#include "horizon/projected/outline_builders.h"
#include "kp_horizons.h"
#include "kp_projections.h"

namespace
{

using namespace kp;

constexpr double kDegrees45 = 0.7853981633974483;
constexpr double kDegrees80 = 1.3962634015954636;
constexpr double kLatitude89 = 1.5533430342749532;
constexpr int32_t kHalfSteps = 1800;   // 0.1-degree steps from pole to pole
constexpr int32_t kSideSteps = 1780;   // and over 178 degrees
constexpr int32_t kAcrossSteps = 1600; // and over 160 degrees

// From the north pole down the meridian 45 degrees east, from the south
// pole up the one 45 degrees west.
KP_HORIZON *meridian_band(KP_PROJECTION_FUNC forward, const double *spheroid, double *parameters)
{
  parameters[2] = 0.0;
  PointList ring(2 * kHalfSteps + 1);
  ring.push(0.0, kHorizonHalfPi);
  for (int32_t i = 1; i < kHalfSteps; ++i)
    ring.push(kDegrees45, kHorizonHalfPi - i * kFineOutlineStep);
  ring.push(0.0, -kHorizonHalfPi);
  for (int32_t i = 1; i < kHalfSteps; ++i)
    ring.push(-kDegrees45, -kHorizonHalfPi + i * kFineOutlineStep);
  ring.push(0.0, kHorizonHalfPi);
  return converted_ring(forward, spheroid, parameters, ring);
}

// The spherical transverse Mercator horizon run backwards, as the
// inclusion of everything but the two singular points and the far side's
// equator.
KP_HORIZON *spherical_transverse_mercator(const double *spheroid, double *parameters)
{
  OwnedHorizon horizon(kp_horizon_transverse_mercator(spheroid, parameters));
  if (horizon == nullptr)
    return nullptr;
  const int32_t n = horizon->vertex_count;
  PointList ring(n);
  for (int32_t i = n - 1; i >= 0; --i)
    ring.push(horizon->vertices[2 * i], horizon->vertices[2 * i + 1]);
  return converted_ring(kp_gauss_kruger_fwd, spheroid, parameters, ring);
}

} // namespace

extern "C" KP_HORIZON *kp_horizon_pcs_cassini(const double *spheroid, double *parameters)
{
  if (!horizon_on_sphere(spheroid))
    return meridian_band(kp_cassini_fwd, spheroid, parameters);
  const double scale = spheroid[0] * parameters[5];
  const double phi0 = parameters[6];
  if (!all_finite({scale, phi0}))
    return nullptr;
  return box_horizon(-kHorizonHalfPi * scale, (-kHorizonPi - phi0) * scale, kHorizonHalfPi * scale,
                     (kHorizonPi - phi0) * scale, 0);
}

extern "C" KP_HORIZON *kp_horizon_pcs_transverse_mercator(const double *spheroid,
                                                          double *parameters)
{
  if (!horizon_on_sphere(spheroid))
    return meridian_band(kp_gauss_kruger_fwd, spheroid, parameters);
  return spherical_transverse_mercator(spheroid, parameters);
}

extern "C" KP_HORIZON *kp_horizon_pcs_tm_complex(const double *spheroid, double *parameters)
{
  if (horizon_on_sphere(spheroid))
    return spherical_transverse_mercator(spheroid, parameters);
  parameters[2] = 0.0;
  // Down the meridian 80 degrees east, west along 89 degrees south, up the
  // meridian 80 degrees west and east along 89 degrees north.
  PointList ring(2 * (kSideSteps + kAcrossSteps) + 1);
  ring.push(kDegrees80, kLatitude89);
  for (int32_t i = 1; i < kSideSteps; ++i)
    ring.push(kDegrees80, kLatitude89 - i * kFineOutlineStep);
  ring.push(kDegrees80, -kLatitude89);
  for (int32_t i = 1; i < kAcrossSteps; ++i)
    ring.push(kDegrees80 - i * kFineOutlineStep, -kLatitude89);
  ring.push(-kDegrees80, -kLatitude89);
  for (int32_t i = 1; i < kSideSteps; ++i)
    ring.push(-kDegrees80, -kLatitude89 + i * kFineOutlineStep);
  ring.push(-kDegrees80, kLatitude89);
  for (int32_t i = 1; i < kAcrossSteps; ++i)
    ring.push(-kDegrees80 + i * kFineOutlineStep, kLatitude89);
  ring.push(kDegrees80, kLatitude89);
  return converted_ring(kp_tm_complex_fwd, spheroid, parameters, ring);
}
