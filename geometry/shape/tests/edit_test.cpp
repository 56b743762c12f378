#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gk_edit.h"
#include "shape_fixture.h"

namespace edit_test
{

namespace {

const double kNoMeasure = std::nan("");

ShapePtr square(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  return make_shape(GK_SHAPE_AREA, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// Record and values of a shape as bytes, for byte-identical comparisons.
std::vector<unsigned char> image(const GkShape *s) {
  std::vector<unsigned char> out(reinterpret_cast<const unsigned char *>(s),
                                 reinterpret_cast<const unsigned char *>(s) + sizeof(GkShape));
  auto add = [&](const void *p, size_t n) {
    if (p) out.insert(out.end(), static_cast<const unsigned char *>(p), static_cast<const unsigned char *>(p) + n);
  };
  add(s->points, sizeof(GkSysPoint) * s->numPoints);
  add(s->zValues, sizeof(int64_t) * s->numPoints);
  add(s->mValues, sizeof(int64_t) * s->numPoints);
  return out;
}

TEST(EditPoints, MovingARingStartMovesItsClosingPoint) {
  ShapePtr area = square(0, 0, 10, 10);
  const VL_VLMPOINT from{0, 0, 0, kNoMeasure}, to{1, 1, 0, kNoMeasure};
  ASSERT_EQ(GkShapeMovePoint(area.get(), &from, &to), GK_SUCCESS);
  int32_t moved = 0;
  for (int32_t i = 0; i < area->numPoints; ++i) moved += area->points[i] == GkSysPoint{1, 1};
  EXPECT_EQ(moved, 2);
  EXPECT_EQ(GkShapeMovePoint(area.get(), &from, &to), GK_POINT_NOT_FOUND);
}

TEST(EditPoints, AFailedEditLeavesTheShapeByteIdentical) {
  ShapePtr area = square(0, 0, 10, 10);
  ASSERT_EQ(GksShapeAllocate(area.get(), 20, 0, 0), GK_SUCCESS);
  const auto before = image(area.get());
  // Moving a corner onto the opposite side makes the ring cross itself.
  const VL_VLMPOINT from{10, 10, 0, kNoMeasure}, to{-0.0, 5, 0, kNoMeasure};
  EXPECT_NE(GkShapeMovePoint(area.get(), &from, &to), GK_SUCCESS);
  EXPECT_EQ(image(area.get()), before);
  const VL_VLMPOINT corner{10, 0, 0, kNoMeasure};
  ShapePtr triangle = make_shape(GK_SHAPE_AREA, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
  const auto triangleBefore = image(triangle.get());
  EXPECT_NE(GkShapeDeletePoint(triangle.get(), &corner), GK_SUCCESS);
  EXPECT_EQ(image(triangle.get()), triangleBefore);
}

TEST(EditPoints, DeletingARingStartKeepsTheRingClosed) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, {{0, 0}, {10, 0}, {10, 10}, {5, 15}, {0, 10}, {0, 0}});
  const VL_VLMPOINT start{0, 0, 0, kNoMeasure};
  ASSERT_EQ(GkShapeDeletePoint(area.get(), &start), GK_SUCCESS);
  EXPECT_EQ(area->numPoints, 5);
  EXPECT_EQ(area->points[0], area->points[4]);
}

TEST(EditPoints, ExtendLine) {
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{10, 10}, {20, 10}, {30, 10}});
  const VL_VLMPOINT inner{20, 10, 0, kNoMeasure}, first{10, 10, 0, kNoMeasure}, last{30, 10, 0, kNoMeasure};
  const VL_VLMPOINT added[2] = {{5, 10, 0, kNoMeasure}, {1, 10, 0, kNoMeasure}};
  EXPECT_EQ(GkShapeExtendLine(line.get(), &inner, added, 2), GK_INVALID_END_POINT);
  ASSERT_EQ(GkShapeExtendLine(line.get(), &first, added, 2), GK_SUCCESS);
  EXPECT_EQ(entries(line.get()), (std::vector<GkSysPoint>{{1, 10}, {5, 10}, {10, 10}, {20, 10}, {30, 10}}));
  const VL_VLMPOINT more[1] = {{40, 12, 0, kNoMeasure}};
  ASSERT_EQ(GkShapeExtendLine(line.get(), &last, more, 1), GK_SUCCESS);
  EXPECT_EQ(line->points[5], (GkSysPoint{40, 12}));
  EXPECT_EQ(GkShapeExtendLine(line.get(), &last, more, 0), GK_INVALID_VALUE);
}

TEST(EditParts, InsertAndReplaceGiveNoMeasureWhereTheSourceHasNone) {
  ShapePtr line = make_shape(GK_SHAPE_MULTILINE, {{1, 1}, {2, 2}, kSep, {5, 5}, {6, 6}}, {}, {1, 2, -1, 3, 4});
  ShapePtr part = make_shape(GK_SHAPE_LINE, {{10, 10}, {12, 14}});
  ASSERT_EQ(GkShapeInsertPart(part.get(), 2, line.get()), GK_SUCCESS);
  EXPECT_EQ(entries(line.get()),
            (std::vector<GkSysPoint>{{1, 1}, {2, 2}, kSep, {10, 10}, {12, 14}, kSep, {5, 5}, {6, 6}}));
  EXPECT_EQ(line->mValues[3], GK_NO_MEASURE);
  EXPECT_EQ(line->mValues[4], GK_NO_MEASURE);
  EXPECT_EQ(line->mValues[7], 4);
  ShapePtr other = make_shape(GK_SHAPE_LINE, {{20, 20}, {30, 20}, {30, 30}});
  ASSERT_EQ(GkShapeReplacePart(other.get(), 1, line.get()), GK_SUCCESS);
  EXPECT_EQ(line->points[2], (GkSysPoint{30, 30}));
  EXPECT_EQ(line->mValues[0], GK_NO_MEASURE);
  EXPECT_EQ(GkShapeInsertPart(part.get(), 5, line.get()), GK_INVALID_PART);
  ASSERT_EQ(GkShapeInsertPart(part.get(), 4, line.get()), GK_SUCCESS);
  EXPECT_EQ(line->points[line->numPoints - 1], (GkSysPoint{12, 14}));
}

TEST(EditParts, AddPartFamiliesAndVerification) {
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{1, 1}, {5, 5}});
  ShapePtr point = make_shape(GK_SHAPE_POINT, {{9, 9}});
  EXPECT_EQ(GkShapeAddPart(point.get(), line.get(), 1), GK_INCOMPATIBLE_KINDS);
  ShapePtr crossing = make_shape(GK_SHAPE_SIMPLE_LINE, {{1, 1}, {5, 5}, {5, 1}, {1, 5}});
  ShapePtr simple = make_shape(GK_SHAPE_SIMPLE_LINE, {{0, 10}, {3, 10}});
  EXPECT_EQ(GkShapeAddPart(crossing.get(), simple.get(), 1), GK_SELF_INTERSECTION);
  EXPECT_EQ(simple->numPoints, 2);
  ASSERT_EQ(GkShapeAddPart(crossing.get(), simple.get(), 0), GK_SUCCESS);
  EXPECT_EQ(simple->numPoints, 7);
}

