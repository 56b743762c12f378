#include "ops/overlay.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ops/gmath.h"
#include "ops/nvelop.h"
#include "ops/pcomp.h"
#include "ops/tests/test_shape.h"

namespace overlay_test
{

using gktest::concat;
using gktest::kSeparator;
using gktest::rect;
using gktest::TestShape;

namespace {

using Ring = std::vector<GkSysPoint>;

/* An area over the test's points with its envelope and area cached. */
struct Area : TestShape {
  explicit Area(std::vector<GkSysPoint> pts) : TestShape(GK_SHAPE_AREA, std::move(pts)) {
    EXPECT_EQ(GksNvelop(get()), GK_SUCCESS);
    shape.area = GksShapeArea(get());
  }
};

/* A ring without its closing point, rotated to start at its smallest point. */
Ring canonical(Ring ring) {
  ring.pop_back();
  auto smallest = std::min_element(ring.begin(), ring.end(), [](const GkSysPoint &a, const GkSysPoint &b) { return GksPComp(&a, &b) < 0; });
  std::rotate(ring.begin(), smallest, ring.end());
  return ring;
}

/* Parts of a result shape, each a list of canonical rings (outer first). */
std::vector<std::vector<Ring>> partsOf(const GkShape *shape) {
  std::vector<std::vector<Ring>> parts;
  if (shape == nullptr) return parts;
  std::vector<Ring> rings;
  Ring ring;
  for (int32_t i = 0; i < shape->numPoints; ++i) {
    const GkSysPoint &p = shape->points[i];
    if (p == kSeparator) {
      parts.push_back(rings);
      rings.clear();
      continue;
    }
    ring.push_back(p);
    if (ring.size() > 1 && p == ring.front()) {
      rings.push_back(canonical(ring));
      ring.clear();
    }
  }
  parts.push_back(rings);
  return parts;
}

Ring ringOf(std::vector<GkSysPoint> closed) { return canonical(std::move(closed)); }

/* Every outer ring counter-clockwise, every hole clockwise, and the cached
   area equal to the sum of the ring areas. */
void expectOriented(const GkShape *shape) {
  if (shape == nullptr) return;
  double total = 0.0;
  int32_t start = 0;
  bool outer = true;
  for (int32_t i = 0; i < shape->numPoints; ++i) {
    if (shape->points[i] == kSeparator) {
      start = i + 1;
      outer = true;
      continue;
    }
    if (i > start && shape->points[i] == shape->points[start]) {
      const double area = GksShellArea(shape->points + start, shape->points + i);
      if (outer)
        EXPECT_GT(area, 0);
      else
        EXPECT_LT(area, 0);
      total += area;
      start = i + 1;
      outer = false;
    }
  }
  EXPECT_NEAR(shape->area, total, 1e-6 * std::max(1.0, std::fabs(total)));
}

struct OverlayCase {
  const char *name;
  std::vector<GkSysPoint> a, b;
  std::vector<std::vector<Ring>> firstOnly, both, secondOnly, unionParts;
};

class OverlayTable : public testing::TestWithParam<OverlayCase> {};

TEST_P(OverlayTable, OverlayAndUnion) {
  const OverlayCase &c = GetParam();
  Area a(c.a), b(c.b);
  GksOverlayResult result;
  ASSERT_EQ(GksOverlay(a.get(), b.get(), &result, GK_OVERLAY_MIN_AREA, GK_OVERLAY_MAX_THINNESS), GK_SUCCESS);
  EXPECT_EQ(partsOf(result.firstOnly), c.firstOnly);
  EXPECT_EQ(partsOf(result.both), c.both);
  EXPECT_EQ(partsOf(result.secondOnly), c.secondOnly);
  for (const GkShape *s : {result.firstOnly, result.both, result.secondOnly}) expectOriented(s);
  GksFreeOverlay(&result);
  EXPECT_EQ(result.block, nullptr);

  TestShape target(GK_SHAPE_AREA, std::vector<GkSysPoint>(2 * (c.a.size() + c.b.size())));
  ASSERT_EQ(GksUnionAreas(a.get(), b.get(), target.get()), GK_SUCCESS);
  EXPECT_EQ(partsOf(target.get()), c.unionParts);
  EXPECT_EQ(target->kind, c.unionParts.size() > 1 ? GK_SHAPE_MULTIAREA : GK_SHAPE_AREA);
}

const Ring kSquare = ringOf(rect(0, 0, 10, 10));

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayTable,
    testing::Values(
        OverlayCase{"disjoint", rect(0, 0, 10, 10), rect(20, 0, 30, 10),
                    {{kSquare}}, {}, {{ringOf(rect(20, 0, 30, 10))}},
                    {{kSquare}, {ringOf(rect(20, 0, 30, 10))}}},
        OverlayCase{"b_inside_a", rect(0, 0, 10, 10), rect(2, 2, 4, 4),
                    {{kSquare, ringOf(rect(2, 2, 4, 4, true))}}, {{ringOf(rect(2, 2, 4, 4))}}, {},
                    {{kSquare}}},
        OverlayCase{"b_inside_hole_of_a", concat({rect(0, 0, 20, 20), rect(5, 5, 15, 15, true)}), rect(8, 8, 12, 12),
                    {{ringOf(rect(0, 0, 20, 20)), ringOf(rect(5, 5, 15, 15, true))}}, {}, {{ringOf(rect(8, 8, 12, 12))}},
                    {{ringOf(rect(0, 0, 20, 20)), ringOf(rect(5, 5, 15, 15, true))}, {ringOf(rect(8, 8, 12, 12))}}},
        OverlayCase{"hole_of_a_inside_b", concat({rect(0, 0, 20, 20), rect(8, 8, 12, 12, true)}), rect(5, 5, 15, 15),
                    {{ringOf(rect(0, 0, 20, 20)), ringOf(rect(5, 5, 15, 15, true))}},
                    {{ringOf(rect(5, 5, 15, 15)), ringOf(rect(8, 8, 12, 12, true))}},
                    {{ringOf(rect(8, 8, 12, 12))}},
                    {{ringOf(rect(0, 0, 20, 20))}}},
        OverlayCase{"identical", rect(0, 0, 10, 10), rect(0, 0, 10, 10), {}, {{kSquare}}, {}, {{kSquare}}},
        OverlayCase{"shared_side", rect(0, 0, 10, 10), rect(10, 0, 20, 10),
                    {{kSquare}}, {}, {{ringOf(rect(10, 0, 20, 10))}},
                    {{ringOf({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}, {0, 0}})}}},
        OverlayCase{"vertex_touch", rect(0, 0, 10, 10), rect(10, 10, 20, 20),
                    {{kSquare}}, {}, {{ringOf(rect(10, 10, 20, 20))}},
                    {{ringOf(rect(10, 10, 20, 20))}, {kSquare}}},
        OverlayCase{"crossing_squares", rect(0, 0, 10, 10), rect(5, 5, 15, 15),
                    {{ringOf({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}, {0, 0}})}},
                    {{ringOf(rect(5, 5, 10, 10))}},
                    {{ringOf({{10, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 10}, {10, 10}, {10, 5}})}},
                    {{ringOf({{0, 0}, {10, 0}, {10, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 10}, {0, 10}, {0, 0}})}}}),
    [](const testing::TestParamInfo<OverlayCase> &info) { return std::string(info.param.name); });

