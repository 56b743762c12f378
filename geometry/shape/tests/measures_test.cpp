#include <gtest/gtest.h>

#include "gk_measures.h"
#include "shape_fixture.h"

namespace measures_test
{

namespace {

struct Found {
  int32_t count = 0;
  GkShape **list = nullptr;
  ~Found() { GkShapeFreeArray(count, list); }
  const GkShape *of(GK_SHAPE_KIND family) const {
    for (int32_t i = 0; i < count; ++i)
      if ((list[i]->kind & 0xff) == family) return list[i];
    return nullptr;
  }
};

std::vector<int64_t> measures(const GkShape *s) { return {s->mValues, s->mValues + s->numPoints}; }

TEST(FindAlong, VerticesPiecesAndInterpolation) {
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{0, 0}, {10, 0}, {20, 0}}, {}, {0, 10, 20});
  Found f;
  ASSERT_EQ(GkShapeFindAlong(line.get(), 10, &f.count, &f.list), GK_SUCCESS);
  ASSERT_EQ(f.count, 1);
  EXPECT_EQ(entries(f.list[0]), (std::vector<GkSysPoint>{{10, 0}}));

  ShapePtr flat = make_shape(GK_SHAPE_LINE, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, {}, {0, 10, 10, 20});
  Found g;
  ASSERT_EQ(GkShapeFindAlong(flat.get(), 10, &g.count, &g.list), GK_SUCCESS);
  ASSERT_EQ(g.count, 1);
  EXPECT_EQ(g.list[0]->kind, GK_SHAPE_LINE);
  EXPECT_EQ(entries(g.list[0]), (std::vector<GkSysPoint>{{10, 0}, {20, 0}}));

  ShapePtr z = make_shape(GK_SHAPE_LINE, {{0, 0}, {100, 50}}, {0, 10}, {0, 4});
  Found h;
  ASSERT_EQ(GkShapeFindAlong(z.get(), 1, &h.count, &h.list), GK_SUCCESS);
  ASSERT_EQ(h.count, 1);
  EXPECT_EQ(entries(h.list[0]), (std::vector<GkSysPoint>{{25, 13}}));
  EXPECT_EQ(h.list[0]->zValues[0], 3);
  EXPECT_EQ(h.list[0]->mValues[0], 1);
}

TEST(FindAlong, NoMeasuresAndErrors) {
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{0, 0}, {10, 0}});
  Found f;
  EXPECT_EQ(GkShapeFindAlong(line.get(), 1, &f.count, &f.list), GK_SUCCESS);
  EXPECT_EQ(f.count, 0);
  EXPECT_EQ(GkShapeFindAlong(line.get(), 1, nullptr, &f.list), GK_NULL_ARGUMENT);
  ShapePtr measured = make_shape(GK_SHAPE_LINE, {{0, 0}, {10, 0}}, {}, {0, 10});
  EXPECT_EQ(GkShapeFindAlong(measured.get(), -5, &f.count, &f.list), GK_COORD_OUT_OF_RANGE);
}

TEST(FindBetween, FallingAndRisingMeasuresGiveTwoPieces) {
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{0, 0}, {20, 0}, {40, 0}}, {}, {30, 10, 30});
  Found f;
  ASSERT_EQ(GkShapeFindBetween(line.get(), 15, 20, &f.count, &f.list), GK_SUCCESS);
  const GkShape *lines = f.of(GK_SHAPE_LINE);
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->kind, GK_SHAPE_MULTILINE);
  EXPECT_EQ(entries(lines), (std::vector<GkSysPoint>{{10, 0}, {15, 0}, kSep, {25, 0}, {30, 0}}));
  EXPECT_EQ(f.of(GK_SHAPE_POINT), nullptr);
}

TEST(FindBetween, MissingMeasureSplitsPieces) {
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}, {}, {0, 10, -1, 30, 40});
  Found f;
  ASSERT_EQ(GkShapeFindBetween(line.get(), 0, 40, &f.count, &f.list), GK_SUCCESS);
  const GkShape *lines = f.of(GK_SHAPE_LINE);
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(entries(lines), (std::vector<GkSysPoint>{{0, 0}, {10, 0}, kSep, {30, 0}, {40, 0}}));
}

TEST(FindBetween, EqualBoundsAndMultipoints) {
  ShapePtr pts = make_shape(GK_SHAPE_MULTIPOINT, {{1, 1}, {2, 2}, {3, 3}}, {}, {5, 7, 9});
  Found f, g;
  ASSERT_EQ(GkShapeFindBetween(pts.get(), 9, 6, &f.count, &f.list), GK_SUCCESS);
  ASSERT_EQ(f.count, 1);
  EXPECT_EQ(entries(f.list[0]), (std::vector<GkSysPoint>{{2, 2}, {3, 3}}));
  ASSERT_EQ(GkShapeFindBetween(pts.get(), 7, 7, &g.count, &g.list), GK_SUCCESS);
  ASSERT_EQ(g.count, 1);
  EXPECT_EQ(entries(g.list[0]), (std::vector<GkSysPoint>{{2, 2}}));
}

TEST(Densify, StepsFromEachSegmentStart) {
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{0, 0}, {100, 0}}, {}, {0, 10});
  ShapePtr r = new_shape();
  for (double step : {3.0, -3.0}) {
    ASSERT_EQ(GkShapeInterpolateByMeasures(line.get(), step, r.get()), GK_SUCCESS);
    EXPECT_EQ(measures(r.get()), (std::vector<int64_t>{0, 3, 6, 9, 10}));
    EXPECT_EQ(r->points[1], (GkSysPoint{30, 0}));
  }
  EXPECT_EQ(GkShapeInterpolateByMeasures(line.get(), 0, r.get()), GK_INVALID_VALUE);
  EXPECT_EQ(GkShapeInterpolateByMeasures(line.get(), 0.1, r.get()), GK_INVALID_VALUE);
}

TEST(Densify, UnmeasuredEndsAndPlainCopies) {
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{0, 0}, {100, 0}, {200, 0}}, {}, {0, 10, -1});
  ShapePtr r = new_shape();
  ASSERT_EQ(GkShapeInterpolateByMeasures(line.get(), 5, r.get()), GK_SUCCESS);
  EXPECT_EQ(measures(r.get()), (std::vector<int64_t>{0, 5, 10, -1}));
  ShapePtr pts = make_shape(GK_SHAPE_MULTIPOINT, {{1, 1}, {2, 2}}, {}, {0, 10});
  ASSERT_EQ(GkShapeInterpolateByMeasures(pts.get(), 1, r.get()), GK_SUCCESS);
  EXPECT_EQ(r->numPoints, 2);
}

}  // namespace

} // namespace measures_test
