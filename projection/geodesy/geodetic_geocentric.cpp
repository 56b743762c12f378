// Conversion between geodetic and geocentric coordinates.
#include "kp_geodetic.h"

#include <cmath>

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.14159265358979323846;

double fold_latitude(double phi)
{
    if (phi > kHalfPi) return kPi - phi;
    if (phi < -kHalfPi) return -kPi - phi;
    return phi;
}

double cube(double v) { return v * v * v; }

}  // namespace

extern "C" void kp_curv_to_cart(double a, double e2, double phi, double lambda, double h,
                                double *x, double *y, double *z)
{
    const double n = kp_n(a, e2, phi);
    *x = (n + h) * std::cos(phi) * std::cos(lambda);
    *y = (n + h) * std::cos(phi) * std::sin(lambda);
    *z = ((1.0 - e2) * n + h) * std::sin(phi);
}

// Bowring's method with two fixed evaluations.
extern "C" void kp_cart_to_curv(double a, double e2, double x, double y, double z,
                                double *phi, double *lambda, double *h)
{
    const double p = std::sqrt(x * x + y * y);
    const double b = a * std::sqrt(1.0 - e2);
    const double k = b / a;
    if (kp_eq(p, 0.0)) {
        *lambda = 0.0;
        *phi = z >= 0.0 ? kHalfPi : -kHalfPi;
        *h = std::fabs(z) - b;
        return;
    }
    *lambda = std::atan2(y, x);
    const double ep2 = e2 / (1.0 - e2);
    const double u0 = std::atan2(a * z, b * p);
    const double phi1 = fold_latitude(
        std::atan2(z + b * ep2 * cube(std::sin(u0)), p - a * e2 * cube(std::cos(u0))));
    const double u1 = std::atan2(k * std::tan(phi1), 1.0);
    const double lat = fold_latitude(
        std::atan2(z + b * ep2 * cube(std::sin(u1)), p - a * e2 * cube(std::cos(u1))));
    *phi = lat;
    const double u2 = std::atan2(k * std::tan(lat), 1.0);
    *h = std::sin(lat) * (z - b * std::sin(u2)) + std::cos(lat) * (p - a * std::cos(u2));
}
