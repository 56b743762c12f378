// Complex arithmetic on KP_DCOMPLEX records.
#include "kp_complex.h"

#include "geodesy/complex_arithmetic.h"

#include <cmath>

namespace {

KP_DCOMPLEX make(double re, double im) { return KP_DCOMPLEX{re, im}; }

}  // namespace

extern "C" double kp_dcomp_abs(double re, double im) { return kp_zabs(re, im); }

extern "C" double kp_dcomp_arg(double re, double im) { return kp_zarg(re, im); }

extern "C" KP_DCOMPLEX kp_dcomp_add(KP_DCOMPLEX z, KP_DCOMPLEX w) { return kp::complex_arithmetic::operator+(z, w); }

extern "C" KP_DCOMPLEX kp_dcomp_sub(KP_DCOMPLEX z, KP_DCOMPLEX w) { return kp::complex_arithmetic::operator-(z, w); }

extern "C" KP_DCOMPLEX kp_dcomp_mult(KP_DCOMPLEX z, KP_DCOMPLEX w) { return kp::complex_arithmetic::operator*(z, w); }

extern "C" KP_DCOMPLEX kp_dcomp_div(KP_DCOMPLEX z, KP_DCOMPLEX w) { return kp::complex_arithmetic::operator/(z, w); }

extern "C" KP_DCOMPLEX kp_dcomp_conjg(KP_DCOMPLEX z) { return make(z.re, -z.im); }

extern "C" KP_DCOMPLEX kp_dcomp_inv(KP_DCOMPLEX z) { return kp_dcomp_div(make(1.0, 0.0), z); }

extern "C" KP_DCOMPLEX kp_dcomp_exp(KP_DCOMPLEX z)
{
    KP_DCOMPLEX r;
    kp_zexp(z.re, z.im, &r.re, &r.im);
    return r;
}

extern "C" KP_DCOMPLEX kp_dcomp_log(KP_DCOMPLEX z)
{
    KP_DCOMPLEX r;
    kp_zlog(z.re, z.im, &r.re, &r.im);
    return r;
}

extern "C" KP_DCOMPLEX kp_dcomp_sqrt(KP_DCOMPLEX z)
{
    KP_DCOMPLEX r;
    kp_zsqrt(z.re, z.im, &r.re, &r.im);
    return r;
}

extern "C" KP_DCOMPLEX kp_dcomp_sin(KP_DCOMPLEX z)
{
    return make(std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im));
}

extern "C" KP_DCOMPLEX kp_dcomp_cos(KP_DCOMPLEX z)
{
    return make(std::cos(z.re) * std::cosh(z.im), -std::sin(z.re) * std::sinh(z.im));
}

extern "C" KP_DCOMPLEX kp_dcomp_tan(KP_DCOMPLEX z)
{
    const double d = std::cos(2.0 * z.re) + std::cosh(2.0 * z.im);
    return make(std::sin(2.0 * z.re) / d, std::sinh(2.0 * z.im) / d);
}

extern "C" KP_DCOMPLEX kp_dcomp_asin(KP_DCOMPLEX z)
{
    KP_DCOMPLEX r;
    kp_zasin(z.re, z.im, &r.re, &r.im);
    return r;
}

extern "C" KP_DCOMPLEX kp_dcomp_atan(KP_DCOMPLEX z)
{
    // 1 - |z|^2 and |1 -+ iz|^2 written without the cancellation of 1 - y
    // next to y = 1 (atanh of a number next to 1 goes through here).
    const double x = z.re, y = z.im;
    return make(0.5 * std::atan2(2.0 * x, (1.0 - y) * (1.0 + y) - x * x),
                0.25 * std::log((x * x + (1.0 + y) * (1.0 + y)) / (x * x + (1.0 - y) * (1.0 - y))));
}

extern "C" KP_DCOMPLEX kp_dcomp_cosh(KP_DCOMPLEX z)
{
    const KP_DCOMPLEX p = kp_dcomp_exp(z), n = kp_dcomp_exp(make(-z.re, -z.im));
    return make((p.re + n.re) / 2.0, (p.im + n.im) / 2.0);
}

extern "C" KP_DCOMPLEX kp_dcomp_sinh(KP_DCOMPLEX z)
{
    const KP_DCOMPLEX p = kp_dcomp_exp(z), n = kp_dcomp_exp(make(-z.re, -z.im));
    return make((p.re - n.re) / 2.0, (p.im - n.im) / 2.0);
}

extern "C" KP_DCOMPLEX kp_dcomp_tanh(KP_DCOMPLEX z)
{
    const double d = std::cosh(2.0 * z.re) + std::cos(2.0 * z.im);
    return make(std::sinh(2.0 * z.re) / d, std::sin(2.0 * z.im) / d);
}

extern "C" KP_DCOMPLEX kp_dcomp_atanh(KP_DCOMPLEX z)
{
    const KP_DCOMPLEX t = kp_dcomp_atan(make(-z.im, z.re));
    return make(t.im, -t.re);
}
