#include "kp_geodetic.h"
#include "kp_gridshift.h"

#include "gridshift_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "vlm_build_paths.h"

namespace ntv2_test
{

namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kTwo48 = 3.552713678800501e-15;
constexpr double kSec = 3600.0;

// Parent: 40..42 N, 100..103 W, half-degree nodes (5 rows, 7 columns), with
// shifts linear in the node position (exact in float) so interpolation
// reproduces them.
double parent_lon(double i, double j) { return 1.0 + 0.25 * i + 0.5 * j; }
double parent_lat(double i, double j) { return 2.0 - 0.125 * i + 0.25 * j; }

fixtures::Ntv2Subgrid parent()
{
    return {"PARENT", "NONE", 40 * kSec, 42 * kSec, 100 * kSec, 103 * kSec, 0.5 * kSec, 0.5 * kSec,
            [](int i, int j) {
                return std::pair{static_cast<float>(parent_lat(i, j)), static_cast<float>(parent_lon(i, j))};
            }};
}

// Child: 40.5..41.5 N, 101..102 W, constant shifts.
fixtures::Ntv2Subgrid child()
{
    return {"CHILD", "PARENT", 40.5 * kSec, 41.5 * kSec, 101 * kSec, 102 * kSec, 0.25 * kSec, 0.25 * kSec,
            [](int, int) { return std::pair{-3.0f, 7.0f}; }};
}

std::vector<double> radians(double lon, double lat) { return {lon * kDeg, lat * kDeg}; }

struct Shift {
    double lon, lat;  // arc-seconds, longitude positive west
};

// The shift applied to a point by the forward conversion, or nothing.
bool forward_shift(const char *dataset, double lon, double lat, Shift &shift)
{
    std::vector<double> p = radians(lon, lat);
    if (kp_ntv2_fwd(nullptr, nullptr, nullptr, dataset, 1, p.data(), nullptr, nullptr, nullptr, nullptr) != 1)
        return false;
    shift = Shift{(lon - p[0] / kDeg) * kSec, (p[1] / kDeg - lat) * kSec};
    return true;
}

TEST(Ntv2Fit, BoundaryClassesPickTheirNodes)
{
    fixtures::DataHome home;
    fixtures::ntv2_file({parent()}, true, false).write(home.file("ntv2/one.gsb"));
    struct Case {
        const char *where;
        double lon, lat;   // degrees, east positive
        double i, j;       // node position expected to be used
    };
    const Case cases[] = {
        {"inside", -101.3, 41.2, 2.6, 2.4},       {"southern edge", -101.3, 40.0, 2.6, 0.0},
        {"eastern edge", -100.0, 41.2, 0.0, 2.4}, {"north-east corner", -100.0, 42.0, 0.0, 4.0},
        {"northern edge", -101.3, 42.0, 2.6, 4.0}, {"western edge", -103.0, 41.2, 6.0, 2.4},
        {"south-west corner", -103.0, 40.0, 6.0, 0.0}, {"north-west corner", -103.0, 42.0, 6.0, 4.0},
    };
    for (const Case &c : cases) {
        Shift s;
        ASSERT_TRUE(forward_shift("Dataset_one", c.lon, c.lat, s)) << c.where;
        EXPECT_NEAR(s.lon, parent_lon(c.i, c.j), 1e-8) << c.where;
        EXPECT_NEAR(s.lat, parent_lat(c.i, c.j), 1e-8) << c.where;
    }
    for (const auto &[lon, lat] : {std::pair{-103.01, 41.0}, {-99.99, 41.0}, {-101.0, 42.01}, {-101.0, 39.99}}) {
        Shift s;
        EXPECT_FALSE(forward_shift("Dataset_one", lon, lat, s)) << lon << " " << lat;
    }
}

TEST(Ntv2Fit, ChildGridTakesPrecedence)
{
    fixtures::DataHome home;
    fixtures::ntv2_file({parent(), child()}, true, false).write(home.file("ntv2/nested.gsb"));
    Shift s;
    ASSERT_TRUE(forward_shift("Dataset_nested", -101.5, 41.0, s));
    EXPECT_NEAR(s.lon, 7.0, 1e-9);
    EXPECT_NEAR(s.lat, -3.0, 1e-9);
    // On the child's western edge the child still applies.
    ASSERT_TRUE(forward_shift("Dataset_nested", -102.0, 41.0, s));
    EXPECT_NEAR(s.lon, 7.0, 1e-9);
    // Outside the child, the parent.
    ASSERT_TRUE(forward_shift("Dataset_nested", -100.5, 41.0, s));
    EXPECT_NEAR(s.lon, parent_lon(1.0, 2.0), 1e-9);
}

TEST(Ntv2Load, PaddedUnpaddedAndReversedFilesLoadAlike)
{
    fixtures::DataHome home;
    const std::vector<fixtures::Ntv2Subgrid> grids{parent(), child()};
    struct Variant {
        const char *name;
        bool padded, reversed;
        int32_t nodes_at;  // file offset of the first sub-grid's nodes
    };
    const Variant variants[] = {{"padded", true, false, 176 + 176},
                                {"unpadded", false, false, 164 + 172},
                                {"padded-reversed", true, true, 176 + 176},
                                {"unpadded-reversed", false, true, 164 + 172}};
    KP_GTCONSTANTS reference = nullptr;
    for (const Variant &v : variants) {
        const std::string path = home.file(std::string("ntv2/") + v.name + ".gsb");
        fixtures::ntv2_file(grids, v.padded, v.reversed).write(path);
        FILE *f = std::fopen(path.c_str(), "rb");
        int32_t n = 0, unit = 0, padded = -1, swap = -1;
        EXPECT_EQ(kp_read_ntv2_ovrvw_header(f, &n, &unit, &padded, &swap), 11) << v.name;
        std::fclose(f);
        EXPECT_EQ(n, 2);
        EXPECT_EQ(unit, 1);
        EXPECT_EQ(padded, v.padded ? 1 : 0);
        EXPECT_EQ(swap, v.reversed ? 1 : 0);

        KP_GTCONSTANTS c = kp_gtconstants_new();
        const int32_t nodes = 5 * 7 + 5 * 5;
        ASSERT_EQ(kp_ntv2_constants_get(c, path.c_str()), 2 * nodes) << v.name;
        // N, unit, top-level count; parent group with its one child; child group.
        const int32_t want[] = {2, 1, 1, 0, -1, 1, 35, 5, 7, v.nodes_at, 0, 1, 1, 0, 0, 25, 5, 5,
                                v.nodes_at + 35 * 16 + (v.padded ? 176 : 172), 70};
        for (size_t k = 0; k < std::size(want); ++k) EXPECT_EQ(c->ivals[k], want[k]) << v.name << " " << k;
        const double bounds[6] = {40.0, 42.0, -100.0, -103.0, 0.5, 0.5};
        for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(c->dvals[k], bounds[k]) << v.name;
        EXPECT_EQ(c->fvals[2 * 7 + 3], static_cast<float>(parent_lon(3, 2)));       // longitude plane
        EXPECT_EQ(c->fvals[35 + 2 * 7 + 3], static_cast<float>(parent_lat(3, 2)));  // latitude plane
        if (reference == nullptr) {
            reference = c;
            continue;
        }
        EXPECT_EQ(std::memcmp(c->fvals, reference->fvals, 2 * nodes * sizeof(float)), 0) << v.name;
        EXPECT_EQ(std::memcmp(c->dvals, reference->dvals, 12 * sizeof(double)), 0) << v.name;
        kp_gtconstants_del(c);
    }
    kp_gtconstants_del(reference);
}

TEST(Ntv2Load, UnitsScaleBoundsAndShifts)
{
    fixtures::DataHome home;
    fixtures::Ntv2Subgrid g{"MIN", "NONE", 40 * 60.0, 41 * 60.0, 100 * 60.0, 101 * 60.0, 30.0, 30.0,
                            [](int, int) { return std::pair{0.25f, 0.5f}; }};
    const std::string path = home.file("ntv2/minutes.gsb");
    fixtures::ntv2_file({g}, true, false, "MINUTES").write(path);
    KP_GTCONSTANTS c = kp_gtconstants_new();
    ASSERT_EQ(kp_ntv2_constants_get(c, path.c_str()), 18);
    EXPECT_EQ(c->ivals[1], 2);
    EXPECT_EQ(c->fvals[0], 30.0f);  // 0.5 minutes of longitude shift
    EXPECT_EQ(c->fvals[9], 15.0f);
    EXPECT_DOUBLE_EQ(c->dvals[0], 40.0);
    EXPECT_DOUBLE_EQ(c->dvals[4], 0.5);
    kp_gtconstants_del(c);
}

TEST(Ntv2Load, MalformedFilesAreRefusedWithoutReadingPastThem)
{
    fixtures::DataHome home;
    const fixtures::Bytes good = fixtures::ntv2_file({parent(), child()}, true, false);
    fixtures::Ntv2Subgrid huge = parent();
    huge.count_override = 1000000000;
    fixtures::Ntv2Subgrid mismatched = parent();
    mismatched.count_override = 34;
    struct Case {
        const char *what;
        fixtures::Bytes file;
        size_t keep;
    };
    const Case cases[] = {
        {"cut in the nodes", good, good.size() - 8},
        {"cut in a sub-grid header", good, 176 + 100},
        {"cut in the overview", good, 100},
        {"empty", good, 0},
        {"NUM_OREC not 11", fixtures::ntv2_file({parent()}, true, false, "SECONDS", 12), SIZE_MAX},
        {"unknown unit", fixtures::ntv2_file({parent()}, true, false, "FURLONGS"), SIZE_MAX},
        {"node count beyond file", fixtures::ntv2_file({huge}, true, false), SIZE_MAX},
        {"node count not rows times columns", fixtures::ntv2_file({mismatched}, true, false), SIZE_MAX},
        {"sub-grid count beyond file", fixtures::Bytes(good).patch(40, int32_t{1000000}), SIZE_MAX},
        {"no sub-grids", fixtures::Bytes(good).patch(40, int32_t{0}), SIZE_MAX},
        {"zero latitude spacing", fixtures::Bytes(good).patch(176 + 136, 0.0), SIZE_MAX},
        {"NaN longitude spacing", fixtures::Bytes(good).patch(176 + 152, std::nan("")), SIZE_MAX},
    };
    const std::string path = home.file("ntv2/bad.gsb");
    for (const Case &c : cases) {
        c.file.write(path, c.keep);
        KP_GTCONSTANTS constants = kp_gtconstants_new();
        EXPECT_EQ(kp_ntv2_constants_get(constants, path.c_str()), 0) << c.what;
        EXPECT_EQ(constants->ivals, nullptr) << c.what;
        EXPECT_EQ(constants->fvals, nullptr) << c.what;
        EXPECT_EQ(constants->dvals, nullptr) << c.what;
        kp_gtconstants_del(constants);
        std::vector<double> p = radians(-101.0, 41.0);
        EXPECT_EQ(kp_ntv2_file_fwd(path.c_str(), 1, p.data()), 0) << c.what;
    }
}

// Parents are found by name in time that follows the sub-grid count: each
// sub-grid's parent was looked for among all the others, which took tens
// of seconds here under the sanitizers for a file of 30000 sub-grids.
TEST(Ntv2Load, ManySubgridsFindTheirParentQuickly)
{
    constexpr int32_t kChildren = 30000;
    std::vector<std::string> names;
    for (int32_t k = 0; k < kChildren; ++k) names.push_back("G" + std::to_string(1000000 + k));
    std::vector<fixtures::Ntv2Subgrid> grids;
    const auto node = [](int, int) { return std::pair{1.0f, 2.0f}; };
    for (const std::string &name : names) grids.push_back({name.c_str(), "TOP", 0, 1, 0, 1, 1, 1, node});
    grids.push_back({"TOP", "NONE", 0, 2, 0, 2, 1, 1, node});
    fixtures::DataHome home;
    const std::string path = home.file("ntv2/many.gsb");
    fixtures::ntv2_file(grids, true, false).write(path);

    KP_GTCONSTANTS constants = kp_gtconstants_new();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(kp_ntv2_constants_get(constants, path.c_str()), 2 * (4 * kChildren + 9));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), 15.0);
    ASSERT_NE(constants->ivals, nullptr);
    const int32_t *ivals = constants->ivals;
    // One top-level sub-grid, the last, parent of every other.
    EXPECT_EQ(ivals[2], 1);
    EXPECT_EQ(ivals[3 + 1], kChildren);
    EXPECT_EQ(ivals[3 + 8 * (kChildren - 1) + 1], kChildren);
    EXPECT_EQ(ivals[3 + 8 * kChildren + 2], kChildren);
    kp_gtconstants_del(constants);
}

