// Projected horizons of the azimuthal and perspective projections: the
// images of the boundary of their caps, and the polar stereographic circle
// drawn directly in the plane.
#include "horizon/azimuthal_radii.h"
#include "horizon/projected/outline_builders.h"
#include "kp_geodetic.h"
#include "kp_horizons.h"
#include "kp_projections.h"

namespace
{

using namespace kp;

// pi/2 - 2e-7: the parallel around the pole opposite a polar origin.
constexpr double kFarPoleParallel = 1.5707961267948964;
constexpr int32_t kCirclePoints = 1440;
constexpr double kCoarse = 0.25;
constexpr double kFine = 0.1;

enum Slot {
  kCentralMeridian = 2,
  kStandardParallel = 3,
  kScaleFactor = 5,
  kLatitudeOfOrigin = 6,
  kCentreLongitude = 10,
  kCentreLatitude = 11,
  kXScale = 12,
  kYScale = 13,
  kHeight = 15
};

// The cap outline on the sphere of radius a (e2 0) or on the spheroid,
// converted by `forward`.
KP_HORIZON *cap_outline(KP_PROJECTION_FUNC forward, const double *spheroid,
                        const double *parameters, double e2, double longitude, double latitude,
                        double radius, double step)
{
  PointList ring(static_cast<int32_t>(360.0 / step) + 8);
  if (!kp_horizon_pcs_circle_outline(spheroid[0], e2, longitude, latitude, radius, step, ring))
    return nullptr;
  return converted_ring(forward, spheroid, parameters, ring);
}

// For an origin at a pole, the parallel just short of the opposite pole;
// else the cap outline of `radius`.
KP_HORIZON *polar_or_cap(KP_PROJECTION_FUNC forward, const double *spheroid,
                         const double *parameters, double radius)
{
  const double phi0 = parameters[kLatitudeOfOrigin];
  if (!(kHorizonHalfPi - std::fabs(phi0) < kHorizonInset))
    return cap_outline(forward, spheroid, parameters, 0.0, parameters[kCentralMeridian], phi0,
                       radius, kCoarse);
  PointList ring(kCirclePoints + 1);
  const bool north = phi0 > 0.0;
  for (int32_t i = 0; i < kCirclePoints; ++i)
    ring.push(north ? kHorizonPi - i * kOutlineStep : -kHorizonPi + i * kOutlineStep,
              north ? -kFarPoleParallel : kFarPoleParallel);
  if (!ring.ok())
    return nullptr;
  ring.push(ring.x(0), ring.y(0));
  return converted_ring(forward, spheroid, parameters, ring);
}

KP_HORIZON *polar_stereographic(const double *spheroid, const double *parameters, bool north)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  const double phic = parameters[kStandardParallel];
  if (!all_finite({a, e2, phic}))
    return nullptr;
  const double k0 = polar_stereographic_scale(spheroid, phic, north);
  const double r = polar_stereographic_radius(spheroid, phic, north);
  double rho;
  if (horizon_on_sphere(spheroid)) {
    rho = 2.0 * a * k0 * std::tan(r / 2.0);
  } else {
    const double e = std::sqrt(e2);
    const double c = std::sqrt(std::pow(1.0 + e, 1.0 + e) * std::pow(1.0 - e, 1.0 - e));
    rho =
        2.0 * a * k0 * std::tan((kHorizonHalfPi - kp_phi_to_chi(e2, kHorizonHalfPi - r)) / 2.0) / c;
  }
  PointList ring(kCirclePoints + 1);
  for (int32_t i = 0; i < kCirclePoints; ++i) {
    const double theta = i * kOutlineStep;
    ring.push(rho * std::cos(theta), -rho * std::sin(theta));
  }
  if (!ring.ok())
    return nullptr;
  ring.push(ring.x(0), ring.y(0));
  return ring.ring_record(1, 0);
}

} // namespace

extern "C" KP_HORIZON *kp_horizon_pcs_azimuthal_equidistant(const double *spheroid,
                                                            double *parameters)
{
  return polar_or_cap(kp_azimuthal_equidistant_fwd, spheroid, parameters,
                      azimuthal_equidistant_radius(spheroid, parameters[kLatitudeOfOrigin]));
}

