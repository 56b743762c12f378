// Brent's root finder on the fixed bracket [0, pi/2].
#include "kp_geodetic.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kHalfPi = 1.5707963267948966;
// Brent's method halves the bracket at least every few steps, so a bracket
// of pi/2 shrinks below the tolerance long before this.
constexpr int kMaxIterations = 500;

}  // namespace

extern "C" double kp_zeroin(double *params, double (*f)(double x, double *params))
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (f == nullptr) return nan;
    double a = 0.0, b = kHalfPi;
    double fa = f(a, params), fb = f(b, params);
    double c = a, fc = fa;
    const double tol = KP_GEODETIC_TOLERANCE * std::fabs(b);

    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        if (std::isnan(fa) || std::isnan(fb) || std::isnan(fc)) return nan;
        const double e = b - a;
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double xm = (c - b) / 2.0;
        if (std::fabs(xm) <= tol || std::fabs(fb) <= KP_GEODETIC_TOLERANCE) return b;

        double d = xm;
        if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
            const double s = fb / fa;
            double p, q;
            if (kp_eq(a, c)) {
                p = 2.0 * xm * s;
                q = 1.0 - s;
            } else {
                q = fa / fc;
                const double r = fb / fc;
                p = s * (2.0 * xm * q * (q - r) - (b - a) * (r - 1.0));
                q = (q - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0.0)
                q = -q;
            else
                p = -p;
            if (2.0 * p < 3.0 * xm * q - std::fabs(tol * q) && 2.0 * p < std::fabs(e * q)) d = p / q;
        }
        if (std::fabs(d) < tol) d = std::copysign(tol, d);
        a = b;
        fa = fb;
        b = b + d;
        fb = f(b, params);
        if ((fb > 0.0 && fc > 0.0) || (fb < 0.0 && fc < 0.0)) {
            c = a;
            fc = fa;
        }
    }
    return nan;
}
