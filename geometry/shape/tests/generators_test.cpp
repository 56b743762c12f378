#include <gtest/gtest.h>

#include "gk_generate.h"
#include "shape_fixture.h"

namespace generators_test
{

namespace {

using Plane = std::vector<VL_POINT>;

TEST(Generate, PointsAndMultipoints) {
  ShapePtr shape = new_shape();
  const Plane pts{{1, 2}, {3, 4}};
  ASSERT_EQ(GkShapeGeneratePoint(1, pts.data(), nullptr, nullptr, shape.get()), GK_SUCCESS);
  EXPECT_EQ(shape->kind, GK_SHAPE_POINT);
  ASSERT_EQ(GkShapeGeneratePoint(2, pts.data(), nullptr, nullptr, shape.get()), GK_SUCCESS);
  EXPECT_EQ(shape->kind, GK_SHAPE_MULTIPOINT);
  EXPECT_EQ(GkShapeGeneratePoint(0, pts.data(), nullptr, nullptr, shape.get()), GK_INVALID_VALUE);
  const Plane bad{{-5, 2}};
  EXPECT_EQ(GkShapeGeneratePoint(1, bad.data(), nullptr, nullptr, shape.get()), GK_COORD_OUT_OF_RANGE);
  EXPECT_EQ(shape->kind, GK_SHAPE_NIL);
}

TEST(Generate, LinesByParts) {
  ShapePtr shape = new_shape();
  const Plane pts{{1, 1}, {2, 2}, {3, 1}, {5, 5}, {6, 6}};
  const int32_t offsets[2] = {0, 3};
  const double m[5] = {1, 2, 3, 4, 5};
  ASSERT_EQ(GkShapeGenerateSimpleLine(5, 2, offsets, pts.data(), nullptr, m, shape.get()), GK_SUCCESS);
  EXPECT_EQ(shape->kind, GK_SHAPE_MULTI_SIMPLE_LINE);
  EXPECT_EQ(entries(shape.get()),
            (std::vector<GkSysPoint>{{1, 1}, {2, 2}, {3, 1}, kSep, {5, 5}, {6, 6}}));
  EXPECT_EQ(shape->mValues[4], 4);
  const int32_t late[2] = {0, 5};
  EXPECT_EQ(GkShapeGenerateLine(5, 2, late, pts.data(), nullptr, nullptr, shape.get()),
            GK_INVALID_PART_OFFSET);
  EXPECT_EQ(GkShapeGenerateLine(5, 2, nullptr, pts.data(), nullptr, nullptr, shape.get()),
            GK_NULL_ARGUMENT);
  const Plane crossing{{1, 1}, {11, 11}, {11, 1}, {1, 11}};
  EXPECT_EQ(GkShapeGenerateSimpleLine(4, 1, nullptr, crossing.data(), nullptr, nullptr, shape.get()),
            GK_SELF_INTERSECTION);
  EXPECT_EQ(GkShapeGenerateLine(4, 1, nullptr, crossing.data(), nullptr, nullptr, shape.get()),
            GK_SUCCESS);
}

TEST(Generate, PolygonWithItsHoleGivenAsASecondPart) {
  const Plane pts{{1, 1}, {11, 1}, {11, 11}, {1, 11}, {1, 1}, {3, 3}, {5, 3}, {5, 5}, {3, 5}, {3, 3}};
  const int32_t offsets[2] = {0, 5};
  ShapePtr shape = new_shape();
  ASSERT_EQ(GkShapeGeneratePolygon(10, 2, offsets, pts.data(), nullptr, nullptr, shape.get()),
            GK_SUCCESS);
  EXPECT_EQ(shape->kind, GK_SHAPE_AREA);
  EXPECT_EQ(shape->area, 96.0);
  EXPECT_EQ(shape->numPoints, 10);
}

TEST(Generate, PolygonFailures) {
  ShapePtr shape = new_shape();
  const Plane open{{1, 1}, {11, 1}, {11, 11}, {1, 11}};
  EXPECT_EQ(GkShapeGeneratePolygon(4, 1, nullptr, open.data(), nullptr, nullptr, shape.get()),
            GK_RING_NOT_CLOSED);
  const Plane bowTie{{1, 1}, {11, 7}, {11, 1}, {1, 11}, {1, 1}};
  EXPECT_EQ(GkShapeGeneratePolygon(5, 1, nullptr, bowTie.data(), nullptr, nullptr, shape.get()),
            GK_SELF_INTERSECTION);
  EXPECT_EQ(shape->kind, GK_SHAPE_NIL);
  ASSERT_EQ(GkShapeMakeNil(shape.get()), GK_SUCCESS);
}

}  // namespace

} // namespace generators_test
