#include <gtest/gtest.h>

#include "gk_coordref.h"
#include "gk_shape.h"
#include "shape/gks_shape.h"
#include "shape/gks_coordref.h"
#include "shape_fixture.h"

namespace shape_test
{

namespace {

TEST(Shape, NewShapeIsNilWithRoomForFifty) {
  ShapePtr shape = new_shape();
  EXPECT_TRUE(GksShapeIsActive(shape.get()));
  EXPECT_EQ(shape->kind, GK_SHAPE_NIL);
  EXPECT_EQ(shape->numPoints, 0);
  EXPECT_EQ(shape->capacity, 50);
  EXPECT_EQ(shape->zValues, nullptr);
  EXPECT_EQ(shape->mValues, nullptr);
  EXPECT_TRUE(GksCoordRefIsActive(shape->coordRef));
}

TEST(Shape, CreateCopiesTheGivenReference) {
  VL_COORDREF *cr = nullptr;
  ASSERT_EQ(GkCoordRefCreate(&cr), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetXY(cr, 3, 4, 100), GK_SUCCESS);
  ShapePtr shape = new_shape(cr);
  EXPECT_NE(shape->coordRef, cr);
  EXPECT_TRUE(GkCoordRefIsEqual(shape->coordRef, cr));
  GkCoordRefFree(cr);
  EXPECT_EQ(GkShapeCreate(nullptr, nullptr), GK_NULL_ARGUMENT);
}

TEST(Shape, StorageGrowsByAtLeastFifty) {
  const struct {
    int32_t request, capacity;
  } cases[] = {{60, 100}, {120, 120}, {50, 50}, {10, 50}};
  for (const auto &c : cases) {
    ShapePtr shape = new_shape();
    ASSERT_EQ(GksShapeAllocate(shape.get(), c.request, 0, 0), GK_SUCCESS);
    EXPECT_EQ(shape->capacity, c.capacity) << c.request;
  }
}

TEST(Shape, GrowthKeepsPointsAndAddsRequestedArrays) {
  ShapePtr shape = make_shape(GK_SHAPE_LINE, {{1, 2}, {3, 4}});
  ASSERT_EQ(GksShapeAllocate(shape.get(), 70, 1, 0), GK_SUCCESS);
  EXPECT_EQ(shape->capacity, 100);
  EXPECT_EQ(shape->points[1], (GkSysPoint{3, 4}));
  ASSERT_NE(shape->zValues, nullptr);
  EXPECT_EQ(shape->zValues[99], 0);
  EXPECT_EQ(shape->mValues, nullptr);
  ASSERT_EQ(GksShapeAllocate(shape.get(), 10, 0, 0), GK_SUCCESS);
  EXPECT_NE(shape->zValues, nullptr);  // never freed here
}

TEST(Shape, PublicAllocateChecksItsArguments) {
  ShapePtr shape = new_shape();
  GkShape dead{};
  EXPECT_EQ(GkShapeAllocate(&dead, 5, 0, 0), GK_INVALID_SHAPE);
  EXPECT_EQ(GkShapeAllocate(shape.get(), 0, 0, 0), GK_INVALID_VALUE);
  ASSERT_EQ(GkShapeSetReadOnly(shape.get(), 1), GK_SUCCESS);
  EXPECT_EQ(GkShapeAllocate(shape.get(), 5, 0, 0), GK_READ_ONLY_SHAPE);
}

TEST(Shape, FreeRefusesReadOnlyShapes) {
  GkShape *shape = nullptr;
  ASSERT_EQ(GkShapeCreate(nullptr, &shape), GK_SUCCESS);
  ASSERT_EQ(GkShapeSetReadOnly(shape, 1), GK_SUCCESS);
  GkShapeFree(shape);
  EXPECT_TRUE(GksShapeIsActive(shape));
  ASSERT_EQ(GkShapeSetReadOnly(shape, 0), GK_SUCCESS);
  GkShapeFree(shape);

  auto **array = static_cast<GkShape **>(std::malloc(2 * sizeof(GkShape *)));
  ASSERT_EQ(GkShapeCreate(nullptr, &array[0]), GK_SUCCESS);
  ASSERT_EQ(GkShapeCreate(nullptr, &array[1]), GK_SUCCESS);
  GkShapeFreeArray(2, array);
}

TEST(Shape, AddPartSeparatesLinesButNotPoints) {
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{1, 1}, {2, 2}, {3, 1}});
  ShapePtr part = make_shape(GK_SHAPE_LINE, {{5, 5}, {6, 6}});
  ASSERT_EQ(GksShapeAddPart(part.get(), line.get()), GK_SUCCESS);
  EXPECT_EQ(entries(line.get()),
            (std::vector<GkSysPoint>{{1, 1}, {2, 2}, {3, 1}, kSep, {5, 5}, {6, 6}}));
  EXPECT_EQ(line->kind, GK_SHAPE_LINE);