TEST(EditParts, DeleteParts) {
  ShapePtr line = make_shape(GK_SHAPE_MULTILINE, {{1, 1}, {2, 2}, kSep, {5, 5}, {6, 6}});
  ASSERT_EQ(GkShapeDeletePart(line.get(), 2), GK_SUCCESS);
  EXPECT_EQ(entries(line.get()), (std::vector<GkSysPoint>{{1, 1}, {2, 2}}));
  EXPECT_EQ(line->kind, GK_SHAPE_LINE);
  EXPECT_EQ(GkShapeDeletePart(line.get(), 2), GK_INVALID_PART);
  ASSERT_EQ(GkShapeDeletePart(line.get(), 1), GK_SUCCESS);
  EXPECT_EQ(line->kind, GK_SHAPE_NIL);
}

TEST(EditConvert, AreasToPointsAndLines) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0},
                                             {10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}});
  ShapePtr points = new_shape();
  ASSERT_EQ(GkShapeAsPoint(area.get(), points.get()), GK_SUCCESS);
  EXPECT_EQ(points->kind, GK_SHAPE_MULTIPOINT);
  EXPECT_EQ(points->numPoints, 10);
  ShapePtr lines = new_shape();
  ASSERT_EQ(GkShapeAsLine(area.get(), lines.get()), GK_SUCCESS);
  EXPECT_EQ(lines->kind, GK_SHAPE_MULTILINE);
  EXPECT_EQ(lines->numPoints, 11);
  ASSERT_EQ(GkShapeAsLine(area.get(), area.get()), GK_SUCCESS);
  EXPECT_EQ(entries(area.get()), entries(lines.get()));
  ShapePtr nil = new_shape();
  EXPECT_EQ(GkShapeAsPolygon(nil.get(), lines.get()), GK_BAD_SHAPE);
}

}  // namespace

} // namespace edit_test
