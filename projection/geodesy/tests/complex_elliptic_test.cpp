#include "kp_complex.h"

#include "geodesy/elliptic_internal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

namespace complex_elliptic_test
{

namespace {

constexpr double kPi = 3.14159265358979323846;
using Cx = std::complex<double>;

TEST(ComplexModulus, ScalesAndDoesNotOverflow)
{
    EXPECT_EQ(kp_zabs(3.0, 4.0), 5.0);
    EXPECT_EQ(kp_zabs(0.0, 0.0), 0.0);
    EXPECT_EQ(kp_zabs(-4.0, 3.0), 5.0);
    const double big = kp_zabs(1e300, 1e300);
    EXPECT_TRUE(std::isfinite(big));
    EXPECT_NEAR(big / 1e300, std::sqrt(2.0), 1e-15);
    EXPECT_EQ(kp_dcomp_abs(1e300, -1e300), big);
}

TEST(ComplexArgument, OriginAndBranchCut)
{
    EXPECT_EQ(kp_zarg(0.0, 0.0), 0.0);
    EXPECT_EQ(kp_zarg(-1.0, 0.0), kPi);
    EXPECT_EQ(kp_dcomp_arg(0.0, 2.0), kPi / 2.0);
}

// Each pair-of-doubles function checked against the standard complex library
// on points away from branch cuts.
TEST(ComplexPairFunctions, AgreeWithStandardComplex)
{
    using Unary = void (*)(double, double, double *, double *);
    struct Case {
        const char *name;
        Unary fn;
        Cx (*reference)(Cx);
    };
    const Case cases[] = {
        {"inv", kp_zinv, [](Cx z) { return 1.0 / z; }},
        {"exp", kp_zexp, [](Cx z) { return std::exp(z); }},
        {"log", kp_zlog, [](Cx z) { return std::log(z); }},
        {"sqrt", kp_zsqrt, [](Cx z) { return std::sqrt(z); }},
        {"asin", kp_zasin, [](Cx z) { return std::asin(z); }},
        {"atan", kp_zatan, [](Cx z) { return std::atan(z); }},
        {"tanh", kp_ztanh, [](Cx z) { return std::tanh(z); }},
        {"atanh", kp_zatanh, [](Cx z) { return std::atanh(z); }},
    };
    const Cx points[] = {{0.3, 0.4}, {-0.7, 0.2}, {1.5, -0.8}, {-0.2, -1.3}};
    for (const Case &c : cases)
        for (Cx z : points) {
            double re, im;
            c.fn(z.real(), z.imag(), &re, &im);
            const Cx want = c.reference(z);
            EXPECT_NEAR(re, want.real(), 1e-14) << c.name << z;
            EXPECT_NEAR(im, want.imag(), 1e-14) << c.name << z;
        }
    double re, im;
    kp_zmul(1.0, 2.0, 3.0, -4.0, &re, &im);
    EXPECT_EQ(Cx(re, im), Cx(11.0, 2.0));
    kp_zdiv(11.0, 2.0, 3.0, -4.0, &re, &im);
    EXPECT_NEAR(re, 1.0, 1e-15);
    EXPECT_NEAR(im, 2.0, 1e-15);
}

TEST(ComplexPairFunctions, SpecialValues)
{
    double re, im;
    kp_zsqrt(-4.0, 0.0, &re, &im);
    EXPECT_NEAR(re, 0.0, 1e-15);
    EXPECT_NEAR(im, 2.0, 1e-15);
    kp_zsqrt(0.0, 0.0, &re, &im);
    EXPECT_EQ(re, 0.0);
    EXPECT_EQ(im, 0.0);
    for (double x : {-3.0, -0.5, 0.25, 10.0}) {
        kp_zatan(x, 0.0, &re, &im);
        EXPECT_NEAR(re, std::atan(x), 1e-15);
        EXPECT_NEAR(im, 0.0, 1e-15);
    }
}

TEST(ComplexRecordFunctions, AgreeWithStandardComplex)
{
    using Unary = KP_DCOMPLEX (*)(KP_DCOMPLEX);
    struct Case {
        const char *name;
        Unary fn;
        Cx (*reference)(Cx);
    };
    const Case cases[] = {
        {"conjg", kp_dcomp_conjg, [](Cx z) { return std::conj(z); }},
        {"inv", kp_dcomp_inv, [](Cx z) { return 1.0 / z; }},
        {"exp", kp_dcomp_exp, [](Cx z) { return std::exp(z); }},
        {"log", kp_dcomp_log, [](Cx z) { return std::log(z); }},
        {"sqrt", kp_dcomp_sqrt, [](Cx z) { return std::sqrt(z); }},
        {"sin", kp_dcomp_sin, [](Cx z) { return std::sin(z); }},
        {"cos", kp_dcomp_cos, [](Cx z) { return std::cos(z); }},
        {"tan", kp_dcomp_tan, [](Cx z) { return std::tan(z); }},
        {"asin", kp_dcomp_asin, [](Cx z) { return std::asin(z); }},
        {"atan", kp_dcomp_atan, [](Cx z) { return std::atan(z); }},
        {"cosh", kp_dcomp_cosh, [](Cx z) { return std::cosh(z); }},
        {"sinh", kp_dcomp_sinh, [](Cx z) { return std::sinh(z); }},
        {"tanh", kp_dcomp_tanh, [](Cx z) { return std::tanh(z); }},
        {"atanh", kp_dcomp_atanh, [](Cx z) { return std::atanh(z); }},
    };
    const Cx points[] = {{0.3, 0.4}, {-0.7, 0.2}, {1.5, -0.8}, {-0.2, -1.3}};
    for (const Case &c : cases)
        for (Cx z : points) {
            const KP_DCOMPLEX r = c.fn(KP_DCOMPLEX{z.real(), z.imag()});
            const Cx want = c.reference(z);
            EXPECT_NEAR(r.re, want.real(), 1e-14) << c.name << z;
            EXPECT_NEAR(r.im, want.imag(), 1e-14) << c.name << z;
        }
    const KP_DCOMPLEX a{1.0, 2.0}, b{3.0, -4.0};
    const KP_DCOMPLEX sum = kp_dcomp_add(a, b), diff = kp_dcomp_sub(a, b), prod = kp_dcomp_mult(a, b);
    EXPECT_EQ(Cx(sum.re, sum.im), Cx(4.0, -2.0));
    EXPECT_EQ(Cx(diff.re, diff.im), Cx(-2.0, 6.0));
    EXPECT_EQ(Cx(prod.re, prod.im), Cx(11.0, 2.0));
    // Smith's division survives a divisor whose squared modulus overflows.
    const KP_DCOMPLEX q = kp_dcomp_div(KP_DCOMPLEX{1e300, 1e300}, KP_DCOMPLEX{1e300, -1e300});
    EXPECT_NEAR(q.re, 0.0, 1e-15);
    EXPECT_NEAR(q.im, 1.0, 1e-15);
}

// Next to 1 the arc hyperbolic tangent keeps its digits: the isometric
// latitude of points next to a pole goes through it.
TEST(ComplexRecordFunctions, AtanhNextToOne)
{
    for (double gap : {1e-4, 1e-7, 1e-10, 1e-13})
        for (double im : {0.0, 1e-9, -3e-6}) {
            const Cx z(1.0 - gap, im);
            const KP_DCOMPLEX r = kp_dcomp_atanh(KP_DCOMPLEX{z.real(), z.imag()});
            const Cx want = std::atanh(z);
            EXPECT_NEAR(r.re, want.real(), 1e-14 * std::abs(want.real())) << gap << " " << im;
            EXPECT_NEAR(r.im, want.imag(), 1e-14 + 1e-12 * std::abs(want.imag())) << gap << " " << im;
        }
}

TEST(EllipticIntegrals, CompleteIntegrals)
{
    EXPECT_NEAR(kp_ellint1(0.0), kPi / 2.0, 1e-15);
    EXPECT_NEAR(kp_ellint2(0.0), kPi / 2.0, 1e-15);
    EXPECT_NEAR(kp_ellint1(0.5), 1.8540746773, 1e-10);
    EXPECT_NEAR(kp_ellint2(0.5), 1.3506438810, 1e-10);
    EXPECT_NEAR(kp_ellint1(0.9), 2.5780921133, 1e-10);
    EXPECT_NEAR(kp_ellint2(0.9), 1.1047747327, 1e-10);
}

TEST(EllipticIntegrals, IncompleteIntegralReachesCompleteOne)
{
    for (double m : {0.0, 0.3, 0.8}) {
        EXPECT_NEAR(kp_iellint2amp(kPi / 2.0, m), kp_ellint2(m), 1e-14) << m;
        // At u = K the amplitude is pi/2.
        EXPECT_NEAR(kp_iellint2(kp_ellint1(m), m), kp_ellint2(m), 1e-7) << m;
    }
    EXPECT_NEAR(kp_iellint2amp(0.7, 0.0), 0.7, 1e-15);
}

// Beyond +-pi/2 the integral keeps growing by 2E(m) each half turn instead
// of folding back. References from an independent 25-digit quadrature.
TEST(EllipticIntegrals, IncompleteIntegralFollowsItsPeriodicity)
{
    struct Case {
        double phi, m, e;
    };
    for (const Case &c : {Case{2.0, 0.6, 1.58149391762491456}, Case{-7.5, 0.3, -6.92808771640536287},
                          Case{10.0, 0.9, 7.17594169760902981}, Case{kPi, 0.5, 2.0 * 1.3506438810476755}})
        EXPECT_NEAR(kp_iellint2amp(c.phi, c.m), c.e, 1e-13) << c.phi << " " << c.m;

    struct ArgCase {
        double u, m, e;
    };
    for (const ArgCase &c : {ArgCase{3.0, 0.0, 3.0}, ArgCase{5.0, 0.7, 3.21786999668812381},
                             ArgCase{-9.0, 0.4, -7.06451613453592072}})
        EXPECT_NEAR(kp_iellint2(c.u, c.m), c.e, 1e-12) << c.u << " " << c.m;
    EXPECT_TRUE(std::isnan(kp_iellint2amp(std::numeric_limits<double>::infinity(), 0.5)));
}

TEST(EllipticIntegrals, CarlsonRefusesDivergentArgumentsWithNaN)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(kp_carlson_rf(0.0, 0.0, 1.0)));  // integral diverges
    EXPECT_TRUE(std::isnan(kp_carlson_rf(nan, 1.0, 1.0)));
    EXPECT_TRUE(std::isnan(kp_carlson_rf(inf, 1.0, 1.0)));
    EXPECT_TRUE(std::isnan(kp_carlson_rd(0.0, 0.0, 1.0)));
    EXPECT_TRUE(std::isnan(kp_carlson_rd(-1.0, 1.0, 1.0)));
    EXPECT_TRUE(std::isnan(kp_ellint1(nan)));
    EXPECT_NEAR(kp_carlson_rf(1.0, 1.0, 1.0), 1.0, 1e-15);
    EXPECT_NEAR(kp_carlson_rd(1.0, 1.0, 1.0), 1.0, 1e-15);
}

