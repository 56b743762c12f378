#include "kp_datumshift.h"
#include "kp_geodetic.h"
#include "kp_gridshift.h"
#include "kpproj.h"

#include "gridshift/tests/gridshift_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>
#include "vlm_build_paths.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 0.017453292519943295;
constexpr double kDegreeUnit = 0.0174532925199433;
constexpr double kParis = 2.337229166666667;
const double kWgs84[2] = {6378137.0, (2.0 - 1.0 / 298.257223563) / 298.257223563};
const double kClarke1866[2] = {6378206.4, (2.0 - 1.0 / 294.9786982) / 294.9786982};

KP_GEOGCS geogcs(const char *datum, double axis, double inverse_flattening, double meridian = 0.0,
                 double unit = kDegreeUnit)
{
    return kp_geogcs_new("GCS", kp_datum_new(datum, kp_spheroid_new("S", axis, 1.0 / inverse_flattening)),
                         kp_primem_new("PM", meridian), kp_unit_new("U", unit));
}

KP_GEOGCS wgs84(double meridian = 0.0, double unit = kDegreeUnit)
{
    return geogcs("D_WGS_1984", 6378137.0, 298.257223563, meridian, unit);
}

// A transformation owning everything it is built from.
KP_GEOGTRAN transformation(KP_GEOGCS source, KP_GEOGCS target, KP_METHOD method,
                           std::initializer_list<std::pair<int, KP_PARAMETER>> parameters = {})
{
    KP_PARAMETER slots[16] = {};
    for (const auto &[slot, parameter] : parameters) slots[slot] = parameter;
    return kp_geogtran_new("GT", source, target, method, slots);
}

KP_METHOD rotation_method()
{
    return kp_method_new("Longitude_Rotation", kp_longitude_rotation_ccw, kp_longitude_rotation_ccw);
}

TEST(DatumDriver, LongitudeRotationFromParisToGreenwich)
{
    KP_GEOGTRAN gt = transformation(wgs84(kParis), wgs84(), rotation_method());
    std::vector<double> points = {10.0, 45.0, 179.0, -30.0};
    ASSERT_EQ(kp_geog1_to_geog2(gt, 2, points.data(), nullptr), 2);
    EXPECT_NEAR(points[0], 10.0 + kParis, 1e-12);
    EXPECT_NEAR(points[1], 45.0, 1e-12);
    EXPECT_NEAR(points[2], 179.0 + kParis - 360.0, 1e-12);  // wraps past 180
    ASSERT_EQ(kp_geog2_to_geog1(gt, 2, points.data(), nullptr), 2);
    EXPECT_NEAR(points[0], 10.0, 1e-12);
    EXPECT_NEAR(points[2], 179.0, 1e-12);
    kp_geogtran_del(gt);
}

TEST(DatumDriver, UnitsConvertOnBothSides)
{
    // Source in grads from Paris, target in degrees from Greenwich.
    KP_GEOGTRAN gt = transformation(wgs84(kParis, kPi / 200.0), wgs84(), rotation_method());
    std::vector<double> points = {10.0, 50.0};
    ASSERT_EQ(kp_geog1_to_geog2(gt, 1, points.data(), nullptr), 1);
    EXPECT_NEAR(points[0], 9.0 + kParis, 1e-12);
    EXPECT_NEAR(points[1], 45.0, 1e-12);
    ASSERT_EQ(kp_geog2_to_geog1(gt, 1, points.data(), nullptr), 1);
    EXPECT_NEAR(points[0], 10.0, 1e-12);
    EXPECT_NEAR(points[1], 50.0, 1e-12);
    kp_geogtran_del(gt);
}

TEST(DatumDriver, RotationBetweenDatumsIsRefused)
{
    KP_GEOGTRAN gt = transformation(wgs84(kParis), geogcs("D_Other", 6378206.4, 294.9786982), rotation_method());
    std::vector<double> points = {10.0, 45.0};
    EXPECT_EQ(kp_geog1_to_geog2(gt, 1, points.data(), nullptr), 0);
    EXPECT_EQ(kp_geog2_to_geog1(gt, 1, points.data(), nullptr), 0);
    EXPECT_EQ(points, (std::vector<double>{10.0, 45.0}));
    kp_geogtran_del(gt);
}

TEST(DatumDriver, NullTransformationLeavesPoints)
{
    std::vector<double> points = {10.0, 45.0, -3.0, 7.0};
    EXPECT_EQ(kp_geog1_to_geog2(nullptr, 2, points.data(), nullptr), 2);
    EXPECT_EQ(kp_geog2_to_geog1(nullptr, 2, points.data(), nullptr), 2);
    EXPECT_EQ(points, (std::vector<double>{10.0, 45.0, -3.0, 7.0}));
}

