#include "kp_geodetic.h"
#include "kp_gridshift.h"

#include "gridshift_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace nadcon_harn_test
{

namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kTwo48 = 3.552713678800501e-15;

// Linear shift fields, so bilinear interpolation reproduces them exactly.
double lon_shift(double c, double r) { return 10.0 + c + 2.0 * r; }
double lat_shift(double c, double r) { return -5.0 + 0.5 * c + r; }

// Records of NADCON files hold at least the 96 header bytes, so grids are at
// least 23 columns wide.
const fixtures::NadconGrid kGrid{25, 4, -100.0f, 1.0f, 30.0f, 1.0f};  // -100..-76 E, 30..33 N

void write_pair(const fixtures::DataHome &home, const std::string &base, const fixtures::NadconGrid &g,
                bool reversed, double (*lon)(double, double) = lon_shift, double (*lat)(double, double) = lat_shift)
{
    fixtures::nadcon_file(g, [&](int c, int r) { return static_cast<float>(lon(c, r)); }, reversed).write(home.file(base + ".los"));
    fixtures::nadcon_file(g, [&](int c, int r) { return static_cast<float>(lat(c, r)); }, reversed).write(home.file(base + ".las"));
}

struct Point {
    double lon, lat;  // degrees
};

std::vector<double> radians(std::initializer_list<Point> points)
{
    std::vector<double> out;
    for (const Point &p : points) {
        out.push_back(p.lon * kDeg);
        out.push_back(p.lat * kDeg);
    }
    return out;
}

// The three ways of converting: straight from the files, and from loaded
// constants through the memory routines.
enum class Source { files, constants };

class NadconConversion : public ::testing::TestWithParam<std::tuple<bool, Source>> {
protected:
    void SetUp() override { write_pair(home, "nadcon/conus", kGrid, std::get<0>(GetParam())); }

    int32_t forward(std::vector<double> &points) { return run(points, true); }
    int32_t inverse(std::vector<double> &points) { return run(points, false); }

    int32_t run(std::vector<double> &points, bool fwd)
    {
        const int32_t n = static_cast<int32_t>(points.size() / 2);
        if (std::get<1>(GetParam()) == Source::files) {
            const auto method = fwd ? kp_nadcon_fwd : kp_nadcon_inv;
            return method(nullptr, nullptr, nullptr, "Dataset_conus", n, points.data(), nullptr, nullptr, nullptr,
                          nullptr);
        }
        KP_GTCONSTANTS c = kp_gtconstants_new();
        EXPECT_EQ(kp_nadcon_constants(c, "Dataset_conus"), 2 * 25 * 4);
        const auto method = fwd ? kp_nadcon_fwd : kp_nadcon_inv;
        const int32_t done = method(nullptr, nullptr, nullptr, "ignored", n, points.data(), nullptr,
                                    kp_gtconstants_ivals(c), kp_gtconstants_fvals(c), kp_gtconstants_dvals(c));
        kp_gtconstants_del(c);
        return done;
    }

    fixtures::DataHome home;
};

TEST_P(NadconConversion, ForwardInterpolatesShifts)
{
    std::vector<double> points = radians({{-98.3, 31.6}, {-96.5, 32.9}});
    ASSERT_EQ(forward(points), 2);
    // Column 1.7, row 1.6 and column 3.5, row 2.9 of the grids.
    EXPECT_NEAR(points[0], (-98.3 - lon_shift(1.7, 1.6) / 3600.0) * kDeg, 1e-15);
    EXPECT_NEAR(points[1], (31.6 + lat_shift(1.7, 1.6) / 3600.0) * kDeg, 1e-15);
    EXPECT_NEAR(points[2], (-96.5 - lon_shift(3.5, 2.9) / 3600.0) * kDeg, 1e-15);
    EXPECT_NEAR(points[3], (32.9 + lat_shift(3.5, 2.9) / 3600.0) * kDeg, 1e-15);
}

TEST_P(NadconConversion, BoundaryPointsAreOutside)
{
    std::vector<double> points = radians({{-100.0, 31.0}, {-76.0, 31.0}, {-98.0, 30.0}, {-98.0, 33.0},
                                          {-101.0, 31.0}, {-98.5, 31.5}});
    const std::vector<double> before = points;
    EXPECT_EQ(forward(points), 1);
    for (size_t k = 0; k < 10; ++k) EXPECT_EQ(points[k], before[k]) << k;
    EXPECT_NE(points[10], before[10]);
}

TEST_P(NadconConversion, InverseUndoesForward)
{
    const std::vector<double> start = radians({{-98.3, 31.6}, {-99.9, 30.1}, {-76.5, 32.9}});
    std::vector<double> points = start;
    ASSERT_EQ(inverse(points), 3);
    ASSERT_EQ(forward(points), 3);
    for (size_t k = 0; k < start.size(); ++k) {
        const double got = points[k] / kDeg, want = start[k] / kDeg;
        EXPECT_NEAR(got, want, kTwo48 * (1.0 + std::fabs(want))) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(ByteOrderAndSource, NadconConversion,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(Source::files, Source::constants)));

TEST(NadconGrid, EasternLongitudesWrapWest)
{
    fixtures::DataHome home;
    // 215 W to 205 W: a point at 150 E is looked up at -210.
    write_pair(home, "harn/pacific", fixtures::NadconGrid{25, 3, -215.0f, 1.0f, 10.0f, 1.0f}, false);
    std::vector<double> points = radians({{150.0, 11.0}});
    ASSERT_EQ(kp_harn_fwd(nullptr, nullptr, nullptr, "Dataset_pacific", 1, points.data(), nullptr, nullptr,
                          nullptr, nullptr),
              1);
    EXPECT_NEAR(points[0], kp_delta((-210.0 - lon_shift(5.0, 1.0) / 3600.0) * kDeg), 1e-15);
    EXPECT_GT(points[0], 0.0);
}

TEST(NadconGrid, SouthernPointsUseFlippedGrid)
{
    fixtures::DataHome home;
    write_pair(home, "nadcon/samoa", fixtures::NadconGrid{25, 11, -175.0f, 1.0f, 10.0f, 1.0f}, false);
    std::vector<double> points = radians({{-170.0, -14.0}});
    ASSERT_EQ(kp_nadcon_fwd(nullptr, nullptr, nullptr, "samoa", 1, points.data(), nullptr, nullptr, nullptr,
                            nullptr),
              1);
    EXPECT_NEAR(points[0], (-170.0 - lon_shift(5.0, 4.0) / 3600.0) * kDeg, 1e-15);
    EXPECT_NEAR(points[1], -(14.0 + lat_shift(5.0, 4.0) / 3600.0) * kDeg, 1e-15);
}

double one_degree_east(double, double) { return -3600.0; }
double no_shift(double, double) { return 0.0; }

TEST(NadconGrid, InverseLeavingGridLeavesPointUnchanged)
{
    fixtures::DataHome home;
    write_pair(home, "nadcon/edge", kGrid, false, one_degree_east, no_shift);
    std::vector<double> points = radians({{-99.5, 31.0}, {-97.5, 31.0}});
    const std::vector<double> before = points;
    EXPECT_EQ(kp_nadcon_inv(nullptr, nullptr, nullptr, "edge", 2, points.data(), nullptr, nullptr, nullptr,
                            nullptr),
              1);
    EXPECT_EQ(points[0], before[0]);
    EXPECT_EQ(points[1], before[1]);
    EXPECT_NEAR(points[2], -98.5 * kDeg, 1e-15);
}

TEST(NadconGrid, HarnLooksInItsOwnFolder)
{
    fixtures::DataHome home;
    write_pair(home, "nadcon/conus", kGrid, false);
    std::vector<double> points = radians({{-98.0, 31.5}});
    EXPECT_EQ(kp_harn_fwd(nullptr, nullptr, nullptr, "Dataset_conus", 1, points.data(), nullptr, nullptr,
                          nullptr, nullptr),
              0);
    KP_GTCONSTANTS c = kp_gtconstants_new();
    EXPECT_EQ(kp_harn_constants(c, "Dataset_conus"), 0);
    EXPECT_EQ(kp_gtconstants_fvals(c), nullptr);
    kp_gtconstants_del(c);
}

TEST(NadconPaths, DatasetNamesBecomePathsUnderTheHome)
{
    fixtures::DataHome home;
    const std::string root = home.root().string();
    struct Case {
        const char *name, *los;  // expected .los path below the home, or "" when refused
    };
    const Case cases[] = {
        {"Dataset_conus", "/nadcon/conus.los"},  {"dataset_conus", "/nadcon/conus.los"},
        {"conus", "/nadcon/conus.los"},          {"Dataset_sub/grid", "/nadcon/sub/grid.los"},
        {"Dataset_../secret", ""},               {"Dataset_/etc/passwd", ""},
        {"/etc/passwd", ""},                     {"Dataset_a/../../b", ""},
        {"Dataset_a\\..\\b", ""},
    };
    for (const Case &c : cases) {
        char los[KP_GRID_PATH_SIZE] = "x", las[KP_GRID_PATH_SIZE] = "x";
        kp_nadcon_harn_setpath(c.name, "nadcon", los, las);
        if (*c.los == '\0') {
            EXPECT_STREQ(los, "") << c.name;
            EXPECT_STREQ(las, "") << c.name;
        } else {
            EXPECT_EQ(std::string(los), root + c.los) << c.name;
            std::string want_las = root + c.los;
            want_las.replace(want_las.size() - 4, 4, ".las");
            EXPECT_EQ(std::string(las), want_las) << c.name;
        }
    }
    // An over-long name does not overrun the caller's buffers.
    char los[KP_GRID_PATH_SIZE], las[KP_GRID_PATH_SIZE];
    kp_nadcon_harn_setpath(std::string(2 * KP_GRID_PATH_SIZE, 'n').c_str(), "nadcon", los, las);
    EXPECT_STREQ(los, "");
}

TEST(NadconPaths, NoDataHomeGivesNoPathAndNoConversion)
{
    kp_datahome_setfunc(nullptr);
    const char *saved = std::getenv("KPDATAHOME");
    const std::string keep = saved ? saved : "";
    unsetenv("KPDATAHOME");
    char los[KP_GRID_PATH_SIZE] = "x", las[KP_GRID_PATH_SIZE] = "x";
    kp_nadcon_harn_setpath("Dataset_conus", "nadcon", los, las);
    EXPECT_STREQ(los, "");
    EXPECT_STREQ(las, "");
    std::vector<double> points = radians({{-98.0, 31.5}});
    EXPECT_EQ(kp_nadcon_fwd(nullptr, nullptr, nullptr, "Dataset_conus", 1, points.data(), nullptr, nullptr,
                            nullptr, nullptr),
              0);
    if (saved) setenv("KPDATAHOME", keep.c_str(), 1);
}

TEST(NadconLoading, HeadersThatDoNotMatchTheFileAreRefused)
{
    fixtures::DataHome home;
    const std::string los = home.file("nadcon/bad.los"), las = home.file("nadcon/bad.las");
    fixtures::nadcon_file(kGrid, [](int c, int r) { return static_cast<float>(lat_shift(c, r)); }, false).write(las);
    const fixtures::Bytes good = fixtures::nadcon_file(kGrid, [](int, int) { return 1.0f; }, false);
    const auto claiming = [&](size_t offset, int32_t value) { return fixtures::Bytes(good).patch(offset, value); };
    struct Case {
        const char *what;
        fixtures::Bytes file;
        size_t keep;
    };
    const Case cases[] = {
        {"rows cut off", good, good.size() - 10},
        {"header cut short", good, 80},
        {"empty file", good, 0},
        {"a million rows", claiming(68, 1000000), SIZE_MAX},
        {"more columns than the file holds", claiming(64, 900000), SIZE_MAX},
        {"largest row count", claiming(68, INT32_MAX), SIZE_MAX},
        {"zero columns", claiming(64, 0), SIZE_MAX},
        {"negative rows", claiming(68, -3), SIZE_MAX},
    };
    for (const Case &c : cases) {
        c.file.write(los, c.keep);
        KP_GTCONSTANTS constants = kp_gtconstants_new();
        EXPECT_EQ(kp_nadcon_harn_constants(constants, los.c_str(), las.c_str()), 0) << c.what;
        EXPECT_EQ(kp_gtconstants_ivals(constants), nullptr) << c.what;
        EXPECT_EQ(kp_gtconstants_fvals(constants), nullptr) << c.what;
        EXPECT_EQ(kp_gtconstants_dvals(constants), nullptr) << c.what;
        kp_gtconstants_del(constants);
        std::vector<double> points = radians({{-98.0, 31.5}});
        EXPECT_EQ(kp_nadcon_harn_fwd(los.c_str(), las.c_str(), 1, points.data()), 0) << c.what;
    }
    // A .las file shorter than the .los header says is refused as well.
    good.write(los);
    fixtures::nadcon_file(kGrid, [](int, int) { return 1.0f; }, false).write(las, good.size() - 4);
    KP_GTCONSTANTS constants = kp_gtconstants_new();
    EXPECT_EQ(kp_nadcon_harn_constants(constants, los.c_str(), las.c_str()), 0);
    kp_gtconstants_del(constants);
}

TEST(NadconLoading, ReversedFileLoadsInHostOrder)
{
    fixtures::DataHome home;
    write_pair(home, "nadcon/host", kGrid, false);
    write_pair(home, "nadcon/swapped", kGrid, true);
    KP_GTCONSTANTS host = kp_gtconstants_new(), swapped = kp_gtconstants_new();
    ASSERT_EQ(kp_nadcon_constants(host, "Dataset_host"), 200);
    ASSERT_EQ(kp_nadcon_constants(swapped, "Dataset_swapped"), 200);
    EXPECT_EQ(std::memcmp(host->ivals, swapped->ivals, 2 * sizeof(int32_t)), 0);
    EXPECT_EQ(std::memcmp(host->fvals, swapped->fvals, 200 * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(host->dvals, swapped->dvals, 6 * sizeof(double)), 0);
    EXPECT_EQ(host->fvals[1 * 25 + 2], lon_shift(2, 1));
    EXPECT_EQ(host->fvals[100 + 1 * 25 + 2], lat_shift(2, 1));
    const double want[6] = {-100.0, 30.0, -76.0, 33.0, 1.0, 1.0};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(host->dvals[k], want[k]);
    kp_gtconstants_del(host);
    kp_gtconstants_del(swapped);
}

}  // namespace

} // namespace nadcon_harn_test
