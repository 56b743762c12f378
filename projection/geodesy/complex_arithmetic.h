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

} // namespace kp::complex_arithmetic

#endif