TEST(Ntv2Convert, InverseUndoesForwardFromFileAndConstants)
{
    fixtures::DataHome home;
    fixtures::ntv2_file({parent(), child()}, false, true).write(home.file("ntv2/round.gsb"));
    KP_GTCONSTANTS c = kp_gtconstants_new();
    ASSERT_GT(kp_ntv2_constants(c, "Dataset_round"), 0);
    const std::vector<double> start = {-101.3 * kDeg, 41.2 * kDeg, -101.6 * kDeg, 40.9 * kDeg,
                                       -102.9 * kDeg, 40.1 * kDeg};
    for (bool loaded : {false, true}) {
        std::vector<double> p = start;
        const int32_t *iv = loaded ? c->ivals : nullptr;
        const float *fv = loaded ? c->fvals : nullptr;
        const double *dv = loaded ? c->dvals : nullptr;
        ASSERT_EQ(kp_ntv2_inv(nullptr, nullptr, nullptr, "Dataset_round", 3, p.data(), nullptr, iv, fv, dv), 3);
        ASSERT_EQ(kp_ntv2_fwd(nullptr, nullptr, nullptr, "Dataset_round", 3, p.data(), nullptr, iv, fv, dv), 3);
        for (size_t k = 0; k < start.size(); ++k) {
            const double got = p[k] / kDeg, want = start[k] / kDeg;
            EXPECT_NEAR(got, want, kTwo48 * (1.0 + std::fabs(want))) << loaded << " " << k;
        }
    }
    kp_gtconstants_del(c);
}

