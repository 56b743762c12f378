#include "ops/corbuf.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "test_shape.h"

namespace corbuf_test
{

namespace {

using gktest::rect;
using gktest::TestShape;
using Points = std::vector<GkSysPoint>;

class CorBuf : public testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(GksGenerateCircleTemplate(&tmpl_), GK_SUCCESS); }

  /* The outline of `pts` as `kind`, or the error code in `status`. */
  Points corridor(GK_SHAPE_KIND kind, const Points &pts, double d, int32_t maxpts = 2000, int32_t mode = 1) {
    TestShape part(kind, pts);
    GkSysEnvelope e{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    for (const GkSysPoint &p : pts) {
      e.minx = std::min(e.minx, p.x), e.miny = std::min(e.miny, p.y);
      e.maxx = std::max(e.maxx, p.x), e.maxy = std::max(e.maxy, p.y);
    }
    part->envelope = e;
    Points out(static_cast<size_t>(maxpts));
    status = GksCorBuf(part.get(), d, out.data(), maxpts, &tmpl_, mode);
    out.resize(status > 0 ? static_cast<size_t>(status) : 0);
    return out;
  }

  static double area(const Points &ring) { return GksShellArea(&ring.front(), &ring.back()); }

  int32_t status = 0;

private:
  std::vector<GkCircleTemplateEntry> entries_ = std::vector<GkCircleTemplateEntry>(96);
  GkCircleTemplate tmpl_{96, entries_.data()};
};

constexpr double kPi = std::numbers::pi;

TEST_F(CorBuf, PointGivesTemplateCircle) {
  const Points ring = corridor(GK_SHAPE_POINT, {{1000, 1000}}, 10.0);
  ASSERT_GT(status, 0);
  EXPECT_LE(ring.size(), 97u);
  EXPECT_EQ(ring.front(), ring.back());
  EXPECT_EQ(ring.front(), (GkSysPoint{1010, 1000}));
  for (const GkSysPoint &p : ring) EXPECT_NEAR(std::hypot(p.x - 1000.0, p.y - 1000.0), 10.0, 0.75);
  corridor(GK_SHAPE_POINT, {{1000, 1000}}, 10.0, 96);
  EXPECT_EQ(status, GK_TOO_MANY_POINTS);
}

TEST_F(CorBuf, SegmentGivesStadium) {
  const double d = 1000, length = 30000;
  const Points ring = corridor(GK_SHAPE_SIMPLE_LINE, {{10000, 10000}, {40000, 10000}}, d);
  ASSERT_GT(status, 0);
  EXPECT_EQ(ring.front(), ring.back());
  const double expected = kPi * d * d + 2 * d * length;
  EXPECT_NEAR(area(ring), expected, 0.01 * expected);
  EXPECT_EQ(ring.front(), (GkSysPoint{10000, 9000})); /* the right-hand offset of the first point */
}

TEST_F(CorBuf, SquareRingIsOffsetOutwardWithRoundCorners) {
  const double d = 100, side = 1000;
  const Points ring = corridor(GK_SHAPE_AREA, rect(1000, 1000, 2000, 2000), d);
  ASSERT_GT(status, 0);
  EXPECT_EQ(ring.front(), ring.back());
  const double expected = side * side + 4 * side * d + kPi * d * d;
  EXPECT_NEAR(area(ring), expected, 0.01 * expected);
}

TEST_F(CorBuf, ClockwiseClosedLineIsReversedFirst) {
  const Points ring = corridor(GK_SHAPE_SIMPLE_LINE, rect(1000, 1000, 2000, 2000, true), 100);
  ASSERT_GT(status, 0);
  EXPECT_GT(area(ring), 1000.0 * 1000.0);
}

TEST_F(CorBuf, ConcaveCornerIsCut) {
  /* An L-shaped ring: the offset sides at the inner corner cross and the
     loop between them is cut out, so the outline stays simple. */
  const Points l = {{1000, 1000}, {3000, 1000}, {3000, 2000}, {2000, 2000}, {2000, 3000}, {1000, 3000}, {1000, 1000}};
  const Points ring = corridor(GK_SHAPE_AREA, l, 100);
  ASSERT_GT(status, 0);
  const double expected = 3000000 + 8000 * 100 + kPi * 100 * 100;
  EXPECT_NEAR(area(ring), expected, 0.02 * expected);
}

TEST_F(CorBuf, StraightThreePointLine) {
  const Points ring = corridor(GK_SHAPE_SIMPLE_LINE, {{10000, 10000}, {20000, 10000}, {30000, 10000}}, 500);
  ASSERT_GT(status, 0);
  const double expected = kPi * 500 * 500 + 2 * 500 * 20000.0;
  EXPECT_NEAR(area(ring), expected, 0.01 * expected);
}

TEST_F(CorBuf, Errors) {
  struct Case {
    const char *name;
    GK_SHAPE_KIND kind;
    Points pts;
    double d;
    GK_ERROR_CODE expected;
  };
  const Case cases[] = {
      {"DistanceBelowOne", GK_SHAPE_POINT, {{1000, 1000}}, 0.9, GK_CORRIDOR_OUT_OF_RANGE},
      {"BelowOrigin", GK_SHAPE_POINT, {{5, 1000}}, 10, GK_CORRIDOR_OUT_OF_RANGE},
      {"ThreePointRing", GK_SHAPE_AREA, {{1000, 1000}, {2000, 1000}, {1000, 1000}}, 10, GK_BAD_SHAPE},
      {"OnePointLine", GK_SHAPE_SIMPLE_LINE, {{1000, 1000}}, 10, GK_BAD_SHAPE},
      {"Multipoint", GK_SHAPE_MULTIPOINT, {{1000, 1000}}, 10, GK_INVALID_KIND},
  };
  for (const Case &c : cases) {
    corridor(c.kind, c.pts, c.d);
    EXPECT_EQ(status, c.expected) << c.name;
  }
  corridor(GK_SHAPE_AREA, {{1000, 1000}, {2000, 1000}, {1000, 2000}, {1000, 1000}}, 10);
  EXPECT_GT(status, 0) << "a triangle of four points is a ring";
}

} // namespace

} // namespace corbuf_test
