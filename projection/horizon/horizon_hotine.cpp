// The oblique Mercator horizons: the central line from a centre and an
// azimuth (or from two points), the whole-world boxes of a central line on
// or near the equator, and the poles of the central line that the
// exclusion ring goes around.
#include "horizon/horizon_record.h"
#include "horizon/hotine_ring.h"
#include "kp_geodetic.h"
#include "kp_horizons.h"

#include <algorithm>

namespace
{

using namespace kp;

constexpr double kNearPole = 1.5707961267948967;
constexpr double kDegrees179 = 179.0 * kHorizonDegree;
constexpr double kLatitude89 = 1.5533430342749532;
constexpr double kLatitude88 = 1.53588974175501;

enum Slot {
  kLatitude1 = 3,
  kLatitude2 = 4,
  kAzimuth = 7,
  kLongitude1 = 8,
  kLongitude2 = 9,
  kCentreLongitude = 10,
  kCentreLatitude = 11
};

double near_pole(double latitude)
{
  return latitude < 0.0 ? -kNearPole : kNearPole;
}

// The constants of the oblique aposphere at the centre latitude.
struct Oblique {
  double b;
  double d;
  double log_e;
  double g;
  double e2;

  Oblique(double e2_, double phic) : e2(e2_)
  {
    const double c = std::cos(phic);
    const double s = std::sin(phic);
    b = std::sqrt(1.0 + e2 * c * c * c * c / (1.0 - e2));
    d = (b * std::sqrt(1.0 - e2) / (1.0 - e2 * s * s)) / (c / kp_w(e2, phic));
    if (d < 1.0)
      d = 1.0;
    double log_f = std::log(d + std::sqrt(d * d - 1.0));
    if (phic < 0.0)
      log_f = -log_f;
    log_e = log_f - b * t(phic);
    g = std::sinh(b * t(phic) + log_e);
  }
  double t(double phi) const
  {
    return std::log(std::tan(kHorizonPi / 4.0 + kp_phi_to_chi(e2, phi) / 2.0));
  }
};

// The whole world but the anti-meridian of a central line on the equator.
KP_HORIZON *equatorial_box(double lambda0)
{
  const double l = kp_delta(lambda0);
  int32_t code = 3;
  if (std::fabs(l) > kDegrees179)
    code = l <= 0.0 ? 2 : 1;
  return box_horizon(l - kDegrees179, -kLatitude89, l + kDegrees179, kLatitude89, code);
}

// The whole world but a degree each side of A's meridian, for a central
// line within a degree of the equator.
KP_HORIZON *near_equatorial_box(double lambda_a)
{
  if (std::fabs(lambda_a) <= kHorizonTiny)
    return box_horizon(lambda_a + kHorizonDegree, -kLatitude88,
                       lambda_a + kHorizonTwoPi - kHorizonDegree, kLatitude88, 1);
  if (lambda_a < 0.0)
    return box_horizon(lambda_a + kHorizonDegree, -kLatitude88,
                       lambda_a + kHorizonTwoPi - kHorizonDegree, kLatitude88, 3);
  return box_horizon(lambda_a - kHorizonTwoPi + kHorizonDegree, -kLatitude88,
                     lambda_a - kHorizonDegree, kLatitude88, 3);
}

// The poles of the central line: Vincenty's direct problem over a quarter
// of a great circle of the auxiliary sphere, perpendicular to the central
// line at the natural origin (lambda0, phi0).
void central_line_poles(double e2, double lambda0, double phi0, double gamma0, HotineLine &line)
{
  const double f = 1.0 - std::sqrt(1.0 - e2);
  double theta = gamma0 >= 0.0 ? gamma0 - kHorizonHalfPi : gamma0 + kHorizonHalfPi;
  if (kp_eq(std::fabs(theta), kHorizonHalfPi) && theta < 0.0)
    theta = -theta;
  const double u = kp_phi_to_eta(e2, phi0);
  const double cos_theta =
      (theta == kHorizonHalfPi || theta == -kHorizonHalfPi) ? 0.0 : std::cos(theta);
  const double cos_u = (u == kHorizonHalfPi || u == -kHorizonHalfPi) ? 0.0 : std::cos(u);
  const double sin_theta = std::sin(theta);
  const double sin_u = std::sin(u);
  const double sin_alpha0 = cos_u * sin_theta;
  const double k = 1.0 - sin_alpha0 * sin_alpha0;
  const double root_k = std::sqrt(k);
  const double sigma1 = root_k == 0.0 ? 0.0 : std::asin(std::clamp(sin_u / root_k, -1.0, 1.0));
  const double omega = std::atan2(sin_theta, -sin_u * cos_theta);
  const double q = ((4.0 - 3.0 * k) * f + 4.0) * f * 0.0625 * k;
  const double lambda_p = kp_delta(
      lambda0 + omega -
      (1.0 - q) * f * sin_alpha0 * (kHorizonHalfPi + q * std::cos(2.0 * sigma1 + kHorizonHalfPi)));
  const double phi_p =
      std::atan2(cos_u * cos_theta, (1.0 - f) * std::sqrt(sin_u * sin_u + sin_alpha0 * sin_alpha0));
  double lambda_n = lambda_p;
  double phi_n = phi_p;
  double lambda_s = kp_delta(lambda_p + kHorizonPi);
  double phi_s = -phi_p;
  if (phi_p < 0.0) {
    std::swap(lambda_n, lambda_s);
    std::swap(phi_n, phi_s);
  }
  line.lambda_n = lambda_n;
  line.phi_n = phi_n;
  line.lambda_s = lambda_s;
  line.phi_s = phi_s;
}

} // namespace

