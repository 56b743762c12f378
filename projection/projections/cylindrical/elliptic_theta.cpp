// Theta series of sn and E(u) for a complex argument.
#include "projections/cylindrical/elliptic_theta.h"

#include "geodesy/complex_arithmetic.h"

#include <cmath>

using namespace kp::complex_arithmetic;

namespace kp::projections
{

namespace
{

constexpr double kPi = 3.141592653589793;

} // namespace

EllipticTheta::EllipticTheta(double m)
    : quarter_period_(kp_ellint1(m)), integral_ratio_(kp_ellint2(m) / quarter_period_),
      imaginary_quarter_period_(kp_ellint1(1.0 - m)), argument_scale_(kPi / (2.0 * quarter_period_))
{
  const double q4 = std::exp(-kPi * imaginary_quarter_period_ / (4.0 * quarter_period_)); // q^1/4
  const double q = (q4 * q4) * (q4 * q4);
  const double q2 = q * q;
  const double q4th = q2 * q2, q9 = q4th * q4th * q;
  theta1_terms_[0] = 2.0 * q4;
  theta1_terms_[1] = -2.0 * q4 * q2;
  theta1_terms_[2] = 2.0 * q4 * q4th * q2;
  theta4_terms_[0] = -2.0 * q;
  theta4_terms_[1] = 2.0 * q4th;
  theta4_terms_[2] = -2.0 * q9;
  const double theta2 = theta1_terms_[0] - theta1_terms_[1] + theta1_terms_[2];
  const double theta3 = 1.0 - theta4_terms_[0] + theta4_terms_[1] - theta4_terms_[2];
  const double theta4 = 1.0 + theta4_terms_[0] + theta4_terms_[1] + theta4_terms_[2];
  // Relative to the largest term of theta3, theta4 and theta4' the q^9
  // term is at most q^6, next to Im u = K', where e^(Im v) = q^(-1/2).
  third_even_term_ = std::pow(q, 6) > 0x1p-60;
  sn_scale_ = theta3 / theta2;
  cn_scale_ = theta4 / theta2;
  dn_scale_ = theta4 / theta3;
}

// The multiple angles come from sin v and cos v by the double-angle and
// Chebyshev recurrences, which keep the relative precision of imaginary
// parts however small (the derivative in the imaginary direction lives
// there).
EllipticTheta::Values EllipticTheta::at(KP_DCOMPLEX u) const
{
  const auto [s1, c1] = sine_cosine(argument_scale_ * u);
  const KP_DCOMPLEX one{1.0, 0.0};
  const KP_DCOMPLEX s2 = 2.0 * (s1 * c1), c2 = 2.0 * (c1 * c1) - one;
  const KP_DCOMPLEX c3 = 2.0 * (c1 * c2) - c1, s3 = 2.0 * (c1 * s2) - s1;
  const KP_DCOMPLEX s4 = 2.0 * (s2 * c2), c4 = 2.0 * (c2 * c2) - one;
  const KP_DCOMPLEX s5 = 2.0 * (c1 * s4) - s3, c5 = 2.0 * (c1 * c4) - c3;
  const KP_DCOMPLEX theta1 =
      theta1_terms_[0] * s1 + theta1_terms_[1] * s3 + theta1_terms_[2] * s5;
  const KP_DCOMPLEX theta2 =
      theta1_terms_[0] * c1 - theta1_terms_[1] * c3 + theta1_terms_[2] * c5;
  KP_DCOMPLEX theta3 = one - theta4_terms_[0] * c2 + theta4_terms_[1] * c4;
  KP_DCOMPLEX theta4 = one + theta4_terms_[0] * c2 + theta4_terms_[1] * c4;
  KP_DCOMPLEX slope4 = (-2.0 * theta4_terms_[0]) * s2 + (-4.0 * theta4_terms_[1]) * s4;
  if (third_even_term_) {
    const KP_DCOMPLEX s6 = 2.0 * (s3 * c3), c6 = 2.0 * (c2 * c4) - c2;
    theta3 = theta3 - theta4_terms_[2] * c6;
    theta4 = theta4 + theta4_terms_[2] * c6;
    slope4 = slope4 + (-6.0 * theta4_terms_[2]) * s6;
  }
  const KP_DCOMPLEX reciprocal = one / theta4;
  return {sn_scale_ * (theta1 * reciprocal), cn_scale_ * (theta2 * reciprocal),
          dn_scale_ * (theta3 * reciprocal),
          integral_ratio_ * u + argument_scale_ * (slope4 * reciprocal)};
}

} // namespace kp::projections
