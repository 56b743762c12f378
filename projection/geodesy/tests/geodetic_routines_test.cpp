#include "kp_geodetic.h"

#include <gtest/gtest.h>
#include "vlm_build_paths.h"
#include <vector>
#include <string>
#include <sstream>
#include <fstream>

#include <cmath>
#include <limits>

namespace geodetic_routines_test
{

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kA = 6378137.0;
constexpr double kE2 = 0.0066943799901413165;  // WGS 84

TEST(GeodeticDelta, WrapsIntoClosedHalfTurnRange)
{
    EXPECT_EQ(kp_delta(kPi), kPi);
    EXPECT_EQ(kp_delta(-kPi), -kPi);
    EXPECT_DOUBLE_EQ(kp_delta(3.0 * kPi), kPi);
    EXPECT_DOUBLE_EQ(kp_delta(7.0), 7.0 - 2.0 * kPi);
    EXPECT_DOUBLE_EQ(kp_delta(-7.0), -7.0 + 2.0 * kPi);
    EXPECT_EQ(kp_delta(0.5), 0.5);
}

TEST(GeodeticEq, RelativeToleranceAndNaN)
{
    EXPECT_EQ(kp_eq(1.0, 1.0 + std::ldexp(1.0, -49)), 1);
    EXPECT_EQ(kp_eq(0.0, 1e-14), 0);
    EXPECT_EQ(kp_eq(1e10, 1e10 + 1e-5), 1);  // tolerance grows with the values
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(kp_eq(nan, nan), 0);
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(kp_eq(inf, 3.280839895), 0);  // the tolerance of an infinity is unbounded
    EXPECT_EQ(kp_eq(-1.0, -inf), 0);
}

TEST(GeodeticLatitudes, SphereLeavesEveryLatitudeAlone)
{
    using Fn = double (*)(double, double);
    const Fn fns[] = {kp_phi_to_chi, kp_chi_to_phi, kp_phi_to_beta, kp_beta_to_phi, kp_phi_to_mu,
                      kp_mu_to_phi,  kp_phi_to_eta, kp_eta_to_phi,  kp_phi_to_phig, kp_phig_to_phi,
                      kp_phig_to_eta};
    for (Fn fn : fns)
        for (double phi : {-1.2, -0.3, 0.0, 0.7, 1.5})
            EXPECT_NEAR(fn(0.0, phi), phi, 1e-15) << phi;
    EXPECT_DOUBLE_EQ(kp_q(kA, 0.0, 0.6), kA * 0.6);
    EXPECT_DOUBLE_EQ(kp_q90(kA, 0.0), kA * kPi / 2.0);
    EXPECT_DOUBLE_EQ(kp_auth_r(kA, 0.0), kA);
}

TEST(GeodeticLatitudes, SeriesPairsInvertEachOther)
{
    struct Pair {
        const char *name;
        double (*to)(double, double);
        double (*from)(double, double);
        double tolerance;
    };
    // The truncated series invert each other to the size of their dropped terms.
    const Pair pairs[] = {{"conformal", kp_phi_to_chi, kp_chi_to_phi, 1e-11},
                          {"authalic", kp_phi_to_beta, kp_beta_to_phi, 1e-9},
                          {"rectifying", kp_phi_to_mu, kp_mu_to_phi, 1e-11},
                          {"reduced", kp_phi_to_eta, kp_eta_to_phi, 1e-14},
                          {"geocentric", kp_phi_to_phig, kp_phig_to_phi, 1e-14}};
    for (const Pair &p : pairs)
        for (double deg : {-80.0, -45.0, -10.0, 10.0, 33.0, 60.0, 89.0}) {
            const double phi = deg * kDeg;
            const double aux = p.to(kE2, phi);
            EXPECT_NE(aux, phi) << p.name;
            EXPECT_NEAR(p.from(kE2, aux), phi, p.tolerance) << p.name << " " << deg;
        }
}

// The reduced latitude of a point found from its geocentric latitude.
TEST(GeodeticLatitudes, GeocentricToReduced)
{
    for (double deg : {-90.0, -60.0, -10.0, 0.0, 33.0, 89.0, 90.0}) {
        const double phi = deg * kDeg;
        EXPECT_NEAR(kp_phig_to_eta(kE2, kp_phi_to_phig(kE2, phi)), kp_phi_to_eta(kE2, phi), 1e-15) << deg;
    }
}

// Closed forms of the conformal and authalic latitudes; the series match them
// to the size of their dropped terms.
double exact_chi(double phi)
{
    const double e = std::sqrt(kE2), s = std::sin(phi);
    return 2.0 * std::atan(std::tan(kPi / 4.0 + phi / 2.0) * std::pow((1.0 - e * s) / (1.0 + e * s), e / 2.0)) -
           kPi / 2.0;
}

double authalic_q(double phi)
{
    const double e = std::sqrt(kE2), s = std::sin(phi);
    return (1.0 - kE2) * (s / (1.0 - kE2 * s * s) - std::log((1.0 - e * s) / (1.0 + e * s)) / (2.0 * e));
}

TEST(GeodeticLatitudes, SeriesMatchClosedForms)
{
    for (double deg : {-75.0, -30.0, 15.0, 45.0, 70.0, 88.0}) {
        const double phi = deg * kDeg;
        EXPECT_NEAR(kp_phi_to_chi(kE2, phi), exact_chi(phi), 5e-12) << deg;
        EXPECT_NEAR(kp_phi_to_beta(kE2, phi), std::asin(authalic_q(phi) / authalic_q(kPi / 2.0)), 5e-10) << deg;
        EXPECT_NEAR(kp_phi_to_mu(kE2, phi), kPi / 2.0 * kp_q(kA, kE2, phi) / kp_q90(kA, kE2), 1e-12) << deg;
    }
}

TEST(GeodeticArc, Wgs84MeridianArcAndAuthalicRadius)
{
    EXPECT_NEAR(kp_q(kA, kE2, 45.0 * kDeg), 4984944.378, 0.0005);
    EXPECT_NEAR(kp_q90(kA, kE2), 10001965.729, 0.0005);
    EXPECT_NEAR(kp_q(kA, kE2, 90.0 * kDeg), kp_q90(kA, kE2), 1e-6);
    EXPECT_DOUBLE_EQ(kp_q(kA, kE2, -0.5), -kp_q(kA, kE2, 0.5));
    EXPECT_NEAR(kp_auth_r(kA, kE2), 6371007.18, 0.005);
}

TEST(GeodeticArc, RadiiOfCurvature)
{
    EXPECT_DOUBLE_EQ(kp_n(kA, kE2, 0.0), kA);
    EXPECT_DOUBLE_EQ(kp_m(kA, kE2, 0.0), kA * (1.0 - kE2));
    // At the pole both radii equal a^2 / b.
    const double b = kA * std::sqrt(1.0 - kE2);
    EXPECT_NEAR(kp_n(kA, kE2, kPi / 2.0), kA * kA / b, 1e-6);
    EXPECT_NEAR(kp_m(kA, kE2, kPi / 2.0), kA * kA / b, 1e-6);
    EXPECT_DOUBLE_EQ(kp_w(kE2, 0.0), 1.0);
}

TEST(GeodeticReducedLatitude, FoldsAndKeepsPoleExact)
{
    EXPECT_EQ(kp_phi_to_eta(kE2, kPi / 2.0), kPi / 2.0);
    EXPECT_EQ(kp_phi_to_eta(kE2, 100.0 * kDeg), kp_phi_to_eta(kE2, 80.0 * kDeg));
    EXPECT_EQ(kp_phi_to_eta(kE2, -100.0 * kDeg), -kp_phi_to_eta(kE2, 100.0 * kDeg));
    EXPECT_NEAR(kp_phi_to_eta(kE2, 45.0 * kDeg), std::atan(std::sqrt(1.0 - kE2)), 1e-15);
}

TEST(GeodeticGeocentric, RoundTripWithinMillimetre)
{
    const double points[][3] = {{45.0, 7.0, 250.0}, {-33.9, 151.2, 0.0}, {0.0, -179.9, -50.0},
                                {89.5, 10.0, 3000.0}, {-60.0, -75.0, 12000.0}};
    for (const auto &p : points) {
        double x, y, z, phi, lambda, h;
        kp_curv_to_cart(kA, kE2, p[0] * kDeg, p[1] * kDeg, p[2], &x, &y, &z);
        kp_cart_to_curv(kA, kE2, x, y, z, &phi, &lambda, &h);
        EXPECT_NEAR(phi * kA, p[0] * kDeg * kA, 1e-3) << p[0];
        EXPECT_NEAR(lambda * kA, p[1] * kDeg * kA, 1e-3) << p[1];
        EXPECT_NEAR(h, p[2], 1e-3) << p[2];
    }
    double x, y, z;
    kp_curv_to_cart(kA, kE2, 0.0, 0.0, 0.0, &x, &y, &z);
    EXPECT_EQ(x, kA);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(z, 0.0);
}

TEST(GeodeticGeocentric, PolarAxisAndCentre)
{
    const double b = kA * std::sqrt(1.0 - kE2);
    struct Case {
        double z, phi, h;
    };
    const Case cases[] = {{b, kPi / 2.0, 0.0}, {-b, -kPi / 2.0, 0.0}, {0.0, kPi / 2.0, -b}};
    for (const Case &c : cases) {
        double phi, lambda, h;
        kp_cart_to_curv(kA, kE2, 0.0, 0.0, c.z, &phi, &lambda, &h);
        EXPECT_EQ(phi, c.phi);
        EXPECT_EQ(lambda, 0.0);
        EXPECT_NEAR(h, c.h, 1e-9);
    }
}

struct GeocentricReference {
    bool from_geodetic;
    double a, inverse_f;
    double lat, lon, h, x, y, z;
};

std::vector<GeocentricReference> read_geocentric_reference()
{
    std::vector<GeocentricReference> rows;
    std::ifstream in(std::string(vlm_build::source_dir) +
                     "/projection/geodesy/tests/data/geocentric_reference.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string tag;
        fields >> tag;
        GeocentricReference r{};
        r.from_geodetic = tag == "geodetic";
        if (!r.from_geodetic && tag != "geocentric")
            continue;
        fields >> r.a >> r.inverse_f;
        if (r.from_geodetic)
            fields >> r.lat >> r.lon >> r.h >> r.x >> r.y >> r.z;
        else
            fields >> r.x >> r.y >> r.z >> r.lat >> r.lon >> r.h;
        rows.push_back(r);
    }
    return rows;
}

// Against an independent tool on three ellipsoids and a sphere: geocentric
// coordinates of positions from the poles to geostationary height to 10
// micrometres (the Clarke 1866 axes round its flattening by a micrometre);
// geodetic positions of those coordinates, and of points within 100 km of
// the surface, to a millimetre along the ground and in height. Further out
// the tool's own inverse drifts (18 cm at 2000 km deep, 56 km at 140 km from
// the centre): there the position found goes back to its point to 1 mm, except
// within 1000 km of the centre, where Bowring's two evaluations stop short
// (0.6 m at 140 km).
TEST(GeodeticGeocentric, AgreesWithReference)
{
    const std::vector<GeocentricReference> rows = read_geocentric_reference();
    ASSERT_EQ(rows.size(), 116u);
    for (const GeocentricReference &r : rows) {
        const double f = r.inverse_f == 0.0 ? 0.0 : 1.0 / r.inverse_f;
        const double e2 = f * (2.0 - f);
        std::ostringstream where;
        where << r.a << " " << r.lat << " " << r.lon << " " << r.h << " / " << r.x << " " << r.y
              << " " << r.z;
        if (r.from_geodetic) {
            double x, y, z;
            kp_curv_to_cart(r.a, e2, r.lat * kDeg, r.lon * kDeg, r.h, &x, &y, &z);
            EXPECT_NEAR(x, r.x, 1e-5) << where.str();
            EXPECT_NEAR(y, r.y, 1e-5) << where.str();
            EXPECT_NEAR(z, r.z, 1e-5) << where.str();
        }
        double phi, lambda, h;
        kp_cart_to_curv(r.a, e2, r.x, r.y, r.z, &phi, &lambda, &h);
        if (!r.from_geodetic && std::fabs(r.h) > 1e5) {
            if (std::hypot(r.x, r.y, r.z) < 1e6)
                continue;
            double x, y, z;
            kp_curv_to_cart(r.a, e2, phi, lambda, h, &x, &y, &z);
            EXPECT_LT(std::hypot(x - r.x, y - r.y, z - r.z), 1e-3) << where.str();
            continue;
        }
        const double radius = r.a + std::fabs(r.h);
        EXPECT_NEAR((phi - r.lat * kDeg) * radius, 0.0, 1e-3) << where.str();
        if (std::fabs(r.lat) != 90.0) {
            EXPECT_NEAR(std::remainder(lambda - r.lon * kDeg, 2.0 * kPi) * radius *
                            std::cos(r.lat * kDeg),
                        0.0, 1e-3)
                << where.str();
        }
        EXPECT_NEAR(h, r.h, 1e-3) << where.str();
    }
}

double sine_minus(double x, double *target) { return std::sin(x) - *target; }

double two_theta_equation(double theta, double *k)
{
    return 2.0 * theta + std::sin(2.0 * theta) - *k;
}

double always_nan(double, double *) { return std::numeric_limits<double>::quiet_NaN(); }

TEST(GeodeticZeroin, FindsRootsInsideBracket)
{
    double target = 0.5;
    EXPECT_NEAR(kp_zeroin(&target, sine_minus), kPi / 6.0, 1e-14);
    double k = kPi * std::sin(40.0 * kDeg);
    const double theta = kp_zeroin(&k, two_theta_equation);
    EXPECT_NEAR(two_theta_equation(theta, &k), 0.0, 1e-13);
    double zero = 0.0;  // root at the left end of the bracket
    EXPECT_EQ(kp_zeroin(&zero, sine_minus), 0.0);
    double one = 1.0;  // root at the right end
    EXPECT_NEAR(kp_zeroin(&one, sine_minus), kPi / 2.0, 1e-7);
}

TEST(GeodeticZeroin, NaNFunctionEndsWithNaN)
{
    double unused = 0.0;
    EXPECT_TRUE(std::isnan(kp_zeroin(&unused, always_nan)));
    EXPECT_TRUE(std::isnan(kp_zeroin(&unused, nullptr)));
}

}  // namespace

} // namespace geodetic_routines_test