TEST(Overlay, ArgumentErrors) {
  Area a(rect(0, 0, 10, 10));
  TestShape line(GK_SHAPE_LINE, {{0, 0}, {5, 5}});
  GksOverlayResult result;
  EXPECT_EQ(GksOverlay(a.get(), nullptr, &result, 0.5, 1e12), GK_NULL_ARGUMENT);
  EXPECT_EQ(GksOverlay(a.get(), a.get(), nullptr, 0.5, 1e12), GK_NULL_ARGUMENT);
  EXPECT_EQ(GksOverlay(a.get(), line.get(), &result, 0.5, 1e12), GK_INVALID_KIND);
  Area clockwise(rect(2, 2, 4, 4, true));
  clockwise->area = 4;
  EXPECT_EQ(GksOverlay(a.get(), clockwise.get(), &result, 0.5, 1e12), GK_INTEGRITY_ERROR);
  EXPECT_EQ(result.block, nullptr);
}

TEST(UnionAreas, TargetTooSmallIsRefused) {
  Area a(rect(0, 0, 10, 10)), b(rect(5, 5, 15, 15)), far(rect(50, 50, 60, 60));
  TestShape target(GK_SHAPE_AREA, std::vector<GkSysPoint>(8));
  target->numPoints = 0;
  EXPECT_EQ(GksUnionAreas(a.get(), b.get(), target.get()), GK_TOO_MANY_POINTS);
  EXPECT_EQ(target->numPoints, 0) << "target unchanged";
  EXPECT_EQ(GksUnionAreas(a.get(), far.get(), target.get()), GK_TOO_MANY_POINTS);
  EXPECT_EQ(target->numPoints, 0);
}

