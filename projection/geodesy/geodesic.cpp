// Inverse and direct geodesic problems: closed spherical formulas on a
// sphere, Vincenty's series on the auxiliary sphere of a spheroid. Vincenty's
// inverse iteration converges slowly, and then not at all, as the points near
// each other's antipode; there the robust solver takes over.
#include "kp_geodetic.h"

#include "geodesy/geodesic_robust.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTol = KP_GEODETIC_TOLERANCE;
// Beyond 20 degrees from the antipode Vincenty's iteration settles within a
// dozen steps and its azimuths agree with the exact solution to a few
// micro-arc-seconds; nearer, the robust solver is both faster and exact.
constexpr double kCosRobustZone = -0.93969262078590838;  // cos(160 degrees)
// A limit on work: an iteration that has not settled by then hands over to
// the robust solver.
constexpr int kOrdinaryMaxIterations = 30;
// Vincenty's direct iteration settles in a handful of steps for every
// distance; the limit only stops it on NaN-free input that oscillates.
constexpr int kDirectMaxIterations = 200;

// Cosine that is exactly 0 at exactly +-pi/2, sine exactly 0 at exactly +-pi.
double guarded_cos(double x) { return (x == kHalfPi || x == -kHalfPi) ? 0.0 : std::cos(x); }
double guarded_sin(double x) { return (x == kPi || x == -kPi) ? 0.0 : std::sin(x); }

bool at_pole(double phi) { return kp_eq(std::fabs(phi), kHalfPi) != 0; }

void store(double *out, double value)
{
    if (out != nullptr) *out = value;
}

// Azimuth leaving a pole towards (or arriving at a pole from) longitude lambda.
double polar_azimuth(double phi, double lambda) { return phi >= 0.0 ? kp_delta(kPi - lambda) : lambda; }

struct Spheroid {
    double a, e2, f, b, ep2;
    explicit Spheroid(double a_, double e2_)
        : a(a_), e2(e2_), f(1.0 - std::sqrt(1.0 - e2_)), b((1.0 - f) * a_), ep2(e2_ / (1.0 - e2_))
    {
    }
};

double vincenty_a(double u2) { return 1.0 + (u2 / 16384.0) * (4096.0 + u2 * (-768.0 + u2 * (320.0 - 175.0 * u2))); }
double vincenty_b(double u2) { return (u2 / 1024.0) * (256.0 + u2 * (-128.0 + u2 * (74.0 - 47.0 * u2))); }

double delta_sigma(double bb, double sin_s, double cos_s, double cos2sm)
{
    return bb * sin_s *
           (cos2sm + (bb / 4.0) * (cos_s * (2.0 * cos2sm * cos2sm - 1.0) -
                                   (bb / 6.0) * cos2sm * (4.0 * sin_s * sin_s - 3.0) *
                                       (4.0 * cos2sm * cos2sm - 3.0)));
}

double lambda_correction(double f, double cos2a, double sin_a, double sigma, double sin_s, double cos_s,
                         double cos2sm)
{
    const double q = (f / 16.0) * cos2a * (4.0 + f * (4.0 - 3.0 * cos2a));
    return (1.0 - q) * f * sin_a * (sigma + q * sin_s * (cos2sm + q * cos_s * (2.0 * cos2sm * cos2sm - 1.0)));
}

struct Endpoints {
    double lambda1, phi1, lambda2, phi2, dl;
    double sin_u1, cos_u1, sin_u2, cos_u2;
};

void inverse_sphere(double a, const Endpoints &p, double *s, double *az12, double *az21)
{
    const double cp1 = guarded_cos(p.phi1), cp2 = guarded_cos(p.phi2);
    const double sp1 = std::sin(p.phi1), sp2 = std::sin(p.phi2);
    const double sdl = guarded_sin(p.dl), cdl = guarded_cos(p.dl);
    const double h1 = std::sin((p.phi2 - p.phi1) / 2.0), h2 = std::sin(p.dl / 2.0);
    store(s, 2.0 * a * std::asin(std::sqrt(h1 * h1 + cp1 * cp2 * h2 * h2)));
    store(az12, at_pole(p.phi1) ? polar_azimuth(p.phi1, p.lambda2)
                                : std::atan2(cp2 * sdl, cp1 * sp2 - sp1 * cp2 * cdl));
    store(az21, at_pole(p.phi2) ? polar_azimuth(p.phi2, p.lambda1)
                                : kp_delta(std::atan2(cp1 * sdl, cp1 * sp2 * cdl - sp1 * cp2) + kPi));
}

