// The set-up of Hotine's oblique Mercator and its two constants functions.
// There is no spherical form: on a sphere B is 1 and the conformal latitude
// is the latitude.
#include "kp_projections.h"

#include "projections/oblique_mercator/hotine_setup.h"
#include "projections/projection_rules.h"

#include <algorithm>

using namespace kp::projections;

namespace
{

// pi/2 - 2e-7: a latitude at a pole in the set-up.
constexpr double kHotinePole = 1.5707961267948967;

bool at_pole(double phi)
{
  return near_equal(std::fabs(phi), kHalfPi);
}

double off_hotine_pole(double phi)
{
  return at_pole(phi) ? std::copysign(kHotinePole, phi) : phi;
}

// ln tan(pi/4 + chi/2), chi the conformal latitude.
double isometric(double e2, double phi)
{
  return std::log(std::tan(kQuarterPi + kp_phi_to_chi(e2, phi) / 2.0));
}

// The terms of the centre latitude that both forms share.
struct Common {
  double b;
  double a_prime; // A without k0
  double d;
  double log_e;
  double a_over_b;
  double g;
  double phic;
};

Common common_terms(const double *spheroid, double k0, double phic)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  Common c{};
  const double cos_c = std::cos(phic);
  const double sin_c = std::sin(phic);
  c.phic = phic;
  c.b = std::sqrt(1.0 + e2 * cos_c * cos_c * cos_c * cos_c / (1.0 - e2));
  c.a_prime = a * c.b * std::sqrt(1.0 - e2) / (1.0 - e2 * sin_c * sin_c);
  const double psic = isometric(e2, phic);
  c.d = std::max(1.0, c.a_prime / (a * cos_c / kp_w(e2, phic)));
  double log_f = std::log(c.d + std::sqrt(c.d * c.d - 1.0));
  if (phic < 0.0)
    log_f = -log_f;
  c.log_e = log_f - c.b * psic;
  c.a_over_b = c.a_prime * k0 / c.b;
  c.g = std::sinh(c.b * psic + c.log_e);
  return c;
}

// u of the centre: along the central line from the natural origin; when the
// line runs east-west at the centre, from the centre's longitude.
double centre_u(const Common &c, double k0, double cos_alpha, double lambdac, double lambda0)
{
  if (std::fabs(cos_alpha) <= kTolerance)
    return c.a_prime * k0 * kp_delta(lambdac - lambda0);
  const double uc = std::fabs(c.a_over_b * std::atan2(std::sqrt(c.d * c.d - 1.0), cos_alpha));
  return c.phic < 0.0 ? -uc : uc;
}

int32_t store(const Common &c, double lambda0, double gamma0, double alpha, double uc,
              double *values)
{
  values[kHotineB] = c.b;
  values[kHotineLogE] = c.log_e;
  values[kHotineLambda0] = lambda0;
  values[kHotineSinGamma0] = std::sin(gamma0);
  values[kHotineCosGamma0] = std::cos(gamma0);
  values[kHotineSinAlpha] = std::sin(alpha);
  values[kHotineCosAlpha] = std::cos(alpha);
  values[kHotineCentreU] = uc;
  values[kHotineHalfGamma0] = gamma0 / 2.0;
  values[kHotineAOverB] = c.a_over_b;
  values[kHotineBOverA] = 1.0 / c.a_over_b;
  return kHotineValues;
}

// The azimuth in (-pi/2, pi/2], the same great circle: -90 and 270 degrees
// become +90.
double folded_azimuth(double alpha)
{
  alpha = kp_delta(alpha);
  if (near_equal(std::fabs(alpha), kHalfPi))
    return kHalfPi;
  if (alpha > kHalfPi)
    return alpha - kPi;
  if (alpha < -kHalfPi)
    return alpha + kPi;
  return alpha;
}

} // namespace

