// Angle wrapping, tolerant equality and radii of curvature.
#include "kp_geodetic.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
}  // namespace

extern "C" double kp_delta(double angle)
{
    const double r = std::fmod(angle, kTwoPi);
    if (r < 0.0 && r < -kPi) return r + kTwoPi;
    if (r >= 0.0 && r > kPi) return r - kTwoPi;
    return r;
}

extern "C" int kp_eq(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return 0;
    return std::fabs(x - y) <= KP_GEODETIC_TOLERANCE * (1.0 + (std::fabs(x) + std::fabs(y)) / 2.0) ? 1 : 0;
}

extern "C" double kp_w(double e2, double phi)
{
    const double s = std::sin(phi);
    return std::sqrt(1.0 - e2 * s * s);
}

extern "C" double kp_m(double a, double e2, double phi)
{
    const double w = kp_w(e2, phi);
    return a * (1.0 - e2) / (w * w * w);
}

extern "C" double kp_n(double a, double e2, double phi)
{
    return a / kp_w(e2, phi);
}
