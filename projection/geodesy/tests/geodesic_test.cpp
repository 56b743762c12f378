#include "kp_geodetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace geodesic_test
{

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kA = 6378137.0;
constexpr double kE2 = 0.0066943799901413165;  // WGS 84

double dms(double d, double m, double s) { return (std::fabs(d) + m / 60.0 + s / 3600.0) * kDeg * (d < 0 ? -1 : 1); }

TEST(GeodesicInverse, CoincidentPointsAndSamePole)
{
    struct Case {
        double l1, p1, l2, p2;
    };
    const Case cases[] = {{0.3, 0.4, 0.3, 0.4}, {0.3, kPi / 2.0, -2.0, kPi / 2.0}, {1.0, -kPi / 2.0, 0.0, -kPi / 2.0}};
    for (double e2 : {0.0, kE2})
        for (const Case &c : cases) {
            double s = -1, a12 = -1, a21 = -1;
            kp_geodesic_distance(kA, e2, c.l1, c.p1, c.l2, c.p2, &s, &a12, &a21);
            EXPECT_EQ(s, 0.0);
            EXPECT_EQ(a12, 0.0);
            EXPECT_EQ(a21, 0.0);
        }
}

TEST(GeodesicInverse, SphereEquatorQuarterTurn)
{
    double s, a12, a21;
    kp_geodesic_distance(kA, 0.0, 0.0, 0.0, kPi / 2.0, 0.0, &s, &a12, &a21);
    EXPECT_NEAR(s, kA * kPi / 2.0, 1e-8);
    EXPECT_EQ(a12, kPi / 2.0);
    EXPECT_EQ(a21, -kPi / 2.0);
    kp_geodesic_distance(kA, 0.0, 0.0, 0.0, kPi / 2.0, 0.0, nullptr, nullptr, nullptr);  // outputs optional
}

TEST(GeodesicInverse, AzimuthFromPoles)
{
    for (double e2 : {0.0, kE2}) {
        const double l2 = 0.6;
        double a12;
        kp_geodesic_distance(kA, e2, 0.0, kPi / 2.0, l2, 0.2, nullptr, &a12, nullptr);
        EXPECT_DOUBLE_EQ(a12, kp_delta(kPi - l2));
        kp_geodesic_distance(kA, e2, 0.0, -kPi / 2.0, l2, 0.2, nullptr, &a12, nullptr);
        EXPECT_DOUBLE_EQ(a12, l2);
    }
}

TEST(GeodesicInverse, KnownSpheroidLine)
{
    // Flinders Peak to Buninyong on GRS 80.
    const double e2 = (2.0 - 1.0 / 298.257222101) / 298.257222101;
    double s, a12, a21;
    kp_geodesic_distance(kA, e2, dms(144, 25, 29.52440), dms(-37, 57, 3.72030), dms(143, 55, 35.38390),
                         dms(-37, 39, 10.15610), &s, &a12, &a21);
    EXPECT_NEAR(s, 54972.271, 0.0005);
    EXPECT_NEAR(a12 + 2.0 * kPi, dms(306, 52, 5.37), 0.01 / 3600.0 * kDeg);
    EXPECT_NEAR(a21, dms(127, 10, 25.07), 0.01 / 3600.0 * kDeg);
}

TEST(GeodesicInverse, EquatorialAntipodesGoOverThePole)
{
    double s, a12, a21;
    kp_geodesic_distance(kA, kE2, 0.0, 0.0, kPi, 0.0, &s, &a12, &a21);
    const double b = kA * std::sqrt(1.0 - kE2);
    const double u2 = kE2 / (1.0 - kE2);
    const double big_a = 1.0 + u2 / 16384.0 * (4096.0 + u2 * (-768.0 + u2 * (320.0 - 175.0 * u2)));
    EXPECT_NEAR(s, 20003931.458625447, 1e-6);  // half a meridian, exact (reference solution)
    EXPECT_NEAR(s, b * kPi * big_a, 1e-5);      // Vincenty's series for it, to its truncation
    EXPECT_NEAR(s, 2.0 * kp_q90(kA, kE2), 0.01);
    EXPECT_EQ(a12, 0.0);
}

TEST(GeodesicRoundTrip, DirectOfInverseWithinMillimetre)
{
    struct Case {
        double l1, p1, l2, p2;
    };
    const Case cases[] = {
        {0.0, 10.0, 5.0, 12.0},      {-70.0, -33.0, 151.0, -34.0}, {10.0, 60.0, 10.0, -60.0},
        {179.0, 5.0, -179.0, -5.0},  {0.0, 89.0, 120.0, 88.0},     {0.0, 0.5, 179.5, -0.8},  // nearly antipodal
        {0.0, 0.0, 179.7, 0.0},      {20.0, 30.0, -160.0, -30.0},                             // symmetric
    };
    for (double e2 : {0.0, kE2})
        for (const Case &c : cases) {
            double s, a12, a21;
            kp_geodesic_distance(kA, e2, c.l1 * kDeg, c.p1 * kDeg, c.l2 * kDeg, c.p2 * kDeg, &s, &a12, &a21);
            ASSERT_TRUE(std::isfinite(s) && std::isfinite(a12) && std::isfinite(a21));
            double l2, p2;
            kp_geodesic_coordinate(kA, e2, c.l1 * kDeg, c.p1 * kDeg, s, a12, &l2, &p2);
            EXPECT_NEAR(kp_delta(l2 - c.l2 * kDeg) * kA * std::cos(c.p2 * kDeg), 0.0, 1e-3)
                << e2 << " " << c.l2 << " " << c.p2;
            EXPECT_NEAR((p2 - c.p2 * kDeg) * kA, 0.0, 1e-3) << e2 << " " << c.l2 << " " << c.p2;
        }
}

TEST(GeodesicRoundTrip, InverseOfDirectReproducesDistance)
{
    for (double s : {1.0, 1000.0, 250000.0, 9000000.0})
        for (double az : {-2.5, 0.0, 0.7, kPi / 2.0}) {
            double l2, p2, back, a12;
            kp_geodesic_coordinate(kA, kE2, 0.2, 0.5, s, az, &l2, &p2);
            kp_geodesic_distance(kA, kE2, 0.2, 0.5, l2, p2, &back, &a12, nullptr);
            EXPECT_NEAR(back, s, 1e-3) << s << " " << az;
            EXPECT_NEAR(a12, az, 1e-9) << s << " " << az;
        }
}

TEST(GeodesicDirect, ZeroDistanceAndPoleStart)
{
    for (double e2 : {0.0, kE2}) {
        double l2, p2;
        kp_geodesic_coordinate(kA, e2, 0.4, -0.3, 0.0, 1.0, &l2, &p2);
        EXPECT_NEAR(l2, 0.4, 1e-15);
        EXPECT_NEAR(p2, -0.3, 1e-15);
        // From the north pole the start longitude is ignored.
        double la, pa, lb, pb;
        kp_geodesic_coordinate(kA, e2, 0.0, kPi / 2.0, 100000.0, 0.5, &la, &pa);
        kp_geodesic_coordinate(kA, e2, 2.0, kPi / 2.0, 100000.0, 0.5, &lb, &pb);
        EXPECT_EQ(la, lb);
        EXPECT_EQ(pa, pb);
        EXPECT_NEAR(la, kp_delta(kPi - 0.5), 1e-12);
    }
}

TEST(GeodesicDirect, NaNInputEndsWithNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double l2 = 0.0, p2 = 0.0;
    kp_geodesic_coordinate(kA, kE2, 0.0, 0.1, nan, 0.3, &l2, &p2);
    EXPECT_TRUE(std::isnan(l2));
    EXPECT_TRUE(std::isnan(p2));
    double s = 0.0;
    kp_geodesic_distance(kA, kE2, 0.0, nan, 1.0, 0.2, &s, nullptr, nullptr);
    EXPECT_TRUE(std::isnan(s));
}

}  // namespace

} // namespace geodesic_test
