// The arithmetic of KP_DCOMPLEX inline, for the conversions that run it per
// point; the exported kp_dcomp_add, _sub, _mult and _div are these.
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

} // namespace kp::complex_arithmetic

#endif