double back_azimuth(const Endpoints &p, double sin_l, double cos_l)
{
    if (at_pole(p.phi2)) return polar_azimuth(p.phi2, p.lambda1);
    return kp_delta(std::atan2(p.cos_u1 * sin_l, p.cos_u1 * p.sin_u2 * cos_l - p.sin_u1 * p.cos_u2) + kPi);
}

void inverse_robust(const Spheroid &sph, const Endpoints &p, double *s, double *az12, double *az21)
{
    const kp::GeodesicSolution g = kp::geodesic_inverse_robust(sph.a, sph.f, p.phi1, p.phi2, p.dl);
    store(s, g.s12);
    store(az12, at_pole(p.phi1) ? polar_azimuth(p.phi1, p.lambda2) : g.azi1);
    store(az21, at_pole(p.phi2) ? polar_azimuth(p.phi2, p.lambda1) : kp_delta(g.azi2 + kPi));
}

void inverse_spheroid(const Spheroid &sph, const Endpoints &p, double *s, double *az12, double *az21)
{
    const double f = sph.f;
    const double su1 = p.sin_u1, cu1 = p.cos_u1, su2 = p.sin_u2, cu2 = p.cos_u2;
    double lambda = p.dl;
    double sin_s = 0.0, cos_s = 0.0, sigma = 0.0, sin_a = 0.0, cos2a = 0.0, cos2sm = 0.0;
    double next = lambda;

    for (int count = 0;;) {
        const double sin_l = std::sin(lambda), cos_l = std::cos(lambda);
        const double t = cu1 * su2 - su1 * cu2 * cos_l;
        sin_s = std::sqrt((cu2 * sin_l) * (cu2 * sin_l) + t * t);
        cos_s = cu1 * cu2 * cos_l + su1 * su2;
        sigma = std::atan2(sin_s, cos_s);
        if (sin_s == 0.0 || (count == 0 && cos_s < kCosRobustZone)) return inverse_robust(sph, p, s, az12, az21);
        sin_a = cu1 * cu2 * sin_l / sin_s;
        const double ca = std::cos(std::asin(sin_a));
        cos2a = ca * ca;
        cos2sm = cos_s - 2.0 * su1 * su2 / cos2a;
        next = p.dl + lambda_correction(f, cos2a, sin_a, sigma, sin_s, cos_s, cos2sm);
        ++count;
        if (!(std::fabs(next) <= kPi) || count > kOrdinaryMaxIterations) return inverse_robust(sph, p, s, az12, az21);
        if (kp_eq(next, lambda)) break;
        lambda = next;
    }

    const double u2 = sph.ep2 * cos2a;
    const double bb = vincenty_b(u2);
    store(s, sph.b * vincenty_a(u2) * (sigma - delta_sigma(bb, sin_s, cos_s, cos2sm)));
    const double sin_l = std::sin(next), cos_l = std::cos(next);
    store(az12, at_pole(p.phi1) ? polar_azimuth(p.phi1, p.lambda2)
                                : std::atan2(cu2 * sin_l, cu1 * su2 - su1 * cu2 * cos_l));
    store(az21, back_azimuth(p, sin_l, cos_l));
}

}  // namespace