TEST(UnionAreas, SetsZAndMeasuresOfTheWrittenPoints) {
  Area a(rect(0, 0, 10, 10)), b(rect(5, 5, 15, 15));
  TestShape target(GK_SHAPE_AREA, std::vector<GkSysPoint>(20), std::vector<int64_t>(20, 7), std::vector<int64_t>(20, 7));
  ASSERT_EQ(GksUnionAreas(a.get(), b.get(), target.get()), GK_SUCCESS);
  EXPECT_EQ(target->numPoints, 9);
  EXPECT_EQ(target.z[8], 0);
  EXPECT_EQ(target.m[8], -1);
  EXPECT_EQ(target.z[9], 7) << "beyond the written points nothing changes";
  EXPECT_DOUBLE_EQ(target->area, 175.0);
}

TEST(Overlay, ResultShapesLieInOneBlockAtRecordOffsets) {
  Area a(rect(0, 0, 10, 10)), b(rect(5, 5, 15, 15));
  GksOverlayResult result;
  ASSERT_EQ(GksOverlay(a.get(), b.get(), &result, 0.5, 1e12), GK_SUCCESS);
  const char *block = static_cast<const char *>(result.block);
  for (const GkShape *s : {result.firstOnly, result.both, result.secondOnly}) {
    ASSERT_NE(s, nullptr);
    const auto offset = reinterpret_cast<const char *>(s) - block;
    EXPECT_EQ(offset % static_cast<long>(sizeof(GkShape)), 0);
    EXPECT_EQ(reinterpret_cast<const char *>(s->points), reinterpret_cast<const char *>(s) + sizeof(GkShape));
  }
  EXPECT_EQ(result.both->kind, GK_SHAPE_AREA);
  EXPECT_DOUBLE_EQ(result.both->area, 25.0);
  EXPECT_EQ(result.both->envelope.minx, 5);
  EXPECT_EQ(result.both->envelope.maxy, 10);
  GksFreeOverlay(&result);
}

TEST(Overlay, OuterRingsLargestFirstEachFollowedByItsHoles) {
  /* B cuts A's square into two pieces of different size, each keeping a hole of A. */
  Area a(concat({rect(0, 0, 30, 10), rect(2, 2, 4, 4, true), rect(20, 2, 28, 8, true)}));
  Area b(rect(10, 0, 12, 10));
  GksOverlayResult result;
  ASSERT_EQ(GksOverlay(a.get(), b.get(), &result, 0.5, 1e12), GK_SUCCESS);
  ASSERT_NE(result.firstOnly, nullptr);
  EXPECT_EQ(result.firstOnly->kind, GK_SHAPE_MULTIAREA);
  const auto parts = partsOf(result.firstOnly);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0][0], ringOf(rect(12, 0, 30, 10)));
  EXPECT_EQ(parts[0][1], ringOf(rect(20, 2, 28, 8, true)));
  EXPECT_EQ(parts[1][0], ringOf(rect(0, 0, 10, 10)));
  EXPECT_EQ(parts[1][1], ringOf(rect(2, 2, 4, 4, true)));
  expectOriented(result.firstOnly);
  GksFreeOverlay(&result);
}

TEST(Overlay, RingTouchingItselfInsideTheOtherIsInsideBoth) {
  /* A: a ring that touches itself at (10,10) (two lobes), all inside B. */
  Area a({{5, 5}, {10, 5}, {10, 10}, {15, 10}, {15, 15}, {10, 15}, {10, 10}, {5, 10}, {5, 5}});
  Area b(rect(0, 0, 20, 20));
  GksOverlayResult result;
  ASSERT_EQ(GksOverlay(a.get(), b.get(), &result, 0.5, 1e12), GK_SUCCESS);
  ASSERT_NE(result.both, nullptr);
  EXPECT_DOUBLE_EQ(result.both->area, 50.0);
  EXPECT_EQ(result.firstOnly, nullptr);
  ASSERT_NE(result.secondOnly, nullptr);
  EXPECT_DOUBLE_EQ(result.secondOnly->area, 350.0);
  GksFreeOverlay(&result);
}