TEST(EllipticJacobi, ZeroParameterGivesCircularFunctions)
{
    double a[50] = {1.0}, b[50] = {1.0}, c[50] = {0.0};
    EXPECT_EQ(kp_agm(a, b, c, 50), 1);
    for (double u : {-2.0, 0.0, 0.4, 1.3}) {
        EXPECT_NEAR(kp_sn(u, 0.0), std::sin(u), 1e-15);
        EXPECT_NEAR(kp_cn(u, 0.0), std::cos(u), 1e-15);
        EXPECT_NEAR(kp_dn(u, 0.0), 1.0, 1e-15);
    }
}

TEST(EllipticJacobi, IdentitiesAndQuarterPeriod)
{
    for (double m : {0.2, 0.5, 0.95})
        for (double u : {-1.1, 0.3, 0.9, 2.0}) {
            const double s = kp_sn(u, m), c = kp_cn(u, m), d = kp_dn(u, m);
            EXPECT_NEAR(s * s + c * c, 1.0, 1e-14);
            EXPECT_NEAR(d * d + m * s * s, 1.0, 1e-14);
        }
    EXPECT_NEAR(kp_sn(kp_ellint1(0.5), 0.5), 1.0, 1e-14);
    EXPECT_NEAR(kp_cn(kp_ellint1(0.5), 0.5), 0.0, 1e-7);
    // Addition theorem sn(u + v) from sn, cn, dn of u and v.
    const double m = 0.5, u = 0.4, v = 0.7;
    const double su = kp_sn(u, m), cu = kp_cn(u, m), du = kp_dn(u, m);
    const double sv = kp_sn(v, m), cv = kp_cn(v, m), dv = kp_dn(v, m);
    EXPECT_NEAR(kp_sn(u + v, m), (su * cv * dv + sv * cu * du) / (1.0 - m * su * su * sv * sv), 1e-14);
}