TEST(DatumDriver, ZeroTranslationOnOneSpheroidKeepsPointsAndHeights)
{
    KP_GEOGTRAN gt = transformation(
        wgs84(), wgs84(),
        kp_method_new("Geocentric_Translation", kp_geocentric_translation_fwd, kp_geocentric_translation_inv),
        {{0, kp_parameter_new("X_Axis_Translation", 0.0)}});
    std::vector<double> points = {10.0, 45.0, -120.0, -33.0};
    std::vector<double> heights = {100.0, -20.0};
    ASSERT_EQ(kp_geog1_to_geog2(gt, 2, points.data(), heights.data()), 2);
    EXPECT_NEAR(points[0], 10.0, 1e-10);
    EXPECT_NEAR(points[1], 45.0, 1e-10);
    EXPECT_NEAR(points[2], -120.0, 1e-10);
    EXPECT_NEAR(heights[0], 100.0, 1e-3);
    EXPECT_NEAR(heights[1], -20.0, 1e-3);
    kp_geogtran_del(gt);
}

TEST(DatumDriver, GridMethodGetsDatasetAndNoMeridianShift)
{
    fixtures::DataHome home;
    const fixtures::NadconGrid grid{25, 4, -100.0f, 1.0f, 30.0f, 1.0f};
    fixtures::nadcon_file(grid, [](int c, int) { return static_cast<float>(c); }, false)
        .write(home.file("nadcon/conus.los"));
    fixtures::nadcon_file(grid, [](int, int r) { return static_cast<float>(r); }, false)
        .write(home.file("nadcon/conus.las"));
    KP_GEOGTRAN gt = transformation(wgs84(kParis), wgs84(kParis),
                                    kp_method_new_withconstfunc("NADCON", kp_nadcon_fwd, kp_nadcon_inv,
                                                                kp_nadcon_constants),
                                    {{15, kp_parameter_new("Dataset_conus", 0.0)}});
    std::vector<double> want = {-98.5 * kDeg, 31.25 * kDeg};
    ASSERT_EQ(kp_nadcon_fwd(nullptr, nullptr, nullptr, "conus", 1, want.data(), nullptr, nullptr, nullptr, nullptr),
              1);
    for (bool loaded : {false, true}) {
        if (loaded) {
            ASSERT_NE(kp_geogtran_load_constants(gt), 0);
        }
        std::vector<double> points = {-98.5, 31.25};
        ASSERT_EQ(kp_geog1_to_geog2(gt, 1, points.data(), nullptr), 1) << loaded;
        EXPECT_NEAR(points[0], want[0] / kDegreeUnit, 1e-12) << loaded;
        EXPECT_NEAR(points[1], want[1] / kDegreeUnit, 1e-12) << loaded;
        ASSERT_EQ(kp_geog2_to_geog1(gt, 1, points.data(), nullptr), 1) << loaded;
        EXPECT_NEAR(points[0], -98.5, 1e-12) << loaded;
        EXPECT_NEAR(points[1], 31.25, 1e-12) << loaded;
    }
    kp_geogtran_del(gt);
}

// Seven parameters in the methods' units: metres, radians, ratio.
const double kSeven[16] = {-87.0, -98.0, -121.0, 1.5e-6, -0.8e-6, 2.9e-6, 4.2e-6, 0, 0, 0, 0, 0, 0, 0, 0, 0};

using Method = int32_t (*)(const double *, const double *, const double *, const char *, int32_t, double *,
                           double *, const int32_t *, const float *, const double *);

std::vector<double> run(Method m, const double *values, std::vector<double> points, std::vector<double> *heights = nullptr,
                        const double *s1 = kWgs84, const double *s2 = kClarke1866)
{
    EXPECT_EQ(m(s1, s2, values, nullptr, static_cast<int32_t>(points.size() / 2), points.data(),
                heights ? heights->data() : nullptr, nullptr, nullptr, nullptr),
              static_cast<int32_t>(points.size() / 2));
    return points;
}

const std::vector<double> kPoints = {0.3, 0.8, -2.0, -0.6, 3.0, 0.1};

TEST(DatumMethods, PositionVectorIsCoordinateFrameWithNegatedRotations)
{
    double negated[16];
    std::copy(kSeven, kSeven + 16, negated);
    for (int k = 3; k <= 5; ++k) negated[k] = -negated[k];
    EXPECT_EQ(run(kp_position_vector_fwd, kSeven, kPoints), run(kp_coordinate_frame_fwd, negated, kPoints));
    EXPECT_EQ(run(kp_position_vector_inv, kSeven, kPoints), run(kp_coordinate_frame_inv, negated, kPoints));
    EXPECT_NE(run(kp_position_vector_fwd, kSeven, kPoints), run(kp_coordinate_frame_fwd, kSeven, kPoints));
}

