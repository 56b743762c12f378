// Jacobi elliptic functions of real and complex arguments, and the complex
// integral of the second kind.
#include "kp_complex.h"

#include "geodesy/elliptic_internal.h"

#include <cmath>

namespace {

constexpr int kAgmTerms = 50;

}  // namespace

namespace kp {

// Descending Landen transformation.
Jacobi jacobi(double u, double m)
{
    double a[kAgmTerms], b[kAgmTerms], c[kAgmTerms];
    a[0] = 1.0;
    b[0] = std::sqrt(1.0 - m);
    c[0] = std::sqrt(m);
    const int n = kp_agm(a, b, c, kAgmTerms);
    double phi = std::ldexp(a[n], n) * u;
    double previous = phi;
    for (int k = n; k >= 1; --k) {
        previous = phi;
        phi = (std::asin(c[k] / a[k] * std::sin(phi)) + phi) / 2.0;
    }
    return Jacobi{std::sin(phi), std::cos(phi), std::cos(phi) / std::cos(previous - phi), phi};
}

}  // namespace kp

extern "C" double kp_sn(double u, double m) { return kp::jacobi(u, m).sn; }

extern "C" double kp_cn(double u, double m) { return kp::jacobi(u, m).cn; }

extern "C" double kp_dn(double u, double m) { return kp::jacobi(u, m).dn; }

namespace {

// The real-part and imaginary-part values the addition theorems combine.
struct Parts {
    kp::Jacobi x, y;  // of (x, m) and of (y, 1 - m)
    double d;         // cn^2(y) + m sn^2(x) sn^2(y)
};

Parts parts(double x, double y, double m)
{
    Parts p{kp::jacobi(x, m), kp::jacobi(y, 1.0 - m), 0.0};
    p.d = p.y.cn * p.y.cn + m * p.x.sn * p.x.sn * p.y.sn * p.y.sn;
    return p;
}

}  // namespace

extern "C" void kp_zsn(double x, double y, double m, double *re, double *im)
{
    const Parts p = parts(x, y, m);
    *re = p.x.sn * p.y.dn / p.d;
    *im = p.x.cn * p.x.dn * p.y.sn * p.y.cn / p.d;
}

extern "C" void kp_zcn(double x, double y, double m, double *re, double *im)
{
    const Parts p = parts(x, y, m);
    *re = p.x.cn * p.y.cn / p.d;
    *im = -p.x.sn * p.x.dn * p.y.sn * p.y.dn / p.d;
}

extern "C" void kp_zdn(double x, double y, double m, double *re, double *im)
{
    const Parts p = parts(x, y, m);
    *re = p.x.dn * p.y.cn * p.y.dn / p.d;
    *im = -m * p.x.sn * p.x.cn * p.y.sn / p.d;
}

extern "C" void kp_ziellint2(double x, double y, double m, double *re, double *im)
{
    const Parts p = parts(x, y, m);
    const double s = p.x.sn, c = p.x.cn, d = p.x.dn;
    const double s1 = p.y.sn, c1 = p.y.cn, d1 = p.y.dn;
    const double den = m * s * s * s1 * s1 + c1 * c1;
    *re = kp_iellint2(x, m) + m * s * c * d * s1 * s1 / den;
    *im = y - kp_iellint2(y, 1.0 - m) + (d1 * s1 / c1) * (1.0 - m * s * s / den);
}

extern "C" KP_DCOMPLEX kp_dcomp_sn(KP_DCOMPLEX z, double m)
{
    KP_DCOMPLEX r;
    kp_zsn(z.re, z.im, m, &r.re, &r.im);
    return r;
}

extern "C" KP_DCOMPLEX kp_dcomp_iellint2(KP_DCOMPLEX z, double m)
{
    KP_DCOMPLEX r;
    kp_ziellint2(z.re, z.im, m, &r.re, &r.im);
    return r;
}