TEST(EllipticComplex, RealArgumentMatchesRealFunctions)
{
    const double m = 0.4, u = 0.75;
    double re, im;
    kp_zsn(u, 0.0, m, &re, &im);
    EXPECT_NEAR(re, kp_sn(u, m), 1e-15);
    EXPECT_EQ(im, 0.0);
    kp_zcn(u, 0.0, m, &re, &im);
    EXPECT_NEAR(re, kp_cn(u, m), 1e-15);
    kp_zdn(u, 0.0, m, &re, &im);
    EXPECT_NEAR(re, kp_dn(u, m), 1e-15);
    kp_ziellint2(u, 0.0, m, &re, &im);
    EXPECT_NEAR(re, kp_iellint2(u, m), 1e-15);
    EXPECT_NEAR(im, 0.0, 1e-15);
    const KP_DCOMPLEX s = kp_dcomp_sn(KP_DCOMPLEX{u, 0.0}, m);
    EXPECT_NEAR(s.re, kp_sn(u, m), 1e-15);
}

TEST(EllipticComplex, ImaginaryArgumentFollowsJacobiTransform)
{
    // sn(iy | m) = i sn(y | 1-m) / cn(y | 1-m), and E(z) is odd in z with
    // E(0) = 0 along the imaginary axis: checked against numeric integration
    // of dn^2 along the segment from 0 to z.
    const double m = 0.3, y = 0.6;
    double re, im;
    kp_zsn(0.0, y, m, &re, &im);
    EXPECT_NEAR(re, 0.0, 1e-15);
    EXPECT_NEAR(im, kp_sn(y, 1.0 - m) / kp_cn(y, 1.0 - m), 1e-14);

    const Cx z(0.5, 0.4);
    Cx integral = 0.0;
    const int steps = 2000;
    for (int k = 0; k < steps; ++k) {  // midpoint rule on t z, t in [0, 1]
        const Cx t = z * ((k + 0.5) / steps);
        double dr, di;
        kp_zdn(t.real(), t.imag(), m, &dr, &di);
        integral += Cx(dr, di) * Cx(dr, di) * (z / double(steps));
    }
    const KP_DCOMPLEX e = kp_dcomp_iellint2(KP_DCOMPLEX{z.real(), z.imag()}, m);
    EXPECT_NEAR(e.re, integral.real(), 1e-7);
    EXPECT_NEAR(e.im, integral.imag(), 1e-7);
}

}  // namespace

} // namespace complex_elliptic_test
