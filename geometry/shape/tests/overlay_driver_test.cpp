#include <gtest/gtest.h>

#include <cstdlib>

#include "gk_relate.h"
#include "shape_fixture.h"

namespace overlay_driver_test
{

namespace
{

struct Outputs {
  ShapePtr d1 = new_shape(), d2 = new_shape();
  int32_t count = -1;
  GkShape **list = nullptr;
  ~Outputs()
  {
    GkShapeFreeArray(count, list);
  }
  GK_ERROR_CODE run(GkShape *a, GkShape *b)
  {
    return GkShapeOverlay(a, b, &count, d1.get(), &list, d2.get());
  }
};

ShapePtr square(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
  return make_shape(GK_SHAPE_AREA, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

TEST(OverlayDriver, PointPointKeepsRepeatsAndDropsValues)
{
  ShapePtr a = make_shape(GK_SHAPE_MULTIPOINT, {{5, 5}, {5, 5}, {9, 9}}, {1, 2, 3}, {1, 2, 3});
  ShapePtr b = make_shape(GK_SHAPE_MULTIPOINT, {{5, 5}, {7, 7}});
  Outputs out;
  ASSERT_EQ(out.run(a.get(), b.get()), GK_SUCCESS);
  ASSERT_EQ(out.count, 1);
  EXPECT_EQ(entries(out.list[0]), (std::vector<GkSysPoint>{{5, 5}, {5, 5}}));
  EXPECT_EQ(out.list[0]->zValues, nullptr);
  EXPECT_EQ(entries(out.d1.get()), (std::vector<GkSysPoint>{{9, 9}}));
  EXPECT_EQ(out.d1->mValues, nullptr);
  EXPECT_EQ(entries(out.d2.get()), (std::vector<GkSysPoint>{{7, 7}}));
}

TEST(OverlayDriver, PointsAgainstLinesAndAreas)
{
  ShapePtr pts = make_shape(GK_SHAPE_MULTIPOINT, {{5, 5}, {50, 50}, {15, 0}});
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{0, 0}, {10, 10}, {20, 0}});
  Outputs out;
  ASSERT_EQ(out.run(line.get(), pts.get()), GK_SUCCESS);
  ASSERT_EQ(out.count, 1);
  EXPECT_EQ(entries(out.list[0]), (std::vector<GkSysPoint>{{5, 5}}));
  EXPECT_EQ(entries(out.d2.get()), (std::vector<GkSysPoint>{{50, 50}, {15, 0}}));
  EXPECT_EQ(entries(out.d1.get()), entries(line.get())) << "the line minus points is the line";

  ShapePtr area = square(0, 0, 20, 20);
  Outputs in;
  ASSERT_EQ(in.run(pts.get(), area.get()), GK_SUCCESS);
  ASSERT_EQ(in.count, 1);
  EXPECT_EQ(entries(in.list[0]), (std::vector<GkSysPoint>{{5, 5}, {15, 0}}));
  EXPECT_EQ(entries(in.d1.get()), (std::vector<GkSysPoint>{{50, 50}}));
  EXPECT_EQ(entries(in.d2.get()), entries(area.get())) << "the area minus points is the area";

  // The area first: the area minus a line across it is the area.
  ShapePtr across = make_shape(GK_SHAPE_SIMPLE_LINE, {{5, 5}, {40, 5}});
  Outputs al;
  ASSERT_EQ(al.run(area.get(), across.get()), GK_SUCCESS);
  EXPECT_EQ(entries(al.d1.get()), entries(area.get()));
  ASSERT_EQ(al.count, 1);
  EXPECT_EQ(entries(al.list[0]), (std::vector<GkSysPoint>{{5, 5}, {20, 5}}));
  EXPECT_EQ(entries(al.d2.get()), (std::vector<GkSysPoint>{{20, 5}, {40, 5}}));
}

TEST(OverlayDriver, AreasAndNilShapes)
{
  ShapePtr a = square(0, 0, 20, 20), b = square(10, 10, 30, 30);
  Outputs out;
  ASSERT_EQ(out.run(a.get(), b.get()), GK_SUCCESS);
  ASSERT_EQ(out.count, 1);
  EXPECT_DOUBLE_EQ(out.list[0]->area, 100.0);
  EXPECT_EQ(out.d1->kind, GK_SHAPE_AREA);
  EXPECT_EQ(out.d2->kind, GK_SHAPE_AREA);
  ShapePtr nil = new_shape();
  int32_t count = 5;
  GkShape **list = reinterpret_cast<GkShape **>(&count);
  EXPECT_EQ(GkShapeIntersect(a.get(), nil.get(), &count, &list), GK_SUCCESS);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(GkShapeOverlay(a.get(), b.get(), nullptr, out.d1.get(), &list, out.d2.get()),
            GK_NULL_ARGUMENT);
}

// The intersection of two areas is the area they share: a side or a corner
// they only touch at is no part of it, and areas that only touch share none.
TEST(OverlayDriver, AreasSharingOnlyASideOrACornerShareNoArea)
{
  ShapePtr a = square(10, 10, 30, 30);
  ShapePtr b = make_shape(GK_SHAPE_MULTIAREA, {{20, 0},
                                               {40, 0},
                                               {40, 15},
                                               {20, 15},
                                               {20, 0},
                                               kSep,
                                               {30, 30},
                                               {40, 30},
                                               {40, 40},
                                               {30, 40},
                                               {30, 30}});
  Outputs out;
  ASSERT_EQ(out.run(a.get(), b.get()), GK_SUCCESS);
  ASSERT_EQ(out.count, 1);
  EXPECT_EQ(out.list[0]->kind, GK_SHAPE_AREA);
  EXPECT_DOUBLE_EQ(out.list[0]->area, 50.0);

  ShapePtr beside = square(30, 10, 50, 30);
  Outputs touching;
  ASSERT_EQ(touching.run(a.get(), beside.get()), GK_SUCCESS);
  EXPECT_EQ(touching.count, 0);
  EXPECT_EQ(touching.list, nullptr);
  EXPECT_DOUBLE_EQ(touching.d1->area, 400.0);
  EXPECT_DOUBLE_EQ(touching.d2->area, 400.0);
}

// Intersection and difference ask the driver for one output only; they must
// give what the whole overlay gives, for every pair of families and both
// argument orders.
TEST(SetOperations, IntersectionAndDifferenceMatchTheOverlay)
{
  ShapePtr shapes[] = {make_shape(GK_SHAPE_MULTIPOINT, {{5, 5}, {50, 50}, {15, 0}}),
                       make_shape(GK_SHAPE_LINE, {{0, 0}, {10, 10}, {20, 0}}),
                       make_shape(GK_SHAPE_LINE, {{0, 5}, {30, 5}}), square(0, 0, 20, 20),
                       square(10, 10, 30, 30)};
  for (const ShapePtr &a : shapes) {
    for (const ShapePtr &b : shapes) {
      SCOPED_TRACE(testing::Message() << a->kind << " " << b->kind);
      Outputs whole;
      ASSERT_EQ(whole.run(a.get(), b.get()), GK_SUCCESS);
      int32_t count = -1;
      GkShape **list = nullptr;
      ASSERT_EQ(GkShapeIntersect(a.get(), b.get(), &count, &list), GK_SUCCESS);
      ASSERT_EQ(count, whole.count);
      for (int32_t i = 0; i < count; ++i)
        EXPECT_EQ(entries(list[i]), entries(whole.list[i]));
      GkShapeFreeArray(count, list);
      ShapePtr r = new_shape();
      if (GkShapeDifference(a.get(), b.get(), r.get()) == GK_SUCCESS) {
        EXPECT_EQ(entries(r.get()), entries(whole.d1.get()));
      }
    }
  }
  int32_t count = 0;
  EXPECT_EQ(GkShapeIntersect(shapes[0].get(), shapes[1].get(), &count, nullptr), GK_NULL_ARGUMENT);
}

TEST(SetOperations, FamilyRules)
{
  ShapePtr area = square(0, 0, 20, 20);
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{0, 5}, {40, 5}});
  ShapePtr simple = make_shape(GK_SHAPE_SIMPLE_LINE, {{10, 0}, {10, 30}});
  ShapePtr r = new_shape();
  EXPECT_EQ(GkShapeDifference(area.get(), line.get(), r.get()), GK_INCOMPATIBLE_KINDS);
  EXPECT_EQ(GkShapeUnion(area.get(), line.get(), r.get()), GK_INCOMPATIBLE_KINDS);
  ASSERT_EQ(GkShapeDifference(line.get(), simple.get(), r.get()), GK_SUCCESS);
  EXPECT_EQ(simple->kind, GK_SHAPE_SIMPLE_LINE);
  EXPECT_EQ(line->kind, GK_SHAPE_LINE);
  EXPECT_EQ(entries(r.get()), (std::vector<GkSysPoint>{{0, 5}, {10, 5}, kSep, {10, 5}, {40, 5}}));
}