constexpr int64_t kFar = 1000000000000; /* thin pieces need long extents */

TEST(OverlaySlivers, ThinPieceDissolvesIntoItsNeighbour) {
  /* A's long side runs one unit above B's diagonal: the piece inside both
   is a needle of area kFar / 2 whose smaller extent is kFar. */
  Area a({{0, 0}, {kFar, 0}, {kFar, kFar + 1}, {0, 0}});
  Area b({{0, 0}, {kFar, kFar}, {0, kFar}, {0, 0}});
  GksOverlayResult result;
  ASSERT_EQ(GksOverlay(a.get(), b.get(), &result, 0.5, 1e12), GK_SUCCESS);
  EXPECT_EQ(result.both, nullptr);
  ASSERT_NE(result.secondOnly, nullptr);
  EXPECT_DOUBLE_EQ(result.secondOnly->area, b->area) << "the needle went to its neighbour";
  ASSERT_NE(result.firstOnly, nullptr);
  expectOriented(result.firstOnly);
  GksFreeOverlay(&result);

  /* With a looser thinness limit the needle stays. */
  ASSERT_EQ(GksOverlay(a.get(), b.get(), &result, 0.5, 1e30), GK_SUCCESS);
  ASSERT_NE(result.both, nullptr);
  EXPECT_DOUBLE_EQ(result.both->area, kFar / 2.0);
  GksFreeOverlay(&result);
}

TEST(OverlaySlivers, NothingButSliversFails) {
  /* Two needles of A meeting at the origin, B nearby without contact. */
  Area a(concat({{{0, 0}, {kFar, kFar}, {kFar - 1, kFar}, {0, 0}, kSeparator},
                 {{0, 0}, {kFar, kFar - 2}, {kFar, kFar - 1}, {0, 0}}}));
  Area b(rect(kFar / 2, 0, kFar / 2 + 10, 10));
  GksOverlayResult result;
  EXPECT_EQ(GksOverlay(a.get(), b.get(), &result, 0.5, 1e12), GK_ALL_SLIVERS);
  EXPECT_EQ(result.block, nullptr);
}

/* A random star-shaped ring around a centre, counter-clockwise. */
std::vector<GkSysPoint> randomStar(std::mt19937_64 &rng, int64_t cx, int64_t cy, int vertices) {
  std::uniform_real_distribution<double> radius(2.0e5, 1.0e6);
  std::vector<GkSysPoint> ring;
  for (int i = 0; i < vertices; ++i) {
    const double angle = 2 * M_PI * i / vertices;
    const double r = radius(rng);
    ring.push_back({cx + std::llround(r * std::cos(angle)), cy + std::llround(r * std::sin(angle))});
  }
  ring.push_back(ring.front());
  return ring;
}

double areaOf(const GkShape *s) { return s ? s->area : 0.0; }

TEST(OverlayProperty, PiecesAddUpToTheInputs) {
  std::mt19937_64 rng(20261214);
  std::uniform_int_distribution<int64_t> centre(1500000, 2500000);
  int overlapping = 0;
  for (int round = 0; round < 200; ++round) {
    Area a(randomStar(rng, centre(rng), centre(rng), 5 + round % 17));
    Area b(randomStar(rng, centre(rng), centre(rng), 3 + round % 11));
    GksOverlayResult result;
    const GK_ERROR_CODE rc = GksOverlay(a.get(), b.get(), &result, 0.5, 1e12);
    ASSERT_EQ(rc, GK_SUCCESS) << "round " << round;
    /* Crossing points round to whole units: allow their share of area. */
    const double tolerance = 4.0e6 * (a->numPoints + b->numPoints);
    EXPECT_NEAR(areaOf(result.firstOnly) + areaOf(result.both), a->area, tolerance) << "round " << round;
    EXPECT_NEAR(areaOf(result.secondOnly) + areaOf(result.both), b->area, tolerance) << "round " << round;
    for (const GkShape *s : {result.firstOnly, result.both, result.secondOnly}) expectOriented(s);
    if (result.both) ++overlapping;
    const double both = areaOf(result.both);
    GksFreeOverlay(&result);

    TestShape target(GK_SHAPE_AREA, std::vector<GkSysPoint>(2 * (a->numPoints + b->numPoints)));
    ASSERT_EQ(GksUnionAreas(a.get(), b.get(), target.get()), GK_SUCCESS) << "round " << round;
    EXPECT_NEAR(target->area, a->area + b->area - both, 2 * tolerance) << "round " << round;
  }
  EXPECT_GT(overlapping, 100) << "the fixture must exercise crossings";
}

