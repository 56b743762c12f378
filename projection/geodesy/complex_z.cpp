// Complex arithmetic on numbers passed as pairs of doubles.
#include "kp_complex.h"

#include <cmath>

extern "C" double kp_zabs(double x, double y)
{
    const double p = std::fabs(x), q = std::fabs(y);
    if (p + q == 0.0) return 0.0;
    if (p > q) {
        const double r = q / p;
        return p * std::sqrt(1.0 + r * r);
    }
    const double r = p / q;
    return q * std::sqrt(1.0 + r * r);
}

extern "C" double kp_zarg(double x, double y)
{
    if (x == 0.0 && y == 0.0) return 0.0;
    return std::atan2(y, x);
}

extern "C" void kp_zmul(double a, double b, double c, double d, double *re, double *im)
{
    const double r = a * c - b * d;
    const double i = a * d + b * c;
    *re = r;
    *im = i;
}

extern "C" void kp_zinv(double x, double y, double *re, double *im)
{
    const double d = x * x + y * y;
    *re = x / d;
    *im = -y / d;
}

extern "C" void kp_zdiv(double a, double b, double c, double d, double *re, double *im)
{
    double ir, ii;
    kp_zinv(c, d, &ir, &ii);
    kp_zmul(a, b, ir, ii, re, im);
}

extern "C" void kp_zexp(double x, double y, double *re, double *im)
{
    const double e = std::exp(x);
    *re = e * std::cos(y);
    *im = e * std::sin(y);
}

extern "C" void kp_zlog(double x, double y, double *re, double *im)
{
    const double r = std::log(kp_zabs(x, y));
    const double i = kp_zarg(x, y);
    *re = r;
    *im = i;
}

extern "C" void kp_zsqrt(double x, double y, double *re, double *im)
{
    double lr, li;
    kp_zlog(x, y, &lr, &li);
    kp_zexp(lr / 2.0, li / 2.0, re, im);
}

extern "C" void kp_zasin(double x, double y, double *re, double *im)
{
    double sr, si, lr, li;
    kp_zsqrt(1.0 - x * x + y * y, -2.0 * x * y, &sr, &si);
    kp_zlog(sr - y, x + si, &lr, &li);
    *re = li;
    *im = -lr;
}

extern "C" void kp_zatan(double x, double y, double *re, double *im)
{
    double r1, i1, r2, i2;
    kp_zlog(1.0 + y, -x, &r1, &i1);
    kp_zlog(1.0 - y, x, &r2, &i2);
    *re = -0.5 * (i1 - i2);
    *im = 0.5 * (r1 - r2);
}

extern "C" void kp_ztanh(double x, double y, double *re, double *im)
{
    double pr, pi, nr, ni;
    kp_zexp(x, y, &pr, &pi);
    kp_zexp(-x, -y, &nr, &ni);
    kp_zdiv(pr - nr, pi - ni, pr + nr, pi + ni, re, im);
}

extern "C" void kp_zatanh(double x, double y, double *re, double *im)
{
    double r1, i1, r2, i2;
    kp_zlog(1.0 + x, y, &r1, &i1);
    kp_zlog(1.0 - x, -y, &r2, &i2);
    *re = 0.5 * (r1 - r2);
    *im = 0.5 * (i1 - i2);
}