extern "C" KP_HORIZON *kp_horizon_pcs_lambert_azimuthal_eqarea(const double *spheroid,
                                                               double *parameters)
{
  return polar_or_cap(kp_lambert_azimuthal_eqarea_fwd, spheroid, parameters, kDegrees179_75);
}

extern "C" KP_HORIZON *kp_horizon_pcs_stereographic(const double *spheroid, double *parameters)
{
  return cap_outline(kp_stereographic_fwd, spheroid, parameters, 0.0, parameters[kCentralMeridian],
                     parameters[kLatitudeOfOrigin],
                     stereographic_cap_radius(parameters[kScaleFactor]), kCoarse);
}

extern "C" KP_HORIZON *kp_horizon_pcs_double_stereographic(const double *spheroid,
                                                           double *parameters)
{
  PointList ring(kCirclePoints + 8);
  if (!kp_horizon_pcs_circle_outline(
          spheroid[0], 0.0, parameters[kCentralMeridian], parameters[kLatitudeOfOrigin],
          stereographic_cap_radius(parameters[kScaleFactor]), kCoarse, ring))
    return nullptr;
  for (int32_t i = 0; i < ring.size(); ++i)
    ring.x(i) = kp_delta(ring.x(i));
  return converted_ring(kp_double_stereographic_fwd, spheroid, parameters, ring);
}

extern "C" KP_HORIZON *kp_horizon_pcs_stereographic_np(const double *spheroid, double *parameters)
{
  return polar_stereographic(spheroid, parameters, true);
}

extern "C" KP_HORIZON *kp_horizon_pcs_stereographic_sp(const double *spheroid, double *parameters)
{
  return polar_stereographic(spheroid, parameters, false);
}

extern "C" KP_HORIZON *kp_horizon_pcs_krovak(const double *spheroid, double *parameters)
{
  const double phic = parameters[kCentreLatitude];
  PointList ring(kCirclePoints + 8);
  if (!kp_horizon_pcs_circle_outline(spheroid[0], spheroid[1], parameters[kCentreLongitude], phic,
                                     std::cos(phic) * kDegrees15, kCoarse, ring))
    return nullptr;
  // The ring runs the other way round for a positive product of the axis
  // scales.
  if (parameters[kXScale] * parameters[kYScale] > 0.0) {
    const int32_t n = ring.size();
    for (int32_t i = 0; i < n / 2; ++i) {
      std::swap(ring.x(i), ring.x(n - 1 - i));
      std::swap(ring.y(i), ring.y(n - 1 - i));
    }
  }
  return converted_ring(kp_krovak_fwd, spheroid, parameters, ring);
}

extern "C" KP_HORIZON *kp_horizon_pcs_new_zealand_map_grid(const double *spheroid,
                                                           double *parameters)
{
  return cap_outline(kp_new_zealand_map_grid_fwd, spheroid, parameters, spheroid[1],
                     parameters[kCentralMeridian], parameters[kLatitudeOfOrigin], kDegrees20,
                     kCoarse);
}

extern "C" KP_HORIZON *kp_horizon_pcs_orthographic(const double *spheroid, double *parameters)
{
  return cap_outline(kp_orthographic_fwd, spheroid, parameters, 0.0, parameters[kCentreLongitude],
                     parameters[kCentreLatitude], kVisibleHemisphere, kFine);
}

extern "C" KP_HORIZON *kp_horizon_pcs_local(const double *spheroid, double *parameters)
{
  return cap_outline(kp_local_fwd, spheroid, parameters, 0.0, parameters[kCentreLongitude],
                     parameters[kCentreLatitude], kVisibleHemisphere, kFine);
}

extern "C" KP_HORIZON *kp_horizon_pcs_gnomonic(const double *spheroid, double *parameters)
{
  return cap_outline(kp_gnomonic_fwd, spheroid, parameters, 0.0, parameters[kCentreLongitude],
                     parameters[kCentreLatitude], kDegrees75, kCoarse);
}

extern "C" KP_HORIZON *kp_horizon_pcs_vertical_ns_perspective(const double *spheroid,
                                                              double *parameters)
{
  const double radius =
      perspective_radius(spheroid, parameters[kHeight], parameters[kCentreLatitude]);
  if (!std::isfinite(radius))
    return nullptr;
  return cap_outline(kp_vertical_ns_perspective_fwd, spheroid, parameters, 0.0,
                     parameters[kCentreLongitude], parameters[kCentreLatitude], radius, kFine);
}
