#include "ops/offset_curve.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "ops/scratch_memory.h"

namespace offset_curve_test
{

namespace {

using Points = std::vector<GkSysPoint>;

struct Template {
  GkCircleTemplateEntry entries[96];
  GkCircleTemplate tmpl{};
  Template() {
    tmpl.count = 96;
    tmpl.entries = entries;
    EXPECT_EQ(GksGenerateCircleTemplate(&tmpl), GK_SUCCESS);
  }
};

/* The one closed curve of a ring moved outwards by d. */
Points curveOf(const Points &ring, double d) {
  static const Template circle;
  const gkops::ScratchScope scratch;
  gkops::ClosedPaths paths;
  gkops::OffsetCurves(circle.tmpl, paths).addRing(ring.data(), static_cast<int32_t>(ring.size()), d);
  EXPECT_EQ(paths.starts.size(), 1u);
  return Points(paths.points.begin(), paths.points.end());
}

bool has(const Points &curve, const GkSysPoint &p) {
  return std::any_of(curve.begin(), curve.end(), [&](const GkSysPoint &q) { return q.x == p.x && q.y == p.y; });
}

/* The index of p on the curve, which holds it. */
size_t at(const Points &curve, const GkSysPoint &p) {
  const auto it = std::find_if(curve.begin(), curve.end(), [&](const GkSysPoint &q) { return q.x == p.x && q.y == p.y; });
  EXPECT_NE(it, curve.end()) << p.x << " " << p.y;
  return static_cast<size_t>(it - curve.begin());
}

/* An L whose inner corner (10000, 10000) turns away from the side moved
   to, each ring starting at another of its corners. */
const Points kEll = {{0, 0},         {20000, 0},     {20000, 10000}, {10000, 10000},
                     {10000, 20000}, {0, 20000},     {0, 0}};

Points startingAt(const Points &ring, size_t first) {
  Points turned(ring.begin() + static_cast<std::ptrdiff_t>(first), ring.end() - 1);
  turned.insert(turned.end(), ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(first));
  turned.push_back(turned.front());
  return turned;
}

} // namespace

/* The moved segments of an inner corner cross at (11000, 11000): the curve
   turns there, and neither the corner nor the moved ends beyond the
   crossing are on it, wherever the ring starts. */
TEST(OffsetCurves, InnerCornerIsCutAtTheCrossing) {
  for (size_t first = 0; first + 1 < kEll.size(); ++first) {
    const Points curve = curveOf(startingAt(kEll, first), 1000);
    ASSERT_GE(curve.size(), 4u) << first;
    EXPECT_EQ(curve.front().x, curve.back().x) << first;
    EXPECT_EQ(curve.front().y, curve.back().y) << first;
    const size_t crossing = at(curve, {11000, 11000});
    const size_t n = curve.size() - 1;
    const GkSysPoint before = curve[(crossing + n - 1) % n], after = curve[(crossing + 1) % n];
    EXPECT_EQ(before.x, 20000) << first;
    EXPECT_EQ(before.y, 11000) << first;
    EXPECT_EQ(after.x, 11000) << first;
    EXPECT_EQ(after.y, 20000) << first;
    for (const GkSysPoint &gone : {GkSysPoint{10000, 10000}, GkSysPoint{10000, 11000}, GkSysPoint{11000, 10000}})
      EXPECT_FALSE(has(curve, gone)) << first << ": " << gone.x << " " << gone.y;
  }
}

/* A step shorter than d: the moved segments at its inner corner do not
   meet, so the curve joins them through the corner. */
TEST(OffsetCurves, InnerCornerOfAShortStepGoesThroughTheCorner) {
  const Points step = {{0, 0}, {20000, 0}, {20000, 10000}, {10000, 10000}, {10000, 10500}, {0, 10500}, {0, 0}};
  const Points curve = curveOf(step, 1000);
  const size_t corner = at(curve, {10000, 10000});
  EXPECT_EQ(curve[corner - 1].x, 10000);
  EXPECT_EQ(curve[corner - 1].y, 11000);
  EXPECT_EQ(curve[corner + 1].x, 11000);
  EXPECT_EQ(curve[corner + 1].y, 10000);
}

} // namespace offset_curve_test