  ShapePtr points = make_shape(GK_SHAPE_MULTIPOINT, {{1, 1}, {2, 2}});
  ShapePtr point = make_shape(GK_SHAPE_POINT, {{7, 7}});
  ASSERT_EQ(GksShapeAddPart(point.get(), points.get()), GK_SUCCESS);
  EXPECT_EQ(entries(points.get()), (std::vector<GkSysPoint>{{1, 1}, {2, 2}, {7, 7}}));

  ShapePtr single = make_shape(GK_SHAPE_POINT, {{1, 1}});
  ASSERT_EQ(GksShapeAddPart(point.get(), single.get()), GK_SUCCESS);
  EXPECT_EQ(entries(single.get()), (std::vector<GkSysPoint>{{1, 1}, {7, 7}}));
}

TEST(Shape, AddPartIntoAnEmptyShapeTakesTheKind) {
  ShapePtr target = new_shape();
  ShapePtr part = make_shape(GK_SHAPE_AREA, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});
  target->flags = GK_EXTENT_FLAG | GK_LENGTH_FLAG;
  ASSERT_EQ(GksShapeAddPart(part.get(), target.get()), GK_SUCCESS);
  EXPECT_EQ(target->kind, GK_SHAPE_AREA);
  EXPECT_EQ(target->numPoints, 4);
  EXPECT_EQ(target->flags, 0);
}

TEST(Shape, AddPartFillsMissingValues) {
  ShapePtr measured = make_shape(GK_SHAPE_LINE, {{1, 1}, {2, 2}}, {}, {10, 20});
  ShapePtr plain = make_shape(GK_SHAPE_LINE, {{3, 3}, {4, 4}});
  ASSERT_EQ(GksShapeAddPart(plain.get(), measured.get()), GK_SUCCESS);
  EXPECT_EQ(std::vector<int64_t>(measured->mValues, measured->mValues + 5),
            (std::vector<int64_t>{10, 20, -1, -1, -1}));

  // A target without measures that gains them keeps "no measure" for its points.
  ShapePtr target = make_shape(GK_SHAPE_LINE, {{1, 1}, {2, 2}});
  ShapePtr part = make_shape(GK_SHAPE_LINE, {{3, 3}, {4, 4}}, {7, 8}, {30, 40});
  ASSERT_EQ(GksShapeAddPart(part.get(), target.get()), GK_SUCCESS);
  EXPECT_EQ(std::vector<int64_t>(target->mValues, target->mValues + 5),
            (std::vector<int64_t>{-1, -1, -1, 30, 40}));
  EXPECT_EQ(std::vector<int64_t>(target->zValues, target->zValues + 5),
            (std::vector<int64_t>{0, 0, 0, 7, 8}));
}

TEST(Shape, AddPartRefusesOtherFamiliesAndReferences) {
  ShapePtr line = make_shape(GK_SHAPE_MULTILINE, {{1, 1}, {2, 2}});
  ShapePtr simple = make_shape(GK_SHAPE_SIMPLE_LINE, {{3, 3}, {4, 4}});
  EXPECT_EQ(GksShapeAddPart(simple.get(), line.get()), GK_INCOMPATIBLE_KINDS);
  ShapePtr nil = new_shape();
  EXPECT_EQ(GksShapeAddPart(nil.get(), line.get()), GK_SUCCESS);
  EXPECT_EQ(line->numPoints, 2);
  ASSERT_EQ(GkCoordRefSetXY(simple->coordRef, 0, 0, 10), GK_SUCCESS);
  EXPECT_EQ(GksShapeAddPart(simple.get(), line.get()), GK_INCOMPATIBLE_COORDREFS);
}

TEST(Shape, DuplicateReservesRoomForRingWorkOnAreas) {
  std::vector<GkSysPoint> pts;
  for (int64_t i = 0; i < 30; ++i) pts.push_back({i + 1, i + 1});
  ShapePtr area = make_shape(GK_SHAPE_AREA, pts);
  ShapePtr copy = new_shape();
  ASSERT_EQ(GkShapeDuplicate(area.get(), copy.get()), GK_SUCCESS);
  EXPECT_EQ(copy->capacity, 50);  // room for 41 fits

  pts.resize(45, GkSysPoint{1, 1});
  ShapePtr big = make_shape(GK_SHAPE_AREA, pts);
  ShapePtr bigCopy = new_shape();
  ASSERT_EQ(GkShapeDuplicate(big.get(), bigCopy.get()), GK_SUCCESS);
  EXPECT_EQ(bigCopy->capacity, 100);  // room for 61
  EXPECT_EQ(entries(bigCopy.get()), pts);
}

