#include <gtest/gtest.h>

#include "shape/gks_edit.h"
#include "shape_fixture.h"

namespace edit_depolygonize_test
{

namespace {

GkSysPoint3M entry(int64_t x, int64_t y) { return GkSysPoint3M{x, y, 0, -1}; }

TEST(Depolygonize, OpensTheRingBetweenNeighbours) {
  const GkSysPoint3M a = entry(10, 0), b = entry(10, 10);
  for (const auto &[first, second] : {std::pair{a, b}, std::pair{b, a}}) {
    ShapePtr area = make_shape(GK_SHAPE_AREA, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    ASSERT_EQ(GksShapeDepolygonize(area.get(), &first, &second), GK_SUCCESS);
    EXPECT_EQ(area->kind, GK_SHAPE_SIMPLE_LINE);
    EXPECT_EQ(entries(area.get()), (std::vector<GkSysPoint>{{10, 10}, {0, 10}, {0, 0}, {10, 0}}));
  }
}

TEST(Depolygonize, OpensAtTheClosingSegment) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  const GkSysPoint3M first = entry(0, 10), second = entry(0, 0);
  ASSERT_EQ(GksShapeDepolygonize(area.get(), &first, &second), GK_SUCCESS);
  EXPECT_EQ(entries(area.get()), (std::vector<GkSysPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
}

TEST(Depolygonize, RefusesAndLeavesTheShape) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{0, 0}, {10, 0}, {10, 10}});
  const GkSysPoint3M corner = entry(0, 0), opposite = entry(10, 10), next = entry(10, 0);
  EXPECT_EQ(GksShapeDepolygonize(nullptr, &corner, &next), GK_NULL_ARGUMENT);
  EXPECT_EQ(GksShapeDepolygonize(area.get(), &corner, nullptr), GK_NULL_ARGUMENT);
  EXPECT_EQ(GksShapeDepolygonize(line.get(), &corner, &next), GK_INVALID_KIND);
  EXPECT_EQ(GksShapeDepolygonize(area.get(), &corner, &opposite), GK_PATH_NOT_FOUND);
  EXPECT_EQ(area->kind, GK_SHAPE_AREA);
  EXPECT_EQ(area->numPoints, 5);
}

}  // namespace

} // namespace edit_depolygonize_test
