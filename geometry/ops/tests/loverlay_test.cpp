#include "ops/loverlay.h"

#include <vector>

#include <gtest/gtest.h>

#include "test_shape.h"

namespace loverlay_test
{

namespace
{

using gktest::kSeparator;
using gktest::TestShape;
using Points = std::vector<GkSysPoint>;

GkSysEnvelope envelopeOf(const Points &pts)
{
  GkSysEnvelope e{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  for (const GkSysPoint &p : pts) {
    if (p.x == -1 && p.y == 0)
      continue;
    e.minx = std::min(e.minx, p.x), e.miny = std::min(e.miny, p.y);
    e.maxx = std::max(e.maxx, p.x), e.maxy = std::max(e.maxy, p.y);
  }
  return e;
}

Points pointsOf(const GkShape *shape)
{
  if (shape == nullptr)
    return {};
  return Points(shape->points, shape->points + shape->numPoints);
}

struct Overlay {
  GK_ERROR_CODE status;
  Points both, firstOnly, secondOnly, crossings;
};

Overlay overlay(TestShape &a, TestShape &b)
{
  a->envelope = envelopeOf(a.points);
  b->envelope = envelopeOf(b.points);
  GksOverlayResult result{};
  GkShape *crossings = nullptr;
  Overlay o{GksLinearOverlay(a.get(), b.get(), &result, &crossings), {}, {}, {}, {}};
  o.both = pointsOf(result.both);
  o.firstOnly = pointsOf(result.firstOnly);
  o.secondOnly = pointsOf(result.secondOnly);
  o.crossings = pointsOf(crossings);
  GksFreeOverlay(&result);
  return o;
}

struct OverlayCase {
  const char *name;
  Points a, b;
  Points both, firstOnly, secondOnly, crossings;
};

class LinearOverlay : public testing::TestWithParam<OverlayCase>
{
};

TEST_P(LinearOverlay, Pieces)
{
  const OverlayCase &c = GetParam();
  TestShape a(GK_SHAPE_LINE, c.a), b(GK_SHAPE_LINE, c.b);
  const Overlay o = overlay(a, b);
  ASSERT_EQ(o.status, GK_SUCCESS);
  EXPECT_EQ(o.both, c.both);
  EXPECT_EQ(o.firstOnly, c.firstOnly);
  EXPECT_EQ(o.secondOnly, c.secondOnly);
  EXPECT_EQ(o.crossings, c.crossings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinearOverlay,
    testing::Values(OverlayCase{"CrossingOnce",
                                {{0, 0}, {10, 10}},
                                {{0, 10}, {10, 0}},
                                {},
                                {{0, 0}, {5, 5}, kSeparator, {5, 5}, {10, 10}},
                                {{0, 10}, {5, 5}, kSeparator, {5, 5}, {10, 0}},
                                {{5, 5}}},
                    OverlayCase{"SharedStretch",
                                {{0, 0}, {10, 0}, {20, 0}},
                                {{25, 5}, {15, 0}, {5, 0}, {5, -5}},
                                {{5, 0}, {10, 0}, {15, 0}},
                                {{0, 0}, {5, 0}, kSeparator, {15, 0}, {20, 0}},
                                {{25, 5}, {15, 0}, kSeparator, {5, 0}, {5, -5}},
                                {}},
                    OverlayCase{"TouchAtVertexOfA",
                                {{0, 0}, {5, 5}, {10, 0}},
                                {{5, 5}, {5, 10}},
                                {},
                                {{0, 0}, {5, 5}, {10, 0}},
                                {{5, 5}, {5, 10}},
                                {{5, 5}}},
                    OverlayCase{"Identical",
                                {{0, 0}, {5, 5}, {10, 0}},
                                {{0, 0}, {5, 5}, {10, 0}},
                                {{0, 0}, {5, 5}, {10, 0}},
                                {},
                                {},
                                {}},
                    OverlayCase{"Apart",
                                {{0, 0}, {5, 5}},
                                {{0, 20}, {5, 25}},
                                {},
                                {{0, 0}, {5, 5}},
                                {{0, 20}, {5, 25}},
                                {}},
                    /* A passes its first point again: the touching point comes once. */
                    OverlayCase{"PassesItsStartAgain",
                                {{5, 0}, {5, 5}, {0, 0}, {10, 0}},
                                {{5, 0}, {5, -5}},
                                {},
                                {{5, 0}, {5, 5}, {0, 0}, {5, 0}, kSeparator, {5, 0}, {10, 0}},
                                {{5, 0}, {5, -5}},
                                {{5, 0}}},
                    /* B covers A's segment whole up to their common last
                       point, and another part of B crosses both there. */
                    OverlayCase{"CrossedInsideAStretchCoveringTheSegment",
                                {{30, 20}, {20, 0}},
                                {{50, 60}, {20, 0}, kSeparator, {0, 10}, {30, 10}},
                                {{30, 20}, {25, 10}, kSeparator, {25, 10}, {20, 0}},
                                {},
                                {{50, 60}, {30, 20}, kSeparator, {0, 10}, {25, 10}, kSeparator,
                                 {25, 10}, {30, 10}},
                                {{25, 10}}},
                    OverlayCase{"EnvelopesMeetLinesDoNot",
                                {{0, 0}, {10, 10}},
                                {{6, 0}, {10, 3}},
                                {},
                                {{0, 0}, {10, 10}},
                                {{6, 0}, {10, 3}},
                                {}}),
    [](const testing::TestParamInfo<OverlayCase> &info) { return info.param.name; });

TEST(LinearOverlay, DifferentHeightsDoNotMeetInThreeD)
{
  TestShape a(GK_SHAPE_LINE, {{0, 0}, {10, 10}}, {0, 0});
  TestShape b(GK_SHAPE_LINE, {{0, 10}, {10, 0}}, {50, 50});
  const Overlay o = overlay(a, b);
  ASSERT_EQ(o.status, GK_SUCCESS);
  EXPECT_TRUE(o.crossings.empty());
  EXPECT_EQ(o.firstOnly, (Points{{0, 0}, {10, 10}}));
}

TEST(LinearOverlay, CutPointGetsInterpolatedZWhenOnlyOneLineHasZ)
{
  TestShape a(GK_SHAPE_LINE, {{0, 0}, {10, 10}}, {100, 200});
  TestShape b(GK_SHAPE_LINE, {{0, 10}, {10, 0}});
  a->envelope = {0, 0, 10, 10};
  b->envelope = {0, 0, 10, 10};
  GksOverlayResult result{};
  GkShape *crossings = nullptr;
  ASSERT_EQ(GksLinearOverlay(a.get(), b.get(), &result, &crossings), GK_SUCCESS);
  ASSERT_NE(crossings, nullptr);
  ASSERT_NE(crossings->zValues, nullptr);
  EXPECT_EQ(crossings->zValues[0], 150);
  ASSERT_NE(result.firstOnly, nullptr);
  EXPECT_EQ(result.firstOnly->zValues[1], 150);
  EXPECT_EQ(result.secondOnly->zValues, nullptr);
  GksFreeOverlay(&result);
}

TEST(LinearOverlay, Errors)
{
  TestShape line(GK_SHAPE_LINE, {{0, 0}, {1, 1}});
  TestShape area(GK_SHAPE_AREA, gktest::rect(0, 0, 5, 5));
  GksOverlayResult result{};
  GkShape *crossings = nullptr;
  EXPECT_EQ(GksLinearOverlay(line.get(), area.get(), &result, &crossings), GK_INVALID_KIND);
  EXPECT_EQ(GksLinearOverlay(line.get(), nullptr, &result, &crossings), GK_NULL_ARGUMENT);
  /* In 3D a zero-length segment at a shared point cannot be placed. */
  TestShape a(GK_SHAPE_LINE, {{0, 0}, {5, 5}, {5, 5}, {9, 9}}, {1, 2, 2, 3});
  TestShape b(GK_SHAPE_LINE, {{5, 5}, {0, 9}}, {2, 7});
  EXPECT_EQ(overlay(a, b).status, GK_INTEGRITY_ERROR);
}

} // namespace

} // namespace loverlay_test
