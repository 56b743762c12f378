#include "ops/buffer.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "shape/gks_verify.h"
#include "test_shape.h"

namespace buffer_test
{

namespace {

using gktest::kSeparator;
using gktest::rect;
using gktest::TestShape;
using Points = std::vector<GkSysPoint>;

constexpr double kPi = std::numbers::pi;

struct Buffered {
  GK_ERROR_CODE status;
  GK_SHAPE_KIND kind;
  Points points;
  double area;
};

Buffered buffer(GK_SHAPE_KIND kind, const Points &pts, double d, int32_t maxpts = 4000) {
  TestShape input(kind, pts);
  GkSysEnvelope e{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  for (const GkSysPoint &p : pts) {
    if (p.x == -1 && p.y == 0) continue;
    e.minx = std::min(e.minx, p.x), e.miny = std::min(e.miny, p.y);
    e.maxx = std::max(e.maxx, p.x), e.maxy = std::max(e.maxy, p.y);
  }
  input->envelope = e;
  TestShape result(GK_SHAPE_NIL, Points(static_cast<size_t>(maxpts)));
  result->numPoints = 0;
  const GK_ERROR_CODE status = GksShapeBuffer(input.get(), d, result.get(), maxpts);
  EXPECT_EQ(input.points, pts) << "the input is not changed";
  return {status, result->kind, result.used(), GksShapeArea(result.get())};
}

int parts(const Points &pts) {
  int n = pts.empty() ? 0 : 1;
  for (const GkSysPoint &p : pts) n += p.x == -1 && p.y == 0;
  return n;
}

TEST(ShapeBuffer, PointGivesOneTemplateRing) {
  const Buffered b = buffer(GK_SHAPE_POINT, {{1000, 1000}}, 10);
  ASSERT_EQ(b.status, GK_SUCCESS);
  EXPECT_EQ(b.kind, GK_SHAPE_AREA);
  EXPECT_LE(b.points.size(), 97u);
  EXPECT_EQ(buffer(GK_SHAPE_POINT, {{1000, 1000}}, 10, 96).status, GK_TOO_MANY_POINTS);
}

TEST(ShapeBuffer, DistantPointsGiveTwoParts) {
  const Buffered apart = buffer(GK_SHAPE_MULTIPOINT, {{1000, 1000}, {5000, 5000}}, 100);
  ASSERT_EQ(apart.status, GK_SUCCESS);
  EXPECT_EQ(apart.kind, GK_SHAPE_MULTIAREA);
  EXPECT_EQ(parts(apart.points), 2);
  const Buffered near = buffer(GK_SHAPE_MULTIPOINT, {{1000, 1000}, {1100, 1000}}, 100);
  ASSERT_EQ(near.status, GK_SUCCESS);
  EXPECT_EQ(parts(near.points), 1);
}

TEST(ShapeBuffer, SegmentGivesStadium) {
  const double d = 500, length = 20000;
  const Buffered b = buffer(GK_SHAPE_LINE, {{10000, 10000}, {30000, 10000}}, -d);
  ASSERT_EQ(b.status, GK_SUCCESS);
  const double expected = kPi * d * d + 2 * d * length;
  EXPECT_NEAR(b.area, expected, 0.01 * expected);
}

TEST(ShapeBuffer, BentLineIsMergedFromRuns) {
  /* Up and down again: two monotone runs whose corridors are merged. */
  const Buffered b = buffer(GK_SHAPE_LINE, {{10000, 10000}, {20000, 20000}, {30000, 10000}}, 300);
  ASSERT_EQ(b.status, GK_SUCCESS);
  EXPECT_EQ(parts(b.points), 1);
  const double length = 2 * std::hypot(10000.0, 10000.0);
  EXPECT_NEAR(b.area, 2 * 300 * length + kPi * 300 * 300, 0.03 * 2 * 300 * length);
}

TEST(ShapeBuffer, SquareShrinksWithNegativeDistance) {
  const Buffered b = buffer(GK_SHAPE_AREA, rect(10000, 10000, 20000, 20000), -1000);
  ASSERT_EQ(b.status, GK_SUCCESS);
  EXPECT_EQ(b.kind, GK_SHAPE_AREA);
  EXPECT_NEAR(b.area, 8000.0 * 8000.0, 0.01 * 8000.0 * 8000.0);
  EXPECT_GT(GksShellArea(&b.points.front(), &b.points.back()), 0.0) << "counter-clockwise";
}

TEST(ShapeBuffer, SquareGrowsWithPositiveDistance) {
  const Buffered b = buffer(GK_SHAPE_AREA, rect(10000, 10000, 20000, 20000), 1000);
  ASSERT_EQ(b.status, GK_SUCCESS);
  const double expected = 1e8 + 4 * 10000 * 1000.0 + kPi * 1e6;
  EXPECT_NEAR(b.area, expected, 0.01 * expected);
}

TEST(ShapeBuffer, HoleIsKeptShrunk) {
  const Points square = gktest::concat({rect(10000, 10000, 30000, 30000), rect(15000, 15000, 25000, 25000, true)});
  const Buffered b = buffer(GK_SHAPE_AREA, square, 1000);
  ASSERT_EQ(b.status, GK_SUCCESS);
  EXPECT_EQ(parts(b.points), 1);
  const double outer = 4e8 + 4 * 20000 * 1000.0 + kPi * 1e6, hole = 8000.0 * 8000.0;
  EXPECT_NEAR(b.area, outer - hole, 0.01 * outer);
}

TEST(ShapeBuffer, SmallAreaWithNegativeDistanceIsEmpty) {
  const Buffered b = buffer(GK_SHAPE_AREA, rect(10000, 10000, 11000, 11000), -600);
  ASSERT_EQ(b.status, GK_SUCCESS);
  EXPECT_EQ(b.kind, GK_SHAPE_NIL);
  EXPECT_TRUE(b.points.empty());
}

TEST(ShapeBuffer, RepeatedPointPartIsBufferedAsPoint) {
  const Buffered b = buffer(GK_SHAPE_MULTILINE, {{5000, 5000}, {5000, 5000}, kSeparator, {9000, 9000}, {9500, 9000}}, 100);
  ASSERT_EQ(b.status, GK_SUCCESS);
  EXPECT_EQ(parts(b.points), 2);
}

TEST(ShapeBuffer, RangeAndKindErrors) {
  struct Case {
    const char *name;
    GK_SHAPE_KIND kind;
    Points pts;
    double d;
    GK_ERROR_CODE expected;
  };
  const Case cases[] = {
      {"DistanceBelowOne", GK_SHAPE_POINT, {{1000, 1000}}, 0.9, GK_CORRIDOR_OUT_OF_RANGE},
      {"NegativeBelowOne", GK_SHAPE_AREA, rect(1000, 1000, 2000, 2000), -0.9, GK_CORRIDOR_OUT_OF_RANGE},
      {"NearOrigin", GK_SHAPE_POINT, {{11, 1000}}, 10, GK_CORRIDOR_OUT_OF_RANGE},
      {"NearUpperLimit", GK_SHAPE_POINT, {{2147483636, 1000}}, 10, GK_CORRIDOR_OUT_OF_RANGE},
      {"NilKind", GK_SHAPE_NIL, {{1000, 1000}}, 10, GK_INVALID_KIND},
      {"PointKindWithTwoPoints", GK_SHAPE_POINT, {{1000, 1000}, {2000, 2000}}, 10, GK_INVALID_KIND},
  };
  for (const Case &c : cases) EXPECT_EQ(buffer(c.kind, c.pts, c.d).status, c.expected) << c.name;
}

/* A ring of `vertices` points about (cx, cy), alternately at radius r1
   and r2, counter-clockwise. */
Points star(int64_t cx, int64_t cy, int vertices, double r1, double r2) {
  Points ring;
  for (int i = 0; i < vertices; ++i) {
    const double angle = 2 * kPi * i / vertices, r = i % 2 ? r2 : r1;
    ring.push_back({cx + std::llround(r * std::cos(angle)), cy + std::llround(r * std::sin(angle))});
  }
  ring.push_back(ring.front());
  return ring;
}

/* Areas and point counts the buffer gave when it united one band per
   monotone run: the offset curves must give the same shapes, and shapes
   that verify. The bands shrank a spiky ring 15% too little; its area is
   that of a fine grid of the points at least |d| inside it. */
TEST(ShapeBuffer, OffsetCurvesKeepTheBandUnionsResults) {
  const Points dumbbell = {{100000, 100000}, {140000, 100000}, {140000, 118000}, {160000, 118000}, {160000, 100000},
                           {200000, 100000}, {200000, 140000}, {160000, 140000}, {160000, 122000}, {140000, 122000},
                           {140000, 140000}, {100000, 140000}, {100000, 100000}};
  const Points holed = gktest::concat({rect(10000, 10000, 30000, 30000), rect(15000, 15000, 25000, 25000, true)});
  const Points pair = gktest::concat({rect(10000, 10000, 20000, 20000), {kSeparator}, rect(30000, 10000, 40000, 20000)});
  const Points lake = gktest::concat({rect(10000, 10000, 50000, 50000), rect(20000, 20000, 40000, 40000, true), {kSeparator},
                                      rect(27000, 27000, 33000, 33000)});
  const Points spiky = star(200000, 200000, 40, 100000, 60000);
  const Points jagged = {{1046407, 1000000}, {1008962, 1004703}, {1020148, 1029189}, {1004863, 1040052}, {997289, 1007149},
                         {990366, 1008535}, {978715, 1005246}, {964968, 991365},   {980626, 982836},   {982297, 953322},
                         {1002191, 981953}, {1007169, 989614}, {1034159, 982072},  {1046407, 1000000}};
  struct Case {
    const char *name;
    GK_SHAPE_KIND kind;
    Points pts;
    double d;
    GK_SHAPE_KIND resultKind;
    double area;
    size_t points;
    bool fewerPoints; /* arcs of a pixel or two may have fewer points */
    double tolerance = 1e-5;
  };
  const Case cases[] = {
      {"StraightLine", GK_SHAPE_LINE, {{10000, 10000}, {20000, 10000}, {30000, 10000}}, 500, GK_SHAPE_AREA, 20784844, 99, false},
      {"ZigZagLine", GK_SHAPE_LINE, {{10000, 10000}, {20000, 14000}, {30000, 10000}, {40000, 14000}, {50000, 10000}}, 1500,
       GK_SHAPE_AREA, 136200491.5, 143, false},
      {"SelfCrossingLine", GK_SHAPE_LINE, {{10000, 10000}, {30000, 30000}, {30000, 10000}, {10000, 30000}}, 1000,
       GK_SHAPE_AREA, 149786950, 180, false},
      {"CrossingLines", GK_SHAPE_MULTILINE, {{10000, 20000}, {40000, 20000}, kSeparator, {25000, 5000}, {25000, 35000}}, 800,
       GK_SHAPE_AREA, 97457936, 201, false},
      {"HoleGrows", GK_SHAPE_AREA, holed, 1000, GK_SHAPE_AREA, 419139192, 106, false},
      {"HoleShrinks", GK_SHAPE_AREA, holed, -1000, GK_SHAPE_AREA, 180860808, 106, false},
      {"PartsApart", GK_SHAPE_MULTIAREA, pair, 500, GK_SHAPE_MULTIAREA, 241569688, 203, false},
      {"PartsJoined", GK_SHAPE_MULTIAREA, pair, 6000, GK_SHAPE_AREA, 877066476, 167, false},
      {"IslandInLake", GK_SHAPE_MULTIAREA, lake, 500, GK_SHAPE_MULTIAREA, 1368569688, 208, false},
      {"TinyDistance", GK_SHAPE_AREA, spiky, 1, GK_SHAPE_AREA, 1.877394383e10, 129, true},
      {"HugeDistance", GK_SHAPE_LINE, {{1000000, 1000000}, {1020000, 1010000}, {1040000, 1000000}}, 400000, GK_SHAPE_AREA,
       5.363760746e11, 103, false},
      {"StarGrows", GK_SHAPE_AREA, spiky, 5000, GK_SHAPE_AREA, 2.656600318e10, 906, false},
      {"StarShrinks", GK_SHAPE_AREA, spiky, -5000, GK_SHAPE_AREA, 1.198771927e10, 809, false},
      {"ShrinkSplitsParts", GK_SHAPE_AREA, dumbbell, -3000, GK_SHAPE_MULTIAREA, 2313929636, 61, false},
      {"SpikyRingShrinks", GK_SHAPE_AREA, jagged, -10497, GK_SHAPE_AREA, 1.0327e8, 34, false, 2e-3},
      {"LineThroughItsVertexTwice", GK_SHAPE_LINE, {{10000, 10000}, {20000, 20000}, {30000, 10000}, {20000, 20000}, {10000, 30000}},
       1000, GK_SHAPE_AREA, 87548954, 150, false},
      {"OverlappingPoints", GK_SHAPE_MULTIPOINT, {{10000, 10000}, {10800, 10000}, {10400, 10600}}, 500, GK_SHAPE_AREA,
       2028759, 179, false},
  };
  for (const Case &c : cases) {
    const Buffered b = buffer(c.kind, c.pts, c.d);
    ASSERT_EQ(b.status, GK_SUCCESS) << c.name;
    EXPECT_EQ(b.kind, c.resultKind) << c.name;
    EXPECT_NEAR(b.area, c.area, c.tolerance * c.area) << c.name;
    EXPECT_LE(b.points.size(), c.points + c.points / 50) << c.name;
    if (!c.fewerPoints) EXPECT_GE(b.points.size(), c.points - c.points / 25) << c.name;
    TestShape result(b.kind, b.points);
    EXPECT_EQ(GksShapeVerify(result.get()), GK_SUCCESS) << c.name;
  }
}

} // namespace

} // namespace buffer_test
