// The conformal latitude through tangents, exact on any ellipsoid of the
// Earth's kind: tan chi of tan phi in closed form, and tan phi of tan chi by
// Newton's method. Tangents keep the full precision next to the poles, where
// the angles themselves crowd against pi/2.
#ifndef KP_GEODESY_CONFORMAL_LATITUDE_H
#define KP_GEODESY_CONFORMAL_LATITUDE_H

#include <cmath>

namespace kp
{

// tan chi for tan phi = tau, e the eccentricity.
inline double conformal_tangent(double tau, double e)
{
  const double secant = std::hypot(1.0, tau);
  const double sigma = std::sinh(e * std::atanh(e * tau / secant));
  return std::hypot(1.0, sigma) * tau - sigma * secant;
}

// tan phi for tan chi = taup, e2 the squared eccentricity and e its root.
// Newton's steps on conformal_tangent, whose derivative is
// (1 - e2) sec chi sec phi / (1 + (1 - e2) tau^2), from tan chi / (1 - e2);
// each step squares the error, so the step that falls below a tenth of the
// square root of the double's precision leaves a converged tangent.
inline double geodetic_tangent(double taup, double e2, double e)
{
  constexpr double kSettled = 1.4901161193847656e-09; // 2^-26 / 10
  constexpr int kMostSteps = 8;
  const double one_less_e2 = 1.0 - e2;
  double tau = taup / one_less_e2;
  if (!std::isfinite(tau))
    return tau;
  const double tolerance = kSettled * std::fmax(1.0, std::fabs(taup));
  for (int step = 0; step < kMostSteps; ++step) {
    const double taup_of_tau = conformal_tangent(tau, e);
    const double change = (taup - taup_of_tau) * (1.0 + one_less_e2 * tau * tau) /
                          (one_less_e2 * std::hypot(1.0, tau) * std::hypot(1.0, taup_of_tau));
    tau += change;
    if (!(std::fabs(change) >= tolerance))
      break;
  }
  return tau;
}

} // namespace kp

#endif