TEST(DatumMethods, SevenParameterInverseUndoesForward)
{
    struct Pair {
        const char *name;
        Method fwd, inv;
    };
    double badekas[16];
    std::copy(kSeven, kSeven + 16, badekas);
    badekas[7] = 3900000.0, badekas[8] = 300000.0, badekas[9] = 5000000.0;
    const Pair pairs[] = {{"bursa-wolf", kp_bursa_wolf_fwd, kp_bursa_wolf_inv},
                          {"badekas", kp_molodensky_badekas_fwd, kp_molodensky_badekas_inv},
                          {"translation", kp_geocentric_translation_fwd, kp_geocentric_translation_inv}};
    for (const Pair &p : pairs) {
        const double *values = p.fwd == kp_molodensky_badekas_fwd ? badekas : kSeven;
        std::vector<double> heights = {10.0, 200.0, -5.0};
        const std::vector<double> there = run(p.fwd, values, kPoints, &heights);
        EXPECT_GT(std::fabs(there[1] - kPoints[1]), 1e-7) << p.name;  // the points did move
        const std::vector<double> back = run(p.inv, values, there, &heights);
        for (size_t k = 0; k < kPoints.size(); ++k) EXPECT_NEAR(back[k], kPoints[k], 1e-12) << p.name << k;
        EXPECT_NEAR(heights[0], 10.0, 1e-4) << p.name;
        EXPECT_NEAR(heights[1], 200.0, 1e-4) << p.name;
    }
}

TEST(DatumMethods, BadekasWithOriginAtCentreIsCoordinateFrame)
{
    EXPECT_EQ(run(kp_molodensky_badekas_fwd, kSeven, kPoints), run(kp_coordinate_frame_fwd, kSeven, kPoints));
    EXPECT_EQ(run(kp_molodensky_badekas_inv, kSeven, kPoints), run(kp_coordinate_frame_inv, kSeven, kPoints));
}

TEST(DatumMethods, MolodenskyAgreesWithGeocentricTranslation)
{
    const double shift[16] = {-8.0, 160.0, 176.0};
    struct Case {
        const char *name;
        Method fwd, inv;
        double tolerance;  // metres on the ground
    };
    const Case cases[] = {{"standard", kp_molodensky_fwd, kp_molodensky_inv, 0.05},
                          {"abridged", kp_molodensky_abridged_fwd, kp_molodensky_abridged_inv, 0.5}};
    const std::vector<double> exact = run(kp_geocentric_translation_fwd, shift, kPoints);
    for (const Case &c : cases) {
        const std::vector<double> approx = run(c.fwd, shift, kPoints);
        for (size_t k = 0; k < kPoints.size(); ++k)
            EXPECT_NEAR(approx[k] * 6.4e6, exact[k] * 6.4e6, c.tolerance) << c.name << k;
        const std::vector<double> back = run(c.inv, shift, approx);
        for (size_t k = 0; k < kPoints.size(); ++k)
            EXPECT_NEAR(back[k] * 6.4e6, kPoints[k] * 6.4e6, c.tolerance) << c.name << k;
    }
}

TEST(DatumMethods, MolodenskyAtThePoles)
{
    const double shift[16] = {0.0, 0.0, 500.0};
    for (Method m : {kp_molodensky_fwd, kp_molodensky_abridged_fwd}) {
        const std::vector<double> north = run(m, shift, {0.7, kPi / 2.0});
        EXPECT_EQ(north[0], 0.7);
        EXPECT_EQ(north[1], kPi / 2.0);  // pushed beyond the pole, held at it
        const std::vector<double> south = run(m, shift, {-0.7, -kPi / 2.0});
        EXPECT_EQ(south[0], -0.7);
    }
}

// The parametric methods against points moved by an independent tool
// (data/datum_reference.txt, written by make_datum_reference.py).
struct ReferenceMethod {
    std::string name;
    double s1[2], s2[2];  // {a, e2}
    double values[16] = {};
    std::vector<std::array<double, 6>> points;  // lon lat h, then on the target datum (degrees, metres)
};

