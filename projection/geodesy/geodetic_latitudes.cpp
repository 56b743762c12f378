// Auxiliary latitudes, meridian arc and authalic radius.
#include "kp_geodetic.h"

#include "geodesy/geodetic_series.h"

#include <cmath>

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.14159265358979323846;

// Applies f to |x| and gives the result the sign of x.
template <typename F>
double odd(double x, F f)
{
    const double r = f(std::fabs(x));
    return x < 0.0 ? -r : r;
}

}  // namespace

extern "C" double kp_phi_to_chi(double e2, double phi)
{
    const double e4 = e2 * e2, e6 = e4 * e2, e8 = e6 * e2;
    const double a2 = -(e2 / 2.0 + 5.0 * e4 / 24.0 + 3.0 * e6 / 32.0 + 281.0 * e8 / 5760.0);
    const double a4 = 5.0 * e4 / 48.0 + 7.0 * e6 / 80.0 + 697.0 * e8 / 11520.0;
    const double a6 = -(13.0 * e6 / 480.0 + 461.0 * e8 / 13440.0);
    const double a8 = 1237.0 * e8 / 161280.0;
    return phi + kp::sine_series4(phi, a2, a4, a6, a8);
}

extern "C" double kp_chi_to_phi(double e2, double chi)
{
    const double e4 = e2 * e2, e6 = e4 * e2, e8 = e6 * e2;
    const double b2 = e2 / 2.0 + 5.0 * e4 / 24.0 + e6 / 12.0 + 13.0 * e8 / 360.0;
    const double b4 = 7.0 * e4 / 48.0 + 29.0 * e6 / 240.0 + 811.0 * e8 / 11520.0;
    const double b6 = 7.0 * e6 / 120.0 + 81.0 * e8 / 1120.0;
    const double b8 = 4279.0 * e8 / 161280.0;
    return chi + kp::sine_series4(chi, b2, b4, b6, b8);
}

extern "C" double kp_phi_to_beta(double e2, double phi)
{
    const double c2 = e2 * (1.0 / 3.0 + e2 * (31.0 / 180.0 + e2 * (59.0 / 560.0)));
    const double c4 = e2 * (e2 * (17.0 / 360.0 + e2 * (61.0 / 1260.0)));
    const double c6 = e2 * (e2 * (e2 * (383.0 / 45360.0)));
    return odd(phi, [&](double p) {
        return p - c2 * std::sin(2.0 * p) + c4 * std::sin(4.0 * p) - c6 * std::sin(6.0 * p);
    });
}

extern "C" double kp_beta_to_phi(double e2, double beta)
{
    const double d2 = e2 * (1.0 / 3.0 + e2 * (31.0 / 180.0 + e2 * (517.0 / 5040.0)));
    const double d4 = e2 * (e2 * (23.0 / 360.0 + e2 * (251.0 / 3780.0)));
    const double d6 = e2 * (e2 * (e2 * (761.0 / 45360.0)));
    return odd(beta, [&](double b) {
        return b + d2 * std::sin(2.0 * b) + d4 * std::sin(4.0 * b) + d6 * std::sin(6.0 * b);
    });
}

extern "C" double kp_phi_to_mu(double e2, double phi)
{
    const double n = kp::third_flattening(e2);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
    const double c2 = 3.0 * n / 2.0 - 9.0 * n3 / 16.0 + 3.0 * n5 / 32.0;
    const double c4 = 15.0 * n2 / 16.0 - 15.0 * n4 / 32.0;
    const double c6 = 35.0 * n3 / 48.0 - 105.0 * n5 / 256.0;
    const double c8 = 315.0 * n4 / 512.0;
    return odd(phi, [&](double p) {
        return p - c2 * std::sin(2.0 * p) + c4 * std::sin(4.0 * p) - c6 * std::sin(6.0 * p) +
               c8 * std::sin(8.0 * p);
    });
}

extern "C" double kp_mu_to_phi(double e2, double mu)
{
    const double n = kp::third_flattening(e2);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n;
    const double b2 = 3.0 * n / 2.0 - 27.0 * n3 / 32.0;
    const double b4 = 21.0 * n2 / 16.0 - 55.0 * n4 / 32.0;
    const double b6 = 151.0 * n3 / 96.0;
    const double b8 = 1097.0 * n4 / 512.0;
    return mu + kp::sine_series4(mu, b2, b4, b6, b8);
}

namespace {

// Reduced latitude and its inverse share everything but the tangent factor.
double reduced_latitude(double phi, double tan_factor)
{
    const double sign = std::sin(phi) < 0.0 ? -1.0 : 1.0;
    double t = std::fabs(std::fmod(phi, kPi));
    if (t > kHalfPi) t = kPi - t;
    const double eta = kp_eq(t, kHalfPi) ? t : std::atan2(tan_factor * std::tan(t), 1.0);
    return sign * eta;
}

}  // namespace

extern "C" double kp_phi_to_eta(double e2, double phi)
{
    return reduced_latitude(phi, std::sqrt(1.0 - e2));
}

extern "C" double kp_eta_to_phi(double e2, double eta)
{
    return reduced_latitude(eta, 1.0 / std::sqrt(1.0 - e2));
}

extern "C" double kp_phi_to_phig(double e2, double phi)
{
    return std::atan2((1.0 - e2) * std::sin(phi), std::cos(phi));
}

extern "C" double kp_phig_to_phi(double e2, double phig)
{
    return std::atan2(std::sin(phig), (1.0 - e2) * std::cos(phig));
}

extern "C" double kp_phig_to_eta(double e2, double phig)
{
    return std::atan2(std::sin(phig), std::sqrt(1.0 - e2) * std::cos(phig));
}

extern "C" double kp_q(double a, double e2, double phi)
{
    const double n = kp::third_flattening(e2);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n;
    const double c0 = 1.0 + n2 / 4.0 + n4 / 64.0;
    const double c2 = -(3.0 * n / 2.0 - 3.0 * n3 / 16.0);
    const double c4 = 15.0 * n2 / 16.0 - 15.0 * n4 / 64.0;
    const double c6 = -(35.0 * n3 / 48.0);
    const double c8 = 315.0 * n4 / 512.0;
    return a / (1.0 + n) * (c0 * phi + kp::sine_series4(phi, c2, c4, c6, c8));
}

extern "C" double kp_q90(double a, double e2)
{
    const double n = kp::third_flattening(e2);
    const double n2 = n * n, n4 = n2 * n2;
    return a * kHalfPi * (1.0 + n2 / 4.0 + n4 / 64.0) / (1.0 + n);
}

extern "C" double kp_auth_r(double a, double e2)
{
    const double ep2 = e2 / (1.0 - e2);
    double p = -220652.0 / 467775.0;
    p = p * ep2 + 7034.0 / 14175.0;
    p = p * ep2 - 100.0 / 189.0;
    p = p * ep2 + 26.0 / 45.0;
    p = p * ep2 - 2.0 / 3.0;
    p = p * ep2 + 1.0;
    return a / std::sqrt(1.0 - e2) * p;
}