namespace kp::projections
{

int32_t hotine_azimuth_setup(const double *spheroid, const double *parameters, double *values)
{
  const double k0 = parameters[kScaleFactor];
  double phic = parameters[kLatitudeOfCenter];
  double lambdac = parameters[kLongitudeOfCenter];
  double alpha = parameters[kAzimuth];
  // A centre at a pole: the central line runs along the meridians alpha + pi
  // and alpha, whatever the longitude of the centre.
  if (at_pole(phic)) {
    const bool north = phic > 0.0;
    phic = std::copysign(kHotinePole, phic);
    lambdac = kp_delta(north ? alpha + kPi : alpha);
    alpha = north ? 0.0 : kPi;
  }
  alpha = folded_azimuth(alpha);
  const Common c = common_terms(spheroid, k0, phic);
  const double gamma0 = std::asin(std::sin(alpha) / c.d);
  // asin(G tan gamma0) as an arc tangent: G = +-sqrt(D^2 - 1) gives
  // 1 - (G tan gamma0)^2 = D^2 cos^2 alpha / (D^2 - sin^2 alpha), so the
  // angle keeps its digits where the sine nears 1 (a central line that runs
  // east-west at the centre), which the arc sine would lose by the square root.
  const double arc = std::atan2(c.g * std::sin(alpha), c.d * std::fabs(std::cos(alpha)));
  const double lambda0 = kp_delta(lambdac - arc / c.b);
  return store(c, lambda0, gamma0, alpha, centre_u(c, k0, std::cos(alpha), lambdac, lambda0),
               values);
}

int32_t hotine_two_point_setup(const double *spheroid, const double *parameters, double *values)
{
  const double e2 = spheroid[1];
  const double k0 = parameters[kScaleFactor];
  double phi1 = parameters[kStandardParallel1];
  double phi2 = parameters[kStandardParallel2];
  double lambda1 = parameters[kLongitudeOf1stPoint];
  double lambda2 = parameters[kLongitudeOf2ndPoint];
  const bool same_point = near_equal(lambda1, lambda2) && near_equal(phi1, phi2);
  if (same_point || (at_pole(phi1) && at_pole(phi2) && near_equal(phi1, phi2)))
    return 0;
  const double phic = off_hotine_pole(parameters[kLatitudeOfCenter]);
  if (at_pole(phi1)) {
    lambda1 = lambda2;
    phi1 = std::copysign(kHotinePole, phi1);
  }
  if (at_pole(phi2)) {
    phi2 = std::copysign(kHotinePole, phi2);
    lambda2 = lambda1;
  }
  const Common c = common_terms(spheroid, k0, phic);
  const double psi1 = isometric(e2, phi1);
  const double psi2 = isometric(e2, phi2);
  if (std::fabs(lambda1 - lambda2) > kPi)
    lambda2 += lambda1 - lambda2 < 0.0 ? -2.0 * kPi : 2.0 * kPi;
  const double j = std::tanh(c.b * (psi1 + psi2) / 2.0 + c.log_e);
  const double p = std::tanh(c.b * (psi1 - psi2) / 2.0);
  const double lambda0 =
      kp_delta((lambda1 + lambda2) / 2.0 -
               std::atan(j * std::tan(c.b * (lambda1 - lambda2) / 2.0) / p) / c.b);
  const double gamma0 =
      std::atan(std::sin(c.b * kp_delta(lambda1 - lambda0)) / std::sinh(c.b * psi1 + c.log_e));
  // The central line reaches the centre latitude only when |D sin gamma0|
  // is at most 1 (by near-equality, where it touches that latitude).
  const double sin_alpha = c.d * std::sin(gamma0);
  if (std::fabs(sin_alpha) > 1.0 && !near_equal(std::fabs(sin_alpha), 1.0))
    return 0;
  const double alpha = std::asin(clamp_unit(sin_alpha));
  const double cos_alpha = std::cos(alpha);
  // A line running due east or west at the centre: u of the centre from its
  // longitude, counted along the line (west of the natural origin when the
  // line runs west).
  double uc = 0.0;
  if (std::fabs(cos_alpha) <= kTolerance) {
    const double lambdac = kp_delta(std::asin(clamp_unit(c.g * std::tan(gamma0))) / c.b + lambda0);
    uc = std::copysign(1.0, alpha) * centre_u(c, k0, cos_alpha, lambdac, lambda0);
  } else {
    uc = centre_u(c, k0, cos_alpha, 0.0, lambda0);
  }
  return store(c, lambda0, gamma0, alpha, uc, values);
}

} // namespace kp::projections

extern "C" int32_t kp_hotine_azimuth_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                           const double *parameters)
{
  double values[kHotineValues];
  return store_constants(constants, values, hotine_azimuth_setup(spheroid, parameters, values));
}

// A refused pair of points leaves the record as it was.
extern "C" int32_t kp_hotine_two_point_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                             const double *parameters)
{
  double values[kHotineValues];
  if (hotine_two_point_setup(spheroid, parameters, values) == 0)
    return 0;
  return store_constants(constants, values, kHotineValues);
}
