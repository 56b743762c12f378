#include <gtest/gtest.h>

#include "gk_edit.h"
#include "gk_generate.h"
#include "shape_fixture.h"

namespace generate_from_shape_test
{

namespace {

TEST(GenerateBuffer, ZeroDistanceCopiesAndPointsGrowIntoAreas) {
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{100, 100}, {200, 100}});
  ShapePtr target = make_shape(GK_SHAPE_POINT, {{1, 1}}, {5});
  ASSERT_EQ(GkShapeGenerateBuffer(line.get(), 0, 100, target.get()), GK_SUCCESS);
  EXPECT_EQ(entries(target.get()), entries(line.get()));
  ShapePtr point = make_shape(GK_SHAPE_POINT, {{1000, 1000}});
  ASSERT_EQ(GkShapeGenerateBuffer(point.get(), 10, 200, target.get()), GK_SUCCESS);
  EXPECT_EQ(target->kind, GK_SHAPE_AREA);
  EXPECT_EQ(target->zValues, nullptr);
  EXPECT_GE(target->envelope.minx, 989);
  EXPECT_LE(target->envelope.maxx, 1011);
  EXPECT_EQ(GkShapeGenerateBuffer(point.get(), 10, 0, target.get()), GK_INVALID_VALUE);
}

TEST(GenerateHull, HullOfPointsAndTooFewPoints) {
  ShapePtr pts = make_shape(GK_SHAPE_MULTIPOINT, {{0, 0}, {10, 0}, {5, 3}, {10, 10}, {0, 10}}, {1, 2, 3, 4, 5});
  ShapePtr target = new_shape();
  ASSERT_EQ(GkShapeGenerateConvexHull(pts.get(), target.get()), GK_SUCCESS);
  EXPECT_EQ(target->kind, GK_SHAPE_AREA);
  EXPECT_EQ(target->numPoints, 5);
  EXPECT_EQ(target->zValues, nullptr);
  ShapePtr two = make_shape(GK_SHAPE_MULTIPOINT, {{0, 0}, {10, 0}});
  EXPECT_EQ(GkShapeGenerateConvexHull(two.get(), target.get()), GK_BAD_SHAPE);
  EXPECT_EQ(target->kind, GK_SHAPE_NIL);
}

TEST(FilterCoordinates, ThinsLinesAndRefusesPoints) {
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{0, 0}, {50, 1}, {100, 0}});
  ShapePtr target = new_shape();
  ASSERT_EQ(GkShapeFilterCoordinates(line.get(), 5, target.get()), GK_SUCCESS);
  EXPECT_EQ(entries(target.get()), (std::vector<GkSysPoint>{{0, 0}, {100, 0}}));
  ShapePtr pts = make_shape(GK_SHAPE_MULTIPOINT, {{0, 0}, {50, 1}, {100, 0}});
  EXPECT_EQ(GkShapeFilterCoordinates(pts.get(), 5, target.get()), GK_INVALID_KIND);
  EXPECT_EQ(entries(target.get()), entries(pts.get()));
}

}  // namespace

namespace {

TEST(CalculateDistance, PlaneDistanceAndNilShapes) {
  ShapePtr a = make_shape(GK_SHAPE_POINT, {{0, 0}});
  ShapePtr b = make_shape(GK_SHAPE_LINE, {{30, 40}, {30, 100}});
  double d = -1;
  ASSERT_EQ(GkShapeCalculateDistance(a.get(), b.get(), &d, 0), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(d, 50.0);
  ShapePtr nil = new_shape();
  ASSERT_EQ(GkShapeCalculateDistance(a.get(), nil.get(), &d, 0), GK_SUCCESS);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(GkShapeCalculateDistance(a.get(), b.get(), nullptr, 0), GK_NULL_ARGUMENT);
}

}  // namespace

} // namespace generate_from_shape_test