TEST(SetOperations, LineUnionDropsCrossingPoints)
{
  ShapePtr a = make_shape(GK_SHAPE_LINE, {{0, 5}, {40, 5}});
  ShapePtr b = make_shape(GK_SHAPE_LINE, {{10, 0}, {10, 30}});
  ShapePtr r = new_shape();
  ASSERT_EQ(GkShapeUnion(a.get(), b.get(), r.get()), GK_SUCCESS);
  EXPECT_EQ(r->kind, GK_SHAPE_MULTILINE);
  // Both lines split at the crossing, four pieces and no crossing point.
  int32_t separators = 0;
  for (int32_t i = 0; i < r->numPoints; ++i)
    separators += r->points[i] == kSep;
  EXPECT_EQ(separators, 3);
  EXPECT_EQ(r->numPoints, 11);
}

TEST(SetOperations, UnionsOfPointsAndAreas)
{
  ShapePtr a = make_shape(GK_SHAPE_MULTIPOINT, {{1, 1}, {2, 2}}, {5, 6});
  ShapePtr b = make_shape(GK_SHAPE_MULTIPOINT, {{2, 2}, {3, 3}});
  ShapePtr r = new_shape();
  ASSERT_EQ(GkShapeUnion(a.get(), b.get(), r.get()), GK_SUCCESS);
  EXPECT_EQ(r->numPoints, 3);
  EXPECT_EQ(r->zValues, nullptr);
  ShapePtr s1 = square(0, 0, 20, 20), s2 = square(10, 10, 30, 30);
  ASSERT_EQ(GkShapeUnion(s1.get(), s2.get(), r.get()), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(r->area, 700.0);
}

TEST(SetOperations, UnionIsVerifiedWhateverTheEnvironment)
{
  ASSERT_EQ(setenv("GKEXTRAVERIFY", "1", 1), 0);
  ShapePtr s1 = square(0, 0, 20, 20), s2 = square(10, 10, 30, 30);
  ShapePtr r = new_shape();
  ASSERT_EQ(GkShapeUnion(s1.get(), s2.get(), r.get()), GK_SUCCESS);
  EXPECT_TRUE(r->flags & GK_EXTENT_FLAG);
  EXPECT_DOUBLE_EQ(r->area, 700.0);
  unsetenv("GKEXTRAVERIFY");
}

TEST(SetOperations, SymmetricalDifferenceOfAreas)
{
  ShapePtr s1 = square(0, 0, 20, 20), s2 = square(10, 10, 30, 30);
  ShapePtr r = new_shape();
  ASSERT_EQ(GkShapeSymmetricalDifference(s1.get(), s2.get(), r.get()), GK_SUCCESS);
  EXPECT_EQ(r->kind & 0xff, GK_SHAPE_AREA);
  EXPECT_DOUBLE_EQ(r->area, 600.0);
}

} // namespace

} // namespace overlay_driver_test
