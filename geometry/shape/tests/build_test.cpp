#include <gtest/gtest.h>

#include "gk_generate.h"
#include "shape_fixture.h"

namespace build_test
{

namespace {

TEST(Build, SimpleLinesFromDisjointLines) {
  ShapePtr lines = make_shape(GK_SHAPE_MULTILINE, {{0, 0}, {10, 0}, kSep, {0, 20}, {10, 20}});
  ShapePtr target = new_shape();
  ASSERT_EQ(GkShapeBuild(lines.get(), 1, 0, 0, target.get()), GK_SUCCESS);
  EXPECT_EQ(target->kind, GK_SHAPE_MULTI_SIMPLE_LINE);
  EXPECT_EQ(target->numPoints, 5);
}

TEST(Build, PolygonsFromClosedLineWork) {
  ShapePtr lines = make_shape(GK_SHAPE_MULTILINE, {{0, 0}, {10, 0}, {10, 10}, kSep, {10, 10}, {0, 10}, {0, 0}});
  ShapePtr target = new_shape();
  ASSERT_EQ(GkShapeBuild(lines.get(), 2, 0, 0, target.get()), GK_SUCCESS);
  EXPECT_EQ(target->kind, GK_SHAPE_AREA);
  EXPECT_DOUBLE_EQ(target->area, 100.0);
}

TEST(Build, Errors) {
  ShapePtr open = make_shape(GK_SHAPE_LINE, {{0, 0}, {10, 0}, {10, 10}});
  ShapePtr target = new_shape();
  EXPECT_EQ(GkShapeBuild(open.get(), 2, 0, 0, target.get()), GK_BAD_SHAPE);
  EXPECT_EQ(target->kind, GK_SHAPE_NIL);
  EXPECT_EQ(GkShapeBuild(open.get(), 6, 0, 0, target.get()), GK_BAD_SHAPE);
  ShapePtr simple = make_shape(GK_SHAPE_SIMPLE_LINE, {{0, 0}, {10, 0}});
  EXPECT_EQ(GkShapeBuild(simple.get(), 1, 0, 0, target.get()), GK_INVALID_KIND);
}

}  // namespace

} // namespace build_test