std::vector<ReferenceMethod> read_datum_reference()
{
    std::ifstream in(std::string(vlm_build::source_dir) + "/projection/datumshift/tests/data/datum_reference.txt");
    std::vector<ReferenceMethod> methods;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string tag;
        fields >> tag;
        if (tag == "method") {
            ReferenceMethod m;
            double a1, rf1, a2, rf2;
            fields >> m.name >> a1 >> rf1 >> a2 >> rf2;
            m.s1[0] = a1, m.s1[1] = (2.0 - 1.0 / rf1) / rf1;
            m.s2[0] = a2, m.s2[1] = (2.0 - 1.0 / rf2) / rf2;
            for (int k = 0; k < 10; ++k) fields >> m.values[k];
            methods.push_back(m);
        } else if (tag == "point" && !methods.empty()) {
            std::array<double, 6> p{};
            for (double &v : p) fields >> v;
            methods.back().points.push_back(p);
        }
    }
    return methods;
}

// Metres on the ground between two points in radians, for small differences.
double ground_metres(double a, double lon1, double lat1, double lon2, double lat2)
{
    return a * std::hypot(lat2 - lat1, std::remainder(lon2 - lon1, 2.0 * kPi) * std::cos(lat1));
}

// Forward to 1 mm on the ground and in height; the inverse brings the
// reference's result back to its source, exactly for the geocentric methods
// and within the formulas' own approximation for Molodensky's, whose inverse
// is the forward formula at the target point, uniterated: within a degree of
// a pole its longitude shift there differs by decimetres.
TEST(DatumMethods, AgreeWithReferencePoints)
{
    struct Pair {
        const char *name;
        Method fwd, inv;
        double back, polar_back;  // metres, within a degree of a pole for the second
    };
    const Pair pairs[] = {{"Geocentric_Translation", kp_geocentric_translation_fwd, kp_geocentric_translation_inv, 1e-3, 1e-3},
                          {"Position_Vector", kp_position_vector_fwd, kp_position_vector_inv, 1e-3, 1e-3},
                          {"Coordinate_Frame", kp_coordinate_frame_fwd, kp_coordinate_frame_inv, 1e-3, 1e-3},
                          {"Bursa_Wolf", kp_bursa_wolf_fwd, kp_bursa_wolf_inv, 1e-3, 1e-3},
                          {"Molodensky_Badekas", kp_molodensky_badekas_fwd, kp_molodensky_badekas_inv, 1e-3, 1e-3},
                          {"Molodensky", kp_molodensky_fwd, kp_molodensky_inv, 0.05, 0.5},
                          {"Molodensky_Abridged", kp_molodensky_abridged_fwd, kp_molodensky_abridged_inv, 0.05, 0.5}};
    const std::vector<ReferenceMethod> methods = read_datum_reference();
    ASSERT_EQ(methods.size(), 8u);
    for (const ReferenceMethod &m : methods) {
        const Pair *pair = nullptr;
        for (const Pair &p : pairs)
            if (m.name == p.name) pair = &p;
        ASSERT_NE(pair, nullptr) << m.name;
        std::vector<double> points, heights, targets, target_heights;
        for (const auto &p : m.points) {
            points.insert(points.end(), {p[0] * kDeg, p[1] * kDeg});
            heights.push_back(p[2]);
            targets.insert(targets.end(), {p[3] * kDeg, p[4] * kDeg});
            target_heights.push_back(p[5]);
        }
        const std::vector<double> there = run(pair->fwd, m.values, points, &heights, m.s1, m.s2);
        std::vector<double> back_heights = target_heights;
        const std::vector<double> back = run(pair->inv, m.values, targets, &back_heights, m.s1, m.s2);
        for (size_t i = 0; i < m.points.size(); ++i) {
            const double *p = m.points[i].data();
            const double back_tolerance = std::fabs(p[1]) > 89.0 ? pair->polar_back : pair->back;
            EXPECT_LT(ground_metres(m.s2[0], targets[2 * i], targets[2 * i + 1], there[2 * i], there[2 * i + 1]), 1e-3)
                << m.name << " " << p[0] << " " << p[1];
            EXPECT_NEAR(heights[i], target_heights[i], 1e-3) << m.name << " " << p[0] << " " << p[1];
            EXPECT_LT(ground_metres(m.s1[0], points[2 * i], points[2 * i + 1], back[2 * i], back[2 * i + 1]), back_tolerance)
                << m.name << " " << p[0] << " " << p[1];
            EXPECT_NEAR(back_heights[i], p[2], back_tolerance) << m.name << " " << p[0] << " " << p[1];
        }
    }
}

TEST(DatumMethods, LongitudeRotationWraps)
{
    double values[16] = {};
    values[5] = 1.0;
    const std::vector<double> out = run(kp_longitude_rotation_ccw, values, {3.0, 0.4, -1.0, -0.2});
    EXPECT_DOUBLE_EQ(out[0], 4.0 - 2.0 * kPi);
    EXPECT_EQ(out[1], 0.4);
    EXPECT_DOUBLE_EQ(out[2], 0.0);
}

}  // namespace
