// The longitude the map of a projected system is centred on: a parameter
// for most projections, the midpoint of the two points of the two-point
// equidistant projection, where the central line of a two-point oblique
// Mercator reaches its centre latitude, and a fixed meridian for Fuller.
#include "horizon/pcsinfo_rules.h"
#include "kp_geodetic.h"

#include <cmath>

namespace
{

using namespace kp;

constexpr double kFullerMeridian = -107.4292021502455 * kHorizonDegree;
constexpr double kNearPole = 1.5707961267948967; // pi/2 - 2e-7

bool two_point_midpoint(const double *spheroid, const double *v, double &longitude)
{
  const double a = spheroid[0];
  double distance = 0.0;
  double azimuth = 0.0;
  kp_geodesic_distance(a, 0.0, v[8], v[3], v[9], v[4], &distance, &azimuth, nullptr);
  if (!std::isfinite(distance) || about(distance / a, kHorizonPi))
    return false;
  double latitude = 0.0;
  kp_geodesic_coordinate(a, 0.0, v[8], v[3], distance / 2.0, azimuth, &longitude, &latitude);
  return std::isfinite(longitude);
}

double isometric(double e2, double phi)
{
  return std::log(std::tan(kHorizonPi / 4.0 + kp_phi_to_chi(e2, phi) / 2.0));
}

// Where the central line through both points reaches the centre latitude;
// false for one point given twice, both points on one pole, or a line that
// never reaches that latitude.
bool hotine_two_point(const double *spheroid, const double *v, double &longitude)
{
  const double e2 = spheroid[1];
  const double lambda1 = v[8];
  const double phi1 = v[3];
  double lambda2 = v[9];
  const double phi2 = v[4];
  double phic = v[11];
  if (about(lambda1, lambda2) && about(phi1, phi2))
    return false;
  if (polar(phi1) && polar(phi2) && about(phi1, phi2))
    return false;
  if (polar(phi1)) {
    longitude = lambda2;
    return true;
  }
  if (polar(phi2)) {
    longitude = lambda1;
    return true;
  }
  if (polar(phic))
    phic = std::copysign(kNearPole, phic);
  const double c = std::cos(phic);
  const double s = std::sin(phic);
  const double b = std::sqrt(1.0 + e2 * c * c * c * c / (1.0 - e2));
  const double a_ = spheroid[0] * b * std::sqrt(1.0 - e2) / (1.0 - e2 * s * s);
  const double d = std::max(1.0, a_ / (spheroid[0] * c / kp_w(e2, phic)));
  const double lc = isometric(e2, phic);
  const double l1 = isometric(e2, phi1);
  const double l2 = isometric(e2, phi2);
  double f = std::log(d + std::sqrt(d * d - 1.0));
  if (phic < 0.0)
    f = -f;
  const double ln_e = f - b * lc;
  if (lambda1 - lambda2 > kHorizonPi)
    lambda2 += kHorizonTwoPi;
  else if (lambda1 - lambda2 < -kHorizonPi)
    lambda2 -= kHorizonTwoPi;
  const double lambda0 =
      kp_delta((lambda1 + lambda2) / 2.0 -
               std::atan(std::tan(b * (lambda1 - lambda2) / 2.0) *
                         std::tanh(b * (l1 + l2) / 2.0 + ln_e) / std::tanh(b * (l1 - l2) / 2.0)) /
                   b);
  const double gamma0 =
      std::atan(std::sin(b * kp_delta(lambda1 - lambda0)) / std::sinh(b * l1 + ln_e));
  const double reach = std::tan(gamma0) * std::sinh(b * lc + ln_e);
  if (!(std::fabs(reach) <= 1.0))
    return false;
  longitude = kp_delta(lambda0 + std::asin(reach) / b);
  return std::isfinite(longitude);
}

} // namespace

namespace kp
{

bool pcsinfo_center_longitude(int32_t code, const ProjectionInputs &inputs, double &longitude)
{
  const double *v = inputs.parameters;
  switch (code) {
  case 43036: // the oblique Mercator and rectified skew forms by azimuth
  case 43037:
  case 43053:
  case 43054:
  case 43039: // Krovak
  case 43041: // Orthographic
  case 43047: // Gnomonic
  case 43049: // Vertical_Near_Side_Perspective
  case 43058: // Local
    longitude = v[10];
    return true;
  case 43052: // Fuller
    longitude = kFullerMeridian;
    return true;
  case 43031: // Two_Point_Equidistant
    return two_point_midpoint(inputs.spheroid, v, longitude);
  case 43025: // the two-point oblique Mercator forms
  case 43035:
    return hotine_two_point(inputs.spheroid, v, longitude);
  default:
    longitude = v[2];
    return true;
  }
}

} // namespace kp
