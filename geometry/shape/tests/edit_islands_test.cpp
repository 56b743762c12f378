#include <gtest/gtest.h>

#include <cmath>

#include "gk_edit.h"
#include "shape_fixture.h"

namespace edit_islands_test
{

namespace {

const double kNone = std::nan("");

std::vector<VL_VLMPOINT> ring(double x0, double y0, double x1, double y1) {
  return {{x0, y0, 0, kNone}, {x1, y0, 0, kNone}, {x1, y1, 0, kNone}, {x0, y1, 0, kNone}, {x0, y0, 0, kNone}};
}

TEST(EditIslands, TheSmallerOuterRingTakesTheIsland) {
  ShapePtr area = make_shape(GK_SHAPE_MULTIAREA,
                             {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, kSep, {200, 0}, {300, 0}, {300, 100}, {200, 100}, {200, 0}});
  const auto hole = ring(220, 20, 240, 40);
  ASSERT_EQ(GkShapeAddIsland(area.get(), hole.data(), 5), GK_SUCCESS);
  EXPECT_EQ(area->numPoints, 16);
  EXPECT_DOUBLE_EQ(area->area, 20000.0 - 400.0);
  const VL_POINT vertex{240, 40};
  ASSERT_EQ(GkShapeDeleteIsland(area.get(), &vertex), GK_SUCCESS);
  EXPECT_EQ(area->numPoints, 11);
}

TEST(EditIslands, Errors) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
  const auto outside = ring(220, 20, 240, 40);
  EXPECT_EQ(GkShapeAddIsland(area.get(), outside.data(), 3), GK_INVALID_VALUE);
  EXPECT_EQ(GkShapeAddIsland(area.get(), outside.data(), 5), GK_FAILURE);
  const VL_POINT corner{100, 100};
  EXPECT_EQ(GkShapeDeleteIsland(area.get(), &corner), GK_POINT_NOT_FOUND);
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{0, 0}, {10, 10}});
  EXPECT_EQ(GkShapeDeleteIsland(line.get(), &corner), GK_INVALID_KIND);
}

}  // namespace

} // namespace edit_islands_test