// A grid with shifts that vary non-linearly from node to node, and points
// moved through it both ways by an independent tool
// (data/ntv2_reference.txt, written by make_ntv2_reference.py).
struct ReferenceGrid {
    std::vector<fixtures::Ntv2Subgrid> subgrids;
    std::vector<std::string> names;  // kept for the subgrids' c_str
    std::vector<std::map<std::pair<int, int>, std::pair<float, float>>> nodes;
    struct Move {
        double lon, lat, lon2, lat2;
    };
    std::vector<Move> forward, inverse;
};

ReferenceGrid read_ntv2_reference()
{
    ReferenceGrid g;
    std::ifstream in(std::string(vlm_build::source_dir) + "/projection/gridshift/tests/data/ntv2_reference.txt");
    std::vector<std::array<double, 6>> bounds;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string tag;
        fields >> tag;
        if (tag == "subgrid") {
            std::string name, parent;
            std::array<double, 6> b{};
            fields >> name >> parent;
            for (double &v : b) fields >> v;
            g.names.push_back(name);
            g.names.push_back(parent);
            bounds.push_back(b);
            g.nodes.emplace_back();
        } else if (tag == "node") {
            int i, j;
            double lat, lon;
            fields >> i >> j >> lat >> lon;
            g.nodes.back()[{i, j}] = {static_cast<float>(lat), static_cast<float>(lon)};
        } else if (tag == "forward" || tag == "inverse") {
            ReferenceGrid::Move m{};
            fields >> m.lon >> m.lat >> m.lon2 >> m.lat2;
            (tag == "forward" ? g.forward : g.inverse).push_back(m);
        }
    }
    for (size_t k = 0; k < bounds.size(); ++k) {
        const auto &b = bounds[k];
        const auto *nodes = &g.nodes[k];
        g.subgrids.push_back({g.names[2 * k].c_str(), g.names[2 * k + 1].c_str(), b[0], b[1], b[2], b[3], b[4], b[5],
                              [nodes](int i, int j) { return nodes->at({i, j}); }});
    }
    return g;
}

