#include <gtest/gtest.h>

#include "gk_inclusions.h"
#include "shape_fixture.h"

namespace inclusions_test
{

namespace {

// S(0,0) .. P(50,0) .. Q(60,10) .. R(40,10) .. P(50,0) .. around to S.
ShapePtr ring_with_inclusion() {
  return make_shape(GK_SHAPE_AREA, {{0, 0}, {50, 0}, {40, 10}, {60, 10}, {50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}},
                    {}, {0, 1, 2, 3, 4, 5, 6, 7, 8});
}

TEST(Inclusions, AnInclusionBecomesARingOfItsOwn) {
  ShapePtr area = ring_with_inclusion();
  EXPECT_EQ(GkShapeHasJoinedRings(area.get()), 1);
  ASSERT_EQ(GkShapeInclusionsToRings(area.get()), GK_SUCCESS);
  EXPECT_EQ(GkShapeInclusionsAreRings(area.get()), 1);
  EXPECT_EQ(entries(area.get()), (std::vector<GkSysPoint>{{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0},
                                                          {50, 0}, {40, 10}, {60, 10}, {50, 0}}));
  // Measures stay with their points.
  EXPECT_EQ(area->mValues[2], 5);
  EXPECT_EQ(area->mValues[7], 2);
  const auto before = entries(area.get());
  ASSERT_EQ(GkShapeInclusionsToRings(area.get()), GK_SUCCESS);
  EXPECT_EQ(entries(area.get()), before);
}

TEST(Inclusions, PlainAreasStayAndTheOptionNeedsAnArea) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  EXPECT_EQ(GkShapeHasJoinedRings(area.get()), 0);
  ASSERT_EQ(GkShapeInclusionsToRings(area.get()), GK_SUCCESS);
  EXPECT_EQ(GkShapeInclusionsAreRings(area.get()), 0);
  EXPECT_EQ(area->numPoints, 5);
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{0, 0}, {10, 0}});
  EXPECT_EQ(GkShapeSetInclusionsAreRings(line.get(), 1), GK_INVALID_KIND);
  EXPECT_EQ(GkShapeInclusionsToRings(line.get()), GK_INVALID_KIND);
  ASSERT_EQ(GkShapeSetInclusionsAreRings(area.get(), 1), GK_SUCCESS);
  EXPECT_EQ(GkShapeInclusionsAreRings(area.get()), 1);
}

TEST(Inclusions, TouchingHoleCountsOnlyWithTheOption) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, {{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0},
                                             {50, 0}, {40, 10}, {60, 10}, {50, 0}});
  EXPECT_EQ(GkShapeHasJoinedRings(area.get()), 0);
  ASSERT_EQ(GkShapeSetInclusionsAreRings(area.get(), 1), GK_SUCCESS);
  EXPECT_EQ(GkShapeHasJoinedRings(area.get()), 1);
}

}  // namespace

} // namespace inclusions_test
