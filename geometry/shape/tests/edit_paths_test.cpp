#include <gtest/gtest.h>

#include <cmath>

#include "gk_edit.h"
#include "shape_fixture.h"

namespace edit_paths_test
{

namespace {

const double kNone = std::nan("");

VL_VLMPOINT at(double x, double y) { return VL_VLMPOINT{x, y, 0, kNone}; }

TEST(EditPaths, ChangeAStretchInEitherDirection) {
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{0, 0}, {10, 0}, {20, 0}, {30, 0}});
  const VL_VLMPOINT f = at(10, 0), m = at(20, 0), l = at(30, 0);
  const VL_VLMPOINT one[1] = {at(20, 5)};
  ASSERT_EQ(GkShapeChangePath(line.get(), &f, &m, &l, one, 1), GK_SUCCESS);
  EXPECT_EQ(entries(line.get()), (std::vector<GkSysPoint>{{0, 0}, {10, 0}, {20, 5}, {30, 0}}));
  const VL_VLMPOINT m2 = at(20, 5);
  const VL_VLMPOINT two[2] = {at(25, 3), at(15, 3)};
  ASSERT_EQ(GkShapeChangePath(line.get(), &l, &m2, &f, two, 2), GK_SUCCESS);
  EXPECT_EQ(entries(line.get()), (std::vector<GkSysPoint>{{0, 0}, {10, 0}, {15, 3}, {25, 3}, {30, 0}}));
}

TEST(EditPaths, Errors) {
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{0, 0}, {10, 0}, {20, 0}});
  const VL_VLMPOINT f = at(0, 0), l = at(20, 0);
  EXPECT_EQ(GkShapeDeletePath(line.get(), &f, nullptr, &l), GK_NULL_ARGUMENT);
  EXPECT_EQ(GkShapeChangePath(line.get(), &f, nullptr, &f, nullptr, 0), GK_PATH_NOT_FOUND);
  EXPECT_EQ(GkShapeChangePath(line.get(), &f, nullptr, &l, nullptr, 0), GK_PATH_NOT_FOUND);
  EXPECT_EQ(GkShapeChangePath(line.get(), &f, nullptr, &l, &f, -1), GK_INVALID_VALUE);
  const VL_VLMPOINT m = at(10, 0);
  ASSERT_EQ(GkShapeDeletePath(line.get(), &f, &m, &l), GK_SUCCESS);
  EXPECT_EQ(entries(line.get()), (std::vector<GkSysPoint>{{0, 0}, {20, 0}}));
}

TEST(EditPaths, AStretchOverARingsClosingPoint) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}});
  const VL_VLMPOINT f = at(10, 20), m = at(10, 10), l = at(20, 10);
  const VL_VLMPOINT cut[1] = {at(12, 12)};
  ASSERT_EQ(GkShapeChangePath(area.get(), &f, &m, &l, cut, 1), GK_SUCCESS);
  ASSERT_EQ(area->numPoints, 5);
  bool hasCut = false, hasCorner = false;
  for (int32_t i = 0; i < 5; ++i) {
    hasCut |= area->points[i] == GkSysPoint{12, 12};
    hasCorner |= area->points[i] == GkSysPoint{10, 10};
  }
  EXPECT_TRUE(hasCut);
  EXPECT_FALSE(hasCorner);
  EXPECT_EQ(area->points[0], area->points[4]);
}

TEST(EditPaths, ArcFinenessIsClamped) {
  auto arc = [](int32_t n) {
    ShapePtr line = make_shape(GK_SHAPE_LINE, {{1000, 1000}, {2000, 1000}});
    const VL_VLMPOINT f = at(1000, 1000), l = at(2000, 1000);
    EXPECT_EQ(GkShapeReplacePathWithArc(line.get(), &f, nullptr, &l, 800, n), GK_SUCCESS);
    return entries(line.get());
  };
  const auto sixteen = arc(16);
  EXPECT_GT(sixteen.size(), 2u);
  EXPECT_EQ(arc(5), sixteen);
  EXPECT_EQ(arc(1000), arc(400));
  EXPECT_GT(arc(400).size(), sixteen.size());
}

}  // namespace

} // namespace edit_paths_test