// Interpolation between nodes, the child's precedence and the iterated
// inverse agree with the reference to 1e-9 degrees (0.1 mm).
TEST(Ntv2Convert, AgreesWithReferencePoints)
{
    const ReferenceGrid g = read_ntv2_reference();
    ASSERT_EQ(g.subgrids.size(), 2u);
    ASSERT_EQ(g.nodes[0].size(), 35u);
    ASSERT_EQ(g.forward.size(), 19u);
    ASSERT_EQ(g.inverse.size(), 19u);
    fixtures::DataHome home;
    fixtures::ntv2_file(g.subgrids, true, false).write(home.file("ntv2/reference.gsb"));
    const auto check = [](const std::vector<ReferenceGrid::Move> &moves, bool inverse) {
        for (const ReferenceGrid::Move &m : moves) {
            std::vector<double> p = radians(m.lon, m.lat);
            const auto convert = inverse ? kp_ntv2_inv : kp_ntv2_fwd;
            ASSERT_EQ(convert(nullptr, nullptr, nullptr, "Dataset_reference", 1, p.data(), nullptr, nullptr, nullptr,
                              nullptr),
                      1)
                << m.lon << " " << m.lat;
            EXPECT_NEAR(p[0] / kDeg, m.lon2, 1e-9) << inverse << " " << m.lon << " " << m.lat;
            EXPECT_NEAR(p[1] / kDeg, m.lat2, 1e-9) << inverse << " " << m.lon << " " << m.lat;
        }
    };
    check(g.forward, false);
    check(g.inverse, true);
}