extern "C" KP_HORIZON *kp_horizon_hotine_azimuth(const double *spheroid, double *parameters)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  double alpha = parameters[kAzimuth];
  double lambdac = parameters[kCentreLongitude];
  double phic = parameters[kCentreLatitude];
  if (!all_finite({a, e2, alpha, lambdac, phic}))
    return nullptr;

  if (at_pole(phic)) {
    phic = near_pole(phic);
    if (phic > 0.0) {
      lambdac = kp_delta(alpha + kHorizonPi);
      alpha = 0.0;
    } else {
      lambdac = kp_delta(alpha);
      alpha = kHorizonPi;
    }
  }
  alpha = kp_delta(alpha);
  if (kp_eq(std::fabs(alpha), kHorizonHalfPi))
    alpha = kHorizonHalfPi;
  else if (alpha > kHorizonHalfPi)
    alpha -= kHorizonPi;
  else if (alpha < -kHorizonHalfPi)
    alpha += kHorizonPi;

  const Oblique oblique(e2, phic);
  const double gamma0 = std::asin(std::sin(alpha) / oblique.d);
  const double v = std::clamp(oblique.g * std::tan(gamma0), -1.0, 1.0);
  const double lambda0 = kp_delta(lambdac - std::asin(v) / oblique.b);
  const double phi0 =
      horizon_on_sphere(spheroid)
          ? 0.0
          : kp_chi_to_phi(e2,
                          2.0 * std::atan(std::exp(-oblique.log_e / oblique.b)) - kHorizonHalfPi);
  if (std::fabs(phi0) <= kHorizonTiny && kp_eq(std::fabs(gamma0), kHorizonHalfPi))
    return equatorial_box(lambda0);

  HotineLine line{};
  line.a = a;
  line.e2 = e2;
  line.centre_longitude = lambdac;
  line.centre_latitude = phic;
  line.azimuth = alpha;
  central_line_poles(e2, lambda0, phi0, gamma0, line);
  line.lambda_a = kp_delta(lambda0 + kHorizonPi);
  line.phi_a = -phi0;
  kp_geodesic_distance(a, e2, line.lambda_a, line.phi_a, line.lambda_n, line.phi_n, nullptr,
                       &line.alpha_an, &line.beta_n);
  kp_geodesic_distance(a, e2, line.lambda_a, line.phi_a, line.lambda_s, line.phi_s, nullptr,
                       nullptr, &line.beta_s);

  if (std::fabs(phi0) > kHorizonTiny && std::fabs(line.alpha_an) <= kHorizonTiny &&
      std::fabs(line.phi_a) <= kHorizonDegree)
    return near_equatorial_box(line.lambda_a);
  return hotine_exclusion_ring(line);
}

extern "C" KP_HORIZON *kp_horizon_hotine_two_point(const double *spheroid, double *parameters)
{
  const double e2 = spheroid[1];
  double lambda1 = parameters[kLongitude1];
  double phi1 = parameters[kLatitude1];
  double lambda2 = parameters[kLongitude2];
  double phi2 = parameters[kLatitude2];
  double phic = parameters[kCentreLatitude];
  if (!all_finite({spheroid[0], e2, lambda1, phi1, lambda2, phi2, phic}))
    return nullptr;
  if (kp_eq(lambda1, lambda2) && kp_eq(phi1, phi2))
    return nullptr;
  if (at_pole(phi1) && at_pole(phi2) && kp_eq(phi1, phi2))
    return nullptr;
  if (at_pole(phic))
    phic = near_pole(phic);
  if (at_pole(phi1)) {
    phi1 = near_pole(phi1);
    lambda1 = lambda2;
  }
  if (at_pole(phi2)) {
    phi2 = near_pole(phi2);
    lambda2 = lambda1;
  }

  const Oblique oblique(e2, phic);
  const double b = oblique.b;
  const double t1 = oblique.t(phi1);
  const double t2 = oblique.t(phi2);
  if (lambda1 - lambda2 > kHorizonPi)
    lambda2 += kHorizonTwoPi;
  else if (lambda1 - lambda2 < -kHorizonPi)
    lambda2 -= kHorizonTwoPi;
  const double j = std::tanh(b * (t1 + t2) / 2.0 + oblique.log_e);
  const double p = std::tanh(b * (t1 - t2) / 2.0);
  const double lambda0 = kp_delta((lambda1 + lambda2) / 2.0 -
                                  std::atan(j * std::tan(b * (lambda1 - lambda2) / 2.0) / p) / b);
  const double gamma0 =
      std::atan(std::sin(b * kp_delta(lambda1 - lambda0)) / std::sinh(b * t1 + oblique.log_e));

  double centre[KP_PARAMETER_SLOTS] = {};
  centre[kAzimuth] = std::asin(oblique.d * std::sin(gamma0));
  centre[kCentreLongitude] = kp_delta(lambda0 + std::asin(oblique.g * std::tan(gamma0)) / b);
  centre[kCentreLatitude] = phic;
  return kp_horizon_hotine_azimuth(spheroid, centre);
}
