// Horizons of the azimuthal and perspective projections: caps around the
// projection's centre, or the exclusion of a small cap around its antipode.
#include "horizon/azimuthal_radii.h"
#include "horizon/horizon_record.h"
#include "kp_geodetic.h"
#include "kp_horizons.h"

namespace
{

using namespace kp;

constexpr double kCoarseStep = 0.25;
constexpr double kFineStep = 0.1;

enum Slot {
  kCentralMeridian = 2,
  kLatitudeOfOrigin = 6,
  kCentreLongitude = 10,
  kCentreLatitude = 11
};

// The cap on the sphere of radius a.
KP_HORIZON *sphere_cap(const double *spheroid, double longitude, double latitude, double radius,
                       double step)
{
  return kp_circle_horizon(spheroid[0], 0.0, longitude, latitude, radius, step);
}

KP_HORIZON *spheroid_cap(const double *spheroid, double longitude, double latitude, double radius)
{
  return kp_circle_horizon(spheroid[0], spheroid[1], longitude, latitude, radius, kCoarseStep);
}

// Everything but a cap of the inset around the pole opposite a polar
// origin; null when the origin is not at a pole.
KP_HORIZON *all_but_opposite_pole(double phi0)
{
  if (!(kHorizonHalfPi - std::fabs(phi0) < kHorizonInset))
    return nullptr;
  if (phi0 <= 0.0)
    return box_horizon(-kWholeTurn, -kHorizonHalfPi, kWholeTurn, kHorizonHalfPi - kHorizonInset, 0);
  return box_horizon(-kWholeTurn, -(kHorizonHalfPi - kHorizonInset), kWholeTurn, kHorizonHalfPi, 0);
}

KP_HORIZON *polar_stereographic(const double *spheroid, const double *parameters, bool north)
{
  return spheroid_cap(spheroid, parameters[kCentralMeridian],
                      north ? kHorizonHalfPi : -kHorizonHalfPi,
                      polar_stereographic_radius(spheroid, parameters[3], north));
}

} // namespace

extern "C" KP_HORIZON *kp_horizon_lambert_azimuthal_eqarea(const double *spheroid,
                                                           double *parameters)
{
  const double phi0 = parameters[kLatitudeOfOrigin];
  if (KP_HORIZON *polar = all_but_opposite_pole(phi0))
    return polar;
  return sphere_cap(spheroid, parameters[kCentralMeridian], phi0, kDegrees179_75, kCoarseStep);
}

extern "C" KP_HORIZON *kp_horizon_azimuthal_equidistant(const double *spheroid, double *parameters)
{
  const double phi0 = parameters[kLatitudeOfOrigin];
  if (KP_HORIZON *polar = all_but_opposite_pole(phi0))
    return polar;
  return sphere_cap(spheroid, parameters[kCentralMeridian], phi0,
                    azimuthal_equidistant_radius(spheroid, phi0), kCoarseStep);
}

extern "C" KP_HORIZON *kp_horizon_stereographic(const double *spheroid, double *parameters)
{
  return sphere_cap(spheroid, parameters[kCentralMeridian], parameters[kLatitudeOfOrigin],
                    stereographic_cap_radius(parameters[5]), kCoarseStep);
}

extern "C" KP_HORIZON *kp_horizon_stereographic_np(const double *spheroid, double *parameters)
{
  return polar_stereographic(spheroid, parameters, true);
}

extern "C" KP_HORIZON *kp_horizon_stereographic_sp(const double *spheroid, double *parameters)
{
  return polar_stereographic(spheroid, parameters, false);
}

extern "C" KP_HORIZON *kp_horizon_krovak(const double *spheroid, double *parameters)
{
  const double phic = parameters[kCentreLatitude];
  return spheroid_cap(spheroid, parameters[kCentreLongitude], phic, std::cos(phic) * kDegrees15);
}

extern "C" KP_HORIZON *kp_horizon_new_zealand_map_grid(const double *spheroid, double *parameters)
{
  return spheroid_cap(spheroid, parameters[kCentralMeridian], parameters[kLatitudeOfOrigin],
                      kDegrees20);
}

extern "C" KP_HORIZON *kp_horizon_orthographic(const double *spheroid, double *parameters)
{
  return sphere_cap(spheroid, parameters[kCentreLongitude], parameters[kCentreLatitude],
                    kVisibleHemisphere, kFineStep);
}

extern "C" KP_HORIZON *kp_horizon_local(const double *spheroid, double *parameters)
{
  return kp_horizon_orthographic(spheroid, parameters);
}

extern "C" KP_HORIZON *kp_horizon_gnomonic(const double *spheroid, double *parameters)
{
  return sphere_cap(spheroid, parameters[kCentreLongitude], parameters[kCentreLatitude], kDegrees75,
                    kCoarseStep);
}

extern "C" KP_HORIZON *kp_horizon_vertical_ns_perspective(const double *spheroid,
                                                          double *parameters)
{
  const double radius = perspective_radius(spheroid, parameters[15], parameters[kCentreLatitude]);
  if (!std::isfinite(radius))
    return nullptr;
  return sphere_cap(spheroid, parameters[kCentreLongitude], parameters[kCentreLatitude], radius,
                    kFineStep);
}
