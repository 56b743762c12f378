#include <gtest/gtest.h>

#include "shape/gks_rings.h"
#include "shape_fixture.h"

namespace rings_test
{

namespace {

using Points = std::vector<GkSysPoint>;
using Values = std::vector<int64_t>;

Values z_of(const GkShape *s) { return Values(s->zValues, s->zValues + s->numPoints); }
Values m_of(const GkShape *s) { return Values(s->mValues, s->mValues + s->numPoints); }

const Points kClockwiseSquare{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};

TEST(Verrot, ReversesAClockwiseRingWithItsValues) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, kClockwiseSquare, {1, 2, 3, 4, 5}, {10, 20, 30, 40, 50});
  ASSERT_EQ(GksVerrot(area.get()), GK_SUCCESS);
  EXPECT_EQ(entries(area.get()), (Points{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
  EXPECT_EQ(z_of(area.get()), (Values{5, 4, 3, 2, 1}));
  EXPECT_EQ(m_of(area.get()), (Values{50, 40, 30, 20, 10}));
  EXPECT_EQ(area->area, 100.0);
}

TEST(ParsePolys, KeepsOrientationAndClearsTheArea) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, kClockwiseSquare);
  area->area = 5.0;
  ASSERT_EQ(GksParsePolys(area.get()), GK_SUCCESS);
  EXPECT_EQ(entries(area.get()), kClockwiseSquare);
  EXPECT_EQ(area->area, 0.0);
}

TEST(Verrot, RingWithoutAreaFails) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, {{0, 0}, {5, 5}, {10, 10}, {0, 0}});
  EXPECT_EQ(GksVerrot(area.get()), GK_SHELL_WITHOUT_AREA);
  EXPECT_EQ(area->area, 0.0);
}

// Outer ring through (10,10), with a loop from (10,10) inside it drawn
// counter-clockwise.
const Points kFigureEight{{0, 0}, {10, 0}, {10, 10}, {5, 8}, {8, 5}, {10, 10}, {0, 10}, {0, 0}};

TEST(Verrot, SplitsALoopThroughOneVertexIntoOuterThenHole) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, kFigureEight, {0, 1, 2, 3, 4, 5, 6, 7});
  ASSERT_EQ(GksVerrot(area.get()), GK_SUCCESS);
  EXPECT_EQ(entries(area.get()), (Points{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0},
                                         {10, 10}, {8, 5}, {5, 8}, {10, 10}}));
  EXPECT_EQ(z_of(area.get()), (Values{0, 1, 2, 6, 7, 5, 4, 3, 2}));
  EXPECT_DOUBLE_EQ(area->area, 100.0 - 10.5);
}

TEST(ParsePolys, SplitsALoopThroughOneVertexInStartOrder) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, kFigureEight);
  ASSERT_EQ(GksParsePolys(area.get()), GK_SUCCESS);
  EXPECT_EQ(entries(area.get()), (Points{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0},
                                         {10, 10}, {5, 8}, {8, 5}, {10, 10}}));
}

TEST(Verrot, FindsTheOuterRingAfterALoopThatDoesNotSpanThePart) {
  ShapePtr area = make_shape(
      GK_SHAPE_AREA, {{10, 10}, {8, 5}, {5, 8}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}});
  ASSERT_EQ(GksVerrot(area.get()), GK_SUCCESS);
  EXPECT_EQ(entries(area.get()), (Points{{10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10},
                                         {10, 10}, {8, 5}, {5, 8}, {10, 10}}));
}

TEST(Verrot, DropsAZeroAreaSpike) {
  ShapePtr area =
      make_shape(GK_SHAPE_AREA, {{0, 0}, {10, 0}, {10, 10}, {5, 5}, {10, 10}, {0, 10}, {0, 0}});
  ASSERT_EQ(GksVerrot(area.get()), GK_SUCCESS);
  EXPECT_EQ(entries(area.get()), (Points{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
  EXPECT_EQ(area->area, 100.0);
}

TEST(Verrot, ConsecutiveEqualPointsAreNotALoop) {
  const Points ring{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  ShapePtr area = make_shape(GK_SHAPE_AREA, ring);
  ASSERT_EQ(GksVerrot(area.get()), GK_SUCCESS);
  EXPECT_EQ(entries(area.get()), ring);
}

TEST(RingSplitting, SideBySideLoops) {
  const Points loops{{5, 5}, {0, 0}, {0, 10}, {5, 5}, {10, 10}, {10, 0}, {5, 5}};
  ShapePtr area = make_shape(GK_SHAPE_AREA, loops);
  EXPECT_EQ(GksVerrot(area.get()), GK_HOLE_OUTSIDE_SHELL);
  EXPECT_EQ(entries(area.get()), loops);  // unchanged after a failure
  ASSERT_EQ(GksParsePolys(area.get()), GK_SUCCESS);
  EXPECT_EQ(entries(area.get()),
            (Points{{5, 5}, {0, 0}, {0, 10}, {5, 5}, {5, 5}, {10, 10}, {10, 0}, {5, 5}}));
}

TEST(RingSplitting, UnclosedParts) {
  const Points cases[] = {
      {{1, 1}, {10, 0}, {10, 10}, {0, 10}, {10, 0}},  // first point never repeats
      {{0, 0}, {1, 0}, {1, 1}},                       // nothing repeats
      {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {2, 2}},       // last point does not close
      {},
  };
  for (const Points &pts : cases) {
    ShapePtr area = make_shape(GK_SHAPE_AREA, pts);
    EXPECT_EQ(GksVerrot(area.get()), GK_RING_NOT_CLOSED) << pts.size();
    EXPECT_EQ(GksParsePolys(area.get()), GK_RING_NOT_CLOSED) << pts.size();
    EXPECT_EQ(entries(area.get()), pts);
  }
}

TEST(Verrot, TwoPartsKeepTheirSeparator) {
  Points pts = kClockwiseSquare;
  pts.push_back(kSep);
  for (GkSysPoint p : {GkSysPoint{20, 0}, {30, 0}, {30, 10}, {20, 0}}) pts.push_back(p);
  ShapePtr area = make_shape(GK_SHAPE_AREA, pts, Values(10, 1), Values(10, 2));
  area->zValues[5] = 99;
  area->mValues[5] = 99;
  ASSERT_EQ(GksVerrot(area.get()), GK_SUCCESS);
  EXPECT_EQ(entries(area.get()), (Points{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, kSep,
                                         {20, 0}, {30, 0}, {30, 10}, {20, 0}}));
  EXPECT_EQ(area->zValues[5], 0);
  EXPECT_EQ(area->mValues[5], -1);
  EXPECT_EQ(area->area, 150.0);
}

TEST(Verrot, GrowsAFullShapeForTheSplitOutput) {
  Points pts;
  for (int64_t x = 0; x <= 43; ++x) pts.push_back({x, 0});
  for (GkSysPoint p : {GkSysPoint{43, 43}, {33, 38}, {38, 33}, {43, 43}, {0, 43}, {0, 0}}) {
    pts.push_back(p);
  }
  ShapePtr area = make_shape(GK_SHAPE_AREA, pts);
  ASSERT_EQ(area->capacity, 50);
  ASSERT_EQ(area->numPoints, 50);
  ASSERT_EQ(GksVerrot(area.get()), GK_SUCCESS);
  EXPECT_EQ(area->numPoints, 51);
  EXPECT_EQ(area->capacity, 63);
  EXPECT_EQ(area->points[50], (GkSysPoint{43, 43}));
}

}  // namespace

} // namespace rings_test
