// Cap radii of the azimuthal and perspective horizons.
#include "horizon/azimuthal_radii.h"

#include "horizon/horizon_record.h"
#include "kp_geodetic.h"

namespace kp
{
namespace
{

constexpr double kDegrees179 = 3.12413936106985;
constexpr double kCoarseStep = 0.25 * kHorizonDegree;
constexpr int kViewpointPasses = 50;
constexpr double kViewpointTolerance = 1e-15;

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

double stereographic_cap_radius(double k)
{
  const double r = kHorizonPi - k * kHorizonPi / 4.0;
  if (r > kDegrees179)
    return kDegrees179;
  if (r < kHorizonDegree)
    return kHorizonDegree;
  return r;
}

double polar_stereographic_scale(const double *spheroid, double phic, bool north)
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

double polar_stereographic_radius(const double *spheroid, double phic, bool north)
{
  const double r = kHorizonPi - polar_stereographic_scale(spheroid, phic, north) * kHorizonPi / 4.0;
  return r > kDegrees179 ? kDegrees179 : r;
}

double azimuthal_equidistant_radius(const double *spheroid, double phi0)
{
  return (1.0 - std::cos(phi0) * (1.0 - std::sqrt(1.0 - spheroid[1]))) * kHorizonPi - kCoarseStep;
}

double perspective_radius(const double *spheroid, double height, double phic)
{
  if (!all_finite({height, phic, spheroid[0], spheroid[1]}) || height < 0.0 || height <= kSphereE2)
    return std::nan("");
  const double p = viewpoint_distance(spheroid, height, phic);
  if (!std::isfinite(p))
    return std::nan("");
  // The angle of the horizon seen from the viewpoint, less an inset that
  // grows with the height up to 2e-5.
  return std::acos(1.0 / p) - (1.0 - 1.0 / p) * 100.0 * kHorizonInset;
}

} // namespace kp