/* A star with a star-shaped hole around its centre. */
std::vector<GkSysPoint> starWithHole(std::mt19937_64 &rng, int64_t cx, int64_t cy, int vertices) {
  std::vector<GkSysPoint> outer = randomStar(rng, cx, cy, vertices);
  std::vector<GkSysPoint> hole = randomStar(rng, cx, cy, vertices);
  for (GkSysPoint &p : hole) p = {cx + (p.x - cx) / 8, cy + (p.y - cy) / 8};
  std::reverse(hole.begin(), hole.end());
  return concat({outer, hole});
}

TEST(OverlayProperty, HolesAndSeveralParts) {
  std::mt19937_64 rng(99);
  std::uniform_int_distribution<int64_t> centre(1500000, 2500000);
  for (int round = 0; round < 60; ++round) {
    Area a(concat({starWithHole(rng, centre(rng), centre(rng), 6 + round % 9), {kSeparator},
                   randomStar(rng, 6000000, 6000000, 5)}));
    Area b(starWithHole(rng, centre(rng), centre(rng), 4 + round % 7));
    GksOverlayResult result;
    ASSERT_EQ(GksOverlay(a.get(), b.get(), &result, 0.5, 1e12), GK_SUCCESS) << "round " << round;
    const double tolerance = 4.0e6 * (a->numPoints + b->numPoints);
    EXPECT_NEAR(areaOf(result.firstOnly) + areaOf(result.both), a->area, tolerance) << "round " << round;
    EXPECT_NEAR(areaOf(result.secondOnly) + areaOf(result.both), b->area, tolerance) << "round " << round;
    for (const GkShape *s : {result.firstOnly, result.both, result.secondOnly}) expectOriented(s);
    const double both = areaOf(result.both);
    GksFreeOverlay(&result);
    TestShape target(GK_SHAPE_AREA, std::vector<GkSysPoint>(8 * (a->numPoints + b->numPoints)));
    ASSERT_EQ(GksUnionAreas(a.get(), b.get(), target.get()), GK_SUCCESS) << "round " << round;
    EXPECT_NEAR(target->area, a->area + b->area - both, 2 * tolerance) << "round " << round;
    expectOriented(target.get());
  }
}

TEST(OverlayProperty, JaggedPolygonsWithManyCrossings) {
  std::mt19937_64 rng(7);
  Area a(randomStar(rng, 2000000, 2000000, 800)), b(randomStar(rng, 2300000, 2100000, 800));
  GksOverlayResult result;
  ASSERT_EQ(GksOverlay(a.get(), b.get(), &result, 0.5, 1e12), GK_SUCCESS);
  ASSERT_NE(result.both, nullptr);
  EXPECT_GT(result.both->numPoints, 1600) << "the boundaries cross many times";
  const double tolerance = 1.0e6 * (a->numPoints + b->numPoints);
  EXPECT_NEAR(areaOf(result.firstOnly) + areaOf(result.both), a->area, tolerance);
  EXPECT_NEAR(areaOf(result.secondOnly) + areaOf(result.both), b->area, tolerance);
  for (const GkShape *s : {result.firstOnly, result.both, result.secondOnly}) expectOriented(s);
  const double both = areaOf(result.both);
  GksFreeOverlay(&result);

  /* Crossings add points: twice the inputs is not enough here, and the
     union refuses a target that cannot hold it rather than overrun it. */
  TestShape small(GK_SHAPE_AREA, std::vector<GkSysPoint>(2 * (a->numPoints + b->numPoints)));
  EXPECT_EQ(GksUnionAreas(a.get(), b.get(), small.get()), GK_TOO_MANY_POINTS);
  TestShape target(GK_SHAPE_AREA, std::vector<GkSysPoint>(16 * (a->numPoints + b->numPoints)));
  ASSERT_EQ(GksUnionAreas(a.get(), b.get(), target.get()), GK_SUCCESS);
  EXPECT_NEAR(target->area, a->area + b->area - both, 2 * tolerance);
  expectOriented(target.get());
}

} // namespace

} // namespace overlay_test
