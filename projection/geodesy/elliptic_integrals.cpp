// Arithmetic-geometric mean, Carlson's integrals and the elliptic integrals
// built on them.
#include "kp_complex.h"

#include "geodesy/elliptic_internal.h"
#include "kp_geodetic.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kCarlsonTolerance = 0.001;
// Each duplication step shrinks the spread of the arguments fourfold, so any
// finite arguments with at most one zero settle within a few dozen steps.
constexpr int kCarlsonMaxSteps = 100;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool all_small(double x, double y, double z)
{
    return std::fabs(x) < kCarlsonTolerance && std::fabs(y) < kCarlsonTolerance &&
           std::fabs(z) < kCarlsonTolerance;
}

}  // namespace

extern "C" int kp_agm(double *a, double *b, double *c, int n)
{
    for (int k = 1; k < n; ++k) {
        a[k] = (a[k - 1] + b[k - 1]) / 2.0;
        b[k] = std::sqrt(a[k - 1] * b[k - 1]);
        c[k] = (a[k - 1] - b[k - 1]) / 2.0;
        if (std::fabs(c[k]) < KP_GEODETIC_TOLERANCE) return k;
    }
    return n - 1;
}

extern "C" double kp_carlson_rf(double x, double y, double z)
{
    for (int step = 0; step < kCarlsonMaxSteps; ++step) {
        const double mu = (x + y + z) / 3.0;
        const double dx = (mu - x) / mu, dy = (mu - y) / mu, dz = (mu - z) / mu;
        if (std::isnan(dx) || std::isnan(dy) || std::isnan(dz)) return kNaN;
        if (all_small(dx, dy, dz)) {
            const double e2 = dx * dy - dz * dz;
            const double e3 = dx * dy * dz;
            return (1.0 + (e2 / 24.0 - 1.0 / 10.0 - (3.0 / 44.0) * e3) * e2 + e3 / 14.0) / std::sqrt(mu);
        }
        const double sx = std::sqrt(x), sy = std::sqrt(y), sz = std::sqrt(z);
        const double lambda = sx * (sy + sz) + sy * sz;
        x = (x + lambda) / 4.0;
        y = (y + lambda) / 4.0;
        z = (z + lambda) / 4.0;
    }
    return kNaN;
}

extern "C" double kp_carlson_rd(double x, double y, double z)
{
    double sum = 0.0, fac = 1.0;
    for (int step = 0; step < kCarlsonMaxSteps; ++step) {
        const double mu = (x + y + 3.0 * z) / 5.0;
        const double dx = (mu - x) / mu, dy = (mu - y) / mu, dz = (mu - z) / mu;
        if (std::isnan(dx) || std::isnan(dy) || std::isnan(dz)) return kNaN;
        if (all_small(dx, dy, dz)) {
            const double ea = dx * dy, eb = dz * dz;
            const double ec = ea - eb, ed = ea - 6.0 * eb, ee = ed + 2.0 * ec;
            return 3.0 * sum +
                   fac *
                       (1.0 + ed * (-3.0 / 14.0 + (9.0 / 88.0) * ed - (9.0 / 52.0) * dz * ee) +
                        dz * ((1.0 / 6.0) * ee + dz * (-(9.0 / 22.0) * ec + (3.0 / 26.0) * dz * ea))) /
                       (mu * std::sqrt(mu));
        }
        const double sx = std::sqrt(x), sy = std::sqrt(y), sz = std::sqrt(z);
        const double lambda = sx * (sy + sz) + sy * sz;
        sum += fac / (sz * (z + lambda));
        fac /= 4.0;
        x = (x + lambda) / 4.0;
        y = (y + lambda) / 4.0;
        z = (z + lambda) / 4.0;
    }
    return kNaN;
}

extern "C" double kp_ellint1(double m) { return kp_carlson_rf(0.0, 1.0 - m, 1.0); }

extern "C" double kp_ellint2(double m)
{
    return kp_carlson_rf(0.0, 1.0 - m, 1.0) - (m / 3.0) * kp_carlson_rd(0.0, 1.0 - m, 1.0);
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// E up to the amplitude whose sine is s, for amplitudes within [-pi/2, pi/2].
double iellint2_of_sine(double s, double m)
{
    const double s2 = s * s;
    return s * kp_carlson_rf(1.0 - s2, 1.0 - m * s2, 1.0) -
           (m / 3.0) * s * s2 * kp_carlson_rd(1.0 - s2, 1.0 - m * s2, 1.0);
}

}  // namespace

// E(phi + k pi) = E(phi) + 2k E(m): the sine alone cannot tell the amplitudes
// of one period apart.
extern "C" double kp_iellint2amp(double phi, double m)
{
    if (!std::isfinite(phi)) return kNaN;
    const double periods = std::round(phi / kPi);
    const double within = iellint2_of_sine(std::sin(phi - periods * kPi), m);
    return periods == 0.0 ? within : within + 2.0 * periods * kp_ellint2(m);
}

extern "C" double kp_iellint2(double u, double m) { return kp_iellint2amp(kp::jacobi(u, m).am, m); }