// Points a hair past each edge of the reference grid, among points on its
// last row and column: both ways the outside ones stay as they were, bit for
// bit, and only the others count.
TEST(Ntv2Convert, PointsOutsideEveryGridStayAndAreNotCounted)
{
    const ReferenceGrid g = read_ntv2_reference();
    fixtures::DataHome home;
    fixtures::ntv2_file(g.subgrids, true, false).write(home.file("ntv2/reference.gsb"));
    const double outside[][2] = {{-99.99999, 41.0}, {-103.00001, 41.0}, {-101.0, 39.99999},
                                 {-101.0, 42.00001}, {-103.00001, 42.00001}, {-99.99999, 39.99999}};
    for (const bool inverse : {false, true}) {
        const std::vector<ReferenceGrid::Move> &moves = inverse ? g.inverse : g.forward;
        std::vector<double> points;
        for (const auto &o : outside) {
            const std::vector<double> p = radians(o[0], o[1]);
            points.insert(points.end(), p.begin(), p.end());
        }
        // The last row's and column's points of the fixture.
        for (std::size_t k = 10; k < 13; ++k) {
            const std::vector<double> p = radians(moves[k].lon, moves[k].lat);
            points.insert(points.end(), p.begin(), p.end());
        }
        const std::vector<double> before = points;
        const auto convert = inverse ? kp_ntv2_inv : kp_ntv2_fwd;
        EXPECT_EQ(convert(nullptr, nullptr, nullptr, "Dataset_reference", 9, points.data(), nullptr, nullptr,
                          nullptr, nullptr),
                  3)
            << inverse;
        for (std::size_t k = 0; k < 12; ++k)
            EXPECT_EQ(points[k], before[k]) << inverse << " " << k;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(points[12 + 2 * k] / kDeg, moves[10 + k].lon2, 1e-9) << inverse << " " << k;
            EXPECT_NEAR(points[13 + 2 * k] / kDeg, moves[10 + k].lat2, 1e-9) << inverse << " " << k;
        }
    }
}

TEST(Ntv2Paths, FilesAreFoundByNameCaseAndExtension)
{
    fixtures::DataHome home;
    const std::string root = home.root().string();
    const fixtures::Bytes file = fixtures::ntv2_file({parent()}, true, false);
    file.write(home.file("ntv2/newzealand/nzgd2kgrid0005.gsb"));
    file.write(home.file("ntv2/capital.GSB"));
    file.write(home.file("ntv2/lower/grid.gsb"));
    file.write(home.file("secret.gsb"));  // inside the home, outside the method's folder

    char path[KP_GRID_PATH_SIZE];
    kp_ntv2_setpath("Dataset_newzealand/nzgd2kgrid0005.gsb", "ntv2", path);
    EXPECT_EQ(std::string(path), root + "/ntv2/newzealand/nzgd2kgrid0005.gsb");
    kp_ntv2_setpath("Dataset_australia\\Vic_0799", "ntv2", path);
    EXPECT_EQ(std::string(path), root + "/ntv2/australia/Vic_0799.gsb");

    const std::string absolute = "Dataset_" + root + "/secret.gsb";
    struct Case {
        const char *name;
        bool found;
    };
    const Case cases[] = {
        {"Dataset_newzealand/nzgd2kgrid0005.gsb", true},
        {"Dataset_capital", true},
        {"Dataset_LOWER/Grid", true},
        {"Dataset_missing", false},
        {"Dataset_../secret.gsb", false},
        {"Dataset_..\\secret.gsb", false},
        {absolute.c_str(), false},
        {"Dataset_newzealand/../../secret.gsb", false},
    };
    for (const Case &c : cases) {
        Shift s;
        EXPECT_EQ(forward_shift(c.name, -101.0, 41.0, s), c.found) << c.name;
        KP_GTCONSTANTS constants = kp_gtconstants_new();
        EXPECT_EQ(kp_ntv2_constants(constants, c.name) != 0, c.found) << c.name;
        kp_gtconstants_del(constants);
    }
    kp_ntv2_setpath("Dataset_../secret.gsb", "ntv2", path);
    EXPECT_STREQ(path, "");
}

}  // namespace

} // namespace ntv2_test
