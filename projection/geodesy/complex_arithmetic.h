// The arithmetic of KP_DCOMPLEX inline, for the conversions that run it per
// point; the exported kp_dcomp_add, _sub, _mult and _div are these. The
// principal square root is the algebraic one, without the logarithm and
// exponential of kp_dcomp_sqrt.
#ifndef KP_GEODESY_COMPLEX_ARITHMETIC_H
#define KP_GEODESY_COMPLEX_ARITHMETIC_H

#include "kp_complex.h"

#include <cmath>

namespace kp::complex_arithmetic
{

inline KP_DCOMPLEX operator+(KP_DCOMPLEX z, KP_DCOMPLEX w)
{
  return {z.re + w.re, z.im + w.im};
}

inline KP_DCOMPLEX operator-(KP_DCOMPLEX z, KP_DCOMPLEX w)
{
  return {z.re - w.re, z.im - w.im};
}

inline KP_DCOMPLEX operator*(KP_DCOMPLEX z, KP_DCOMPLEX w)
{
  return {z.re * w.re - z.im * w.im, z.re * w.im + z.im * w.re};
}

inline KP_DCOMPLEX operator*(double v, KP_DCOMPLEX z)
{
  return {v * z.re, v * z.im};
}

// Smith's scaling keeps the intermediate products in range.
inline KP_DCOMPLEX operator/(KP_DCOMPLEX z, KP_DCOMPLEX w)
{
  const double a = z.re, b = z.im, c = w.re, d = w.im;
  if (std::fabs(c) >= std::fabs(d)) {
    const double r = d / c, t = c + r * d;
    return {(a + r * b) / t, (b - r * a) / t};
  }
  const double r = c / d, t = c * r + d;
  return {(r * a + b) / t, (r * b - a) / t};
}

// sin z and cos z together, the hyperbolic functions of Im z from one
// expm1 (exact in relative terms however small Im z).
struct SineCosine {
  KP_DCOMPLEX sin, cos;
};
inline SineCosine sine_cosine(KP_DCOMPLEX z)
{
  const double sr = std::sin(z.re), cr = std::cos(z.re);
  const double t = std::expm1(z.im); // e^y - 1
  const double twice = 2.0 * (1.0 + t);
  const double sinh = t * (2.0 + t) / twice;
  const double cosh = sinh + 2.0 / twice;
  return {{sr * cosh, cr * sinh}, {cr * cosh, -sr * sinh}};
}

// The root with a non-negative real part; on the negative real axis the
// imaginary part takes the sign of z's (signed) zero.
inline KP_DCOMPLEX principal_sqrt(KP_DCOMPLEX z)
{
  if (z.re == 0.0 && z.im == 0.0)
    return {0.0, z.im};
  const double t = std::sqrt((std::fabs(z.re) + std::hypot(z.re, z.im)) / 2.0);
  if (z.re >= 0.0)
    return {t, z.im / (2.0 * t)};
  return {std::fabs(z.im) / (2.0 * t), std::copysign(t, z.im)};
}

} // namespace kp::complex_arithmetic

#endif
