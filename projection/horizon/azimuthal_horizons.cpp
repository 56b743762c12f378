// Horizons of the azimuthal and perspective projections: caps around the
// projection's centre, or the exclusion of a small cap around its antipode.
#include "horizon/horizon_record.h"
#include "kp_geodetic.h"
#include "kp_horizons.h"

namespace
{

using namespace kp;

constexpr double kDegrees179 = 3.12413936106985;
constexpr double kDegrees179_75 = 3.1372293304598076;
constexpr double kDegrees15 = 0.2617993877991494;
constexpr double kDegrees20 = 0.3490658503988659;
constexpr double kDegrees75 = 1.3089969389957472;
constexpr double kVisibleHemisphere = 1.5707763267948966; // pi/2 - 2e-5
constexpr double kCoarseStep = 0.25;
constexpr double kFineStep = 0.1;
constexpr int kViewpointPasses = 50;
constexpr double kViewpointTolerance = 1e-15;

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

// The radius of a stereographic cap for the scale factor at its centre.
double stereographic_radius(double k)
{
  return kHorizonPi - k * kHorizonPi / 4.0;
}

// The scale factor at the pole of a polar stereographic projection whose
// standard parallel is phic.
double polar_scale(const double *spheroid, double phic, bool north)
{
  const double e2 = spheroid[1];
  if (horizon_on_sphere(spheroid))
    return (std::cos(std::fabs((north ? kHorizonHalfPi : -kHorizonHalfPi) - phic)) + 1.0) / 2.0;
  const double e = std::sqrt(e2);
  const double c = std::sqrt(std::pow(1.0 + e, 1.0 + e) * std::pow(1.0 - e, 1.0 - e));
  const double s = std::sin(phic);
  const double ratio = north ? (1.0 - e * s) / (1.0 + e * s) : (1.0 + e * s) / (1.0 - e * s);
  const double t = std::pow(ratio, e);
  return std::sqrt(t / (1.0 - e2 * s * s)) * (north ? 1.0 + s : 1.0 - s) / 2.0 * c;
}

KP_HORIZON *polar_stereographic(const double *spheroid, const double *parameters, bool north)
{
  double r = stereographic_radius(polar_scale(spheroid, parameters[3], north));
  if (r > kDegrees179)
    r = kDegrees179;
  return spheroid_cap(spheroid, parameters[kCentralMeridian],
                      north ? kHorizonHalfPi : -kHorizonHalfPi, r);
}

// The ratio of the viewpoint's distance from the earth's centre to a, for
// a viewpoint at `height` above latitude phic; NaN when it does not settle.
double viewpoint_distance(const double *spheroid, double height, double phic)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  if (horizon_on_sphere(spheroid))
    return height / a + 1.0;
  const double n = a / kp_w(e2, phic);
  // The geocentric latitude of the viewpoint.
  double phig = phic;
  bool settled = false;
  for (int pass = 0; pass < kViewpointPasses && !settled; ++pass) {
    const double previous = phig;
    phig = phic - std::asin(n * e2 * std::sin(phic) * std::cos(previous) / (n + height));
    settled = std::fabs(phig - previous) <= kViewpointTolerance;
  }
  if (!settled)
    return std::nan("");
  // Above a pole the viewpoint is b + height from the centre, and b = n (1 - e2).
  if (std::fabs(std::cos(phig)) <= kSphereE2)
    return (n * (1.0 - e2) + height) / a;
  return (n + height) * (std::cos(phic) / std::cos(phig)) / a;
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
  const double radius = (1.0 - std::cos(phi0) * (1.0 - std::sqrt(1.0 - spheroid[1]))) * kHorizonPi -
                        kCoarseStep * kHorizonDegree;
  return sphere_cap(spheroid, parameters[kCentralMeridian], phi0, radius, kCoarseStep);
}

extern "C" KP_HORIZON *kp_horizon_stereographic(const double *spheroid, double *parameters)
{
  double r = stereographic_radius(parameters[5]);
  if (r > kDegrees179)
    r = kDegrees179;
  if (r < kHorizonDegree)
    r = kHorizonDegree;
  return sphere_cap(spheroid, parameters[kCentralMeridian], parameters[kLatitudeOfOrigin], r,
                    kCoarseStep);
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
  const double height = parameters[15];
  const double phic = parameters[kCentreLatitude];
  if (!all_finite({height, phic, spheroid[0], spheroid[1]}) || height < 0.0 || height <= kSphereE2)
    return nullptr;
  const double p = viewpoint_distance(spheroid, height, phic);
  if (!std::isfinite(p))
    return nullptr;
  // The angle of the horizon seen from the viewpoint, less an inset that
  // grows with the height up to 2e-5.
  const double radius = std::acos(1.0 / p) - (1.0 - 1.0 / p) * 100.0 * kHorizonInset;
  return sphere_cap(spheroid, parameters[kCentreLongitude], phic, radius, kFineStep);
}