TEST(Shape, DuplicateCopiesValuesFlagsAndReference) {
  ShapePtr src = make_shape(GK_SHAPE_LINE, {{1, 1}, {2, 2}}, {5, 6});
  ASSERT_EQ(GkCoordRefSetXY(src->coordRef, 1, 1, 100), GK_SUCCESS);
  src->reserved[0] = 42;
  ASSERT_EQ(GkShapeSetReadOnly(src.get(), 1), GK_SUCCESS);

  ShapePtr dst = make_shape(GK_SHAPE_LINE, {{9, 9}}, {}, {3});
  ASSERT_EQ(GkShapeDuplicate(src.get(), dst.get()), GK_SUCCESS);
  EXPECT_EQ(entries(dst.get()), entries(src.get()));
  EXPECT_EQ(dst->zValues[1], 6);
  EXPECT_EQ(dst->mValues, nullptr);
  EXPECT_EQ(dst->reserved[0], 42u);
  EXPECT_TRUE(GkShapeIsReadOnly(dst.get()));
  EXPECT_TRUE(GkCoordRefIsEqual(dst->coordRef, src->coordRef));

  EXPECT_EQ(GkShapeDuplicate(src.get(), dst.get()), GK_READ_ONLY_SHAPE);
  GkShape dead{};
  EXPECT_EQ(GkShapeDuplicate(&dead, dst.get()), GK_INVALID_SHAPE);
}

TEST(Shape, MemcpyFillsArraysTheSourceLacks) {
  ShapePtr src = make_shape(GK_SHAPE_LINE, {{1, 1}, {2, 2}});
  ShapePtr dst = make_shape(GK_SHAPE_LINE, {{9, 9}, {8, 8}}, {7, 7}, {7, 7});
  ASSERT_EQ(GksShapeMemcpy(dst.get(), src.get()), GK_SUCCESS);
  EXPECT_EQ(dst->zValues[0], 0);
  EXPECT_EQ(dst->mValues[1], -1);
  EXPECT_EQ(GksShapeMemcpy(nullptr, src.get()), GK_NULL_ARGUMENT);
}

TEST(Shape, MemcpyGrowsATargetThatIsTooSmall) {
  std::vector<GkSysPoint> pts(80, GkSysPoint{4, 4});
  ShapePtr src = make_shape(GK_SHAPE_MULTIPOINT, pts);
  ShapePtr dst = new_shape();
  ASSERT_EQ(GksShapeMemcpy(dst.get(), src.get()), GK_SUCCESS);
  EXPECT_GE(dst->capacity, 80);
  EXPECT_EQ(entries(dst.get()), pts);
}

TEST(Shape, SetCoordRefAndReadOnly) {
  ShapePtr shape = new_shape();
  VL_COORDREF *cr = nullptr;
  ASSERT_EQ(GkCoordRefCreate(&cr), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetXY(cr, 0, 0, 50), GK_SUCCESS);
  EXPECT_EQ(GkShapeSetCoordRef(shape.get(), nullptr), GK_INVALID_COORDREF);
  ASSERT_EQ(GkShapeSetCoordRef(shape.get(), cr), GK_SUCCESS);
  EXPECT_EQ(shape->coordRef->xyUnits, 50.0);
  ASSERT_EQ(GkShapeSetReadOnly(shape.get(), 1), GK_SUCCESS);
  EXPECT_EQ(GkShapeSetCoordRef(shape.get(), cr), GK_READ_ONLY_SHAPE);
  GkCoordRefFree(cr);
}

TEST(Shape, MakeEmptyKeepsStorage) {
  ShapePtr shape = make_shape(GK_SHAPE_LINE, {{1, 1}, {2, 2}}, {1, 2});
  shape->flags = GK_EXTENT_FLAG;
  GkSysPoint *points = shape->points;
  GksShapeMakeEmpty(shape.get());
  EXPECT_EQ(shape->kind, GK_SHAPE_NIL);
  EXPECT_EQ(shape->numPoints, 0);
  EXPECT_EQ(shape->flags, 0);
  EXPECT_EQ(shape->points, points);
  EXPECT_NE(shape->zValues, nullptr);
}

}  // namespace

} // namespace shape_test