extern "C" void kp_geodesic_distance(double a, double e2, double lambda1, double phi1, double lambda2,
                                     double phi2, double *s, double *az12, double *az21)
{
    Endpoints p{lambda1, phi1, lambda2, phi2, kp_delta(lambda2 - lambda1), 0.0, 0.0, 0.0, 0.0};
    if (!std::isfinite(phi1) || !std::isfinite(phi2) || !std::isfinite(p.dl)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        store(s, nan);
        store(az12, nan);
        store(az21, nan);
        return;
    }
    if (kp_eq(phi1, phi2) && (std::fabs(p.dl) <= kTol || at_pole(phi1))) {
        store(s, 0.0);
        store(az12, 0.0);
        store(az21, 0.0);
        return;
    }
    if (e2 < kTol) return inverse_sphere(a, p, s, az12, az21);

    const Spheroid sph(a, e2);
    const double u1 = kp_phi_to_eta(e2, phi1), u2 = kp_phi_to_eta(e2, phi2);
    p.sin_u1 = std::sin(u1);
    p.cos_u1 = guarded_cos(u1);
    p.sin_u2 = std::sin(u2);
    p.cos_u2 = guarded_cos(u2);
    inverse_spheroid(sph, p, s, az12, az21);
}

extern "C" void kp_geodesic_coordinate(double a, double e2, double lambda1, double phi1, double s, double az12,
                                       double *lambda2, double *phi2)
{
    const double alpha1 = kp_delta(az12);
    if (at_pole(phi1)) lambda1 = 0.0;
    const double sin_a1 = guarded_sin(alpha1), cos_a1 = guarded_cos(alpha1);

    if (e2 < kTol) {
        const double sigma = s / a;
        const double sin_s = guarded_sin(sigma), cos_s = guarded_cos(sigma);
        const double cp1 = guarded_cos(phi1), sp1 = std::sin(phi1);
        if (at_pole(phi1) && kp_eq(sigma, kPi))
            store(lambda2, phi1 >= 0.0 ? kp_delta(kPi - alpha1) : alpha1);
        else
            store(lambda2, kp_delta(std::atan2(sin_s * sin_a1, cp1 * cos_s - sp1 * sin_s * cos_a1) + lambda1));
        store(phi2, std::asin(cp1 * sin_s * cos_a1 + sp1 * cos_s));
        return;
    }

    const Spheroid sph(a, e2);
    const double f = sph.f;
    const double u1 = kp_phi_to_eta(e2, phi1);
    const double su1 = std::sin(u1), cu1 = guarded_cos(u1);
    const double sigma1 = std::atan2(std::tan(u1), cos_a1);
    const double sin_a = cu1 * sin_a1;
    const double cos2a = 1.0 - sin_a * sin_a;
    const double u2 = sph.ep2 * cos2a;
    const double aa = vincenty_a(u2), bb = vincenty_b(u2);
    const double sigma0 = s / (sph.b * aa);

    double sigma = sigma0;
    for (int iteration = 0;; ++iteration) {
        const double cos2sm = std::cos(2.0 * sigma1 + sigma);
        const double next =
            sigma0 + delta_sigma(bb, guarded_sin(sigma), guarded_cos(sigma), cos2sm);
        const bool settled = kp_eq(next, sigma) != 0;
        sigma = next;
        if (std::isnan(sigma)) break;
        if (settled || iteration + 1 >= kDirectMaxIterations) break;
    }
    if (std::isnan(sigma)) {
        store(lambda2, std::numeric_limits<double>::quiet_NaN());
        store(phi2, std::numeric_limits<double>::quiet_NaN());
        return;
    }

    const double sin_s = guarded_sin(sigma), cos_s = guarded_cos(sigma);
    const double cos2sm = std::cos(2.0 * sigma1 + sigma);
    const double lambda = std::atan2(sin_s * sin_a1, cu1 * cos_s - su1 * sin_s * cos_a1);
    const double big_l = lambda - lambda_correction(f, cos2a, sin_a, sigma, sin_s, cos_s, cos2sm);
    store(lambda2, kp_delta(big_l + lambda1));
    const double t = su1 * sin_s - cu1 * cos_s * cos_a1;
    store(phi2, std::atan2(su1 * cos_s + cu1 * sin_s * cos_a1, (1.0 - f) * std::sqrt(sin_a * sin_a + t * t)));
}
