// Jacobi's sn and the integral of the second kind E(u) of a complex argument
// by theta series in the nome q = exp(-pi K' / K). For the Earth's
// ellipsoids (m = e2 below 0.01) q is below 1e-3 and three terms of each
// series carry the double's precision up to an imaginary part of 3 in u,
// past the images of 85 degrees of longitude from the central meridian;
// the even series need their third term only for m above 0.015.
// With v = pi u / (2 K):
//   sn u = theta3(0) theta1(v) / (theta2(0) theta4(v)),
//   cn u = theta4(0) theta2(v) / (theta2(0) theta4(v)),
//   dn u = theta4(0) theta3(v) / (theta3(0) theta4(v)),
//   E(u) = (E / K) u + (pi / (2 K)) theta4'(v) / theta4(v).
// cn and dn so come on their own sheets, with no square root to choose.
#ifndef KP_PROJECTIONS_CYLINDRICAL_ELLIPTIC_THETA_H
#define KP_PROJECTIONS_CYLINDRICAL_ELLIPTIC_THETA_H

#include "kp_complex.h"

namespace kp::projections
{

class EllipticTheta
{
public:
  // For the parameter m (0 < m < 1): K(m), E(m) and the nome.
  explicit EllipticTheta(double m);

  double quarter_period() const
  {
    return quarter_period_;
  }
  // K' = K(1 - m), the quarter period along the imaginary axis.
  double imaginary_quarter_period() const
  {
    return imaginary_quarter_period_;
  }

  struct Values {
    KP_DCOMPLEX sn, cn, dn;
    KP_DCOMPLEX e; // E(u)
  };
  Values at(KP_DCOMPLEX u) const;

private:
  double quarter_period_;           // K
  double integral_ratio_;           // E / K
  double imaginary_quarter_period_; // K'
  double argument_scale_;  // pi / (2 K)
  double sn_scale_;        // theta3(0) / theta2(0)
  double cn_scale_;        // theta4(0) / theta2(0)
  double dn_scale_;        // theta4(0) / theta3(0)
  double theta1_terms_[3]; // 2 q^1/4, -2 q^9/4, 2 q^25/4
  double theta4_terms_[3]; // -2 q, 2 q^4, -2 q^9
  bool third_even_term_;   // whether the q^9 term counts in the double's precision
};

} // namespace kp::projections

#endif
