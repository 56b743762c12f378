#include "ops/find_intersections.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "ops/nvelop.h"
#include "ops/tests/test_shape.h"

namespace find_intersections_test
{

using gktest::rect;
using gktest::TestShape;

namespace {

/* A shape normalised and staged for the search. */
struct Staged {
  TestShape shape;
  GkStagedShape staged{};
  Staged(GK_SHAPE_KIND kind, std::vector<GkSysPoint> pts) : shape(kind, std::move(pts)) {
    EXPECT_EQ(GksNvelop(shape.get()), GK_SUCCESS);
    staged.shape = shape.get();
    EXPECT_EQ(GksStageShape(&staged, nullptr), GK_SUCCESS);
  }
  ~Staged() { std::free(staged.work); }
};

std::vector<GkSysPoint> found(GkStagedShape *a, GkShape *b, GK_ERROR_CODE expected = GK_SUCCESS) {
  GkSysPoint *points = reinterpret_cast<GkSysPoint *>(&points); /* must be overwritten */
  int32_t count = -1;
  EXPECT_EQ(GksFindIntersections(a, b, &points, &count), expected);
  std::vector<GkSysPoint> out(points, points + count);
  if (count == 0) {
    EXPECT_EQ(points, nullptr);
  }
  std::free(points);
  return out;
}

TEST(FindIntersections, CrossingsAndTouchesSortedWithoutRepeats) {
  Staged square(GK_SHAPE_AREA, rect(0, 0, 10, 10));
  /* A zigzag from the square's left side, crossing its top three times
     (at x = 2.14, 3.33 and 6.33) and touching its bottom. */
  TestShape line(GK_SHAPE_LINE, {{0, 5}, {3, 12}, {5, 0}, {7, 15}});
  GksNvelop(line.get());
  const std::vector<GkSysPoint> expected = {{0, 5}, {2, 10}, {3, 10}, {5, 0}, {6, 10}};
  EXPECT_EQ(found(&square.staged, line.get()), expected);
}

TEST(FindIntersections, DisjointEnvelopesAndUnstagedShapes) {
  Staged square(GK_SHAPE_AREA, rect(0, 0, 10, 10));
  TestShape far(GK_SHAPE_LINE, {{50, 50}, {60, 60}});
  GksNvelop(far.get());
  EXPECT_TRUE(found(&square.staged, far.get()).empty());
  GkStagedShape unstaged{};
  unstaged.shape = square.shape.get();
  EXPECT_TRUE(found(&unstaged, far.get(), GK_FAILURE).empty());
}

TEST(FindIntersections, ACopyOfItselfGivesOnlyWhereDifferentSegmentsMeet) {
  Staged a(GK_SHAPE_LINE, {{0, 0}, {10, 10}, {10, 0}, {0, 10}});
  TestShape copy(GK_SHAPE_LINE, {{0, 0}, {10, 10}, {10, 0}, {0, 10}});
  GksNvelop(copy.get());
  const std::vector<GkSysPoint> expected = {{5, 5}, {10, 0}, {10, 10}};
  EXPECT_EQ(found(&a.staged, copy.get()), expected);
}

TEST(FindIntersections, GrowsPastTwentyPoints) {
  /* A comb of 30 teeth crossing a horizontal line. */
  std::vector<GkSysPoint> comb;
  for (int64_t i = 0; i < 30; ++i) {
    comb.push_back({10 * i, 0});
    comb.push_back({10 * i + 5, 20});
  }
  Staged a(GK_SHAPE_LINE, comb);
  TestShape line(GK_SHAPE_LINE, {{0, 10}, {400, 10}});
  GksNvelop(line.get());
  const auto points = found(&a.staged, line.get());
  ASSERT_EQ(points.size(), 59u);
  for (size_t i = 1; i < points.size(); ++i) EXPECT_LT(points[i - 1].x, points[i].x);
}

} // namespace

} // namespace find_intersections_test
