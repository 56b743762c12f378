// The client shape handle: creation without and with a connection, copies
// with annotation and CAD data, annotation removal, and the projection of
// an annotated shape with its text height and offsets.
#include "gk_coordref.h"
#include "gk_shape.h"
#include "vlm_connection.h"
#include "vlm_shape_api.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// A listed connection record, so that the shape operations work.
class ClientShapeWithConnection : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(VLS_connection_make(VLS_connection_check_word(7, &connection_), 7, &connection_), 0);
  }
  void TearDown() override
  {
    VLS_connection_list_remove(connection_);
    VLS_connection_destroy(connection_);
  }
  VL_CONNECTION *connection_ = nullptr;
};

// A point shape at (x, y) system units on a reference of `units`.
VL_SHAPE *point_shape(double units, int64_t x, int64_t y)
{
  VL_COORDREF *coordref = nullptr;
  EXPECT_EQ(VL_coordref_create(&coordref), 0);
  coordref->xyUnits = units;
  VL_SHAPE *shape = nullptr;
  EXPECT_EQ(VL_shape_create(coordref, &shape), 0);
  GkCoordRefFree(coordref);
  EXPECT_EQ(GkShapeAllocate(&shape->geometry, 1, 0, 0), GK_SUCCESS);
  shape->geometry.points[0] = GkSysPoint{x, y};
  shape->geometry.numPoints = 1;
  shape->geometry.kind = GK_SHAPE_POINT;
  return shape;
}

VL_ANNO *anno_of(double height, double x_offset, double y_offset)
{
  VL_ANNO *anno = nullptr;
  EXPECT_EQ(VL_anno_create(&anno), 0);
  anno->height = height;
  anno->x_offset = x_offset;
  anno->y_offset = y_offset;
  std::strcpy(anno->text, "Main St");
  return anno;
}

TEST(ClientShape, NothingIsMadeWithoutAConnection)
{
  VL_SHAPE *shape = nullptr;
  EXPECT_EQ(VL_shape_create(nullptr, &shape), -5);
  EXPECT_EQ(shape, nullptr);
  VL_CAD *cad = nullptr;
  EXPECT_EQ(VL_cad_create(&cad), -5);
  VL_SHAPE fake{};
  VL_shape_free(&fake); // not a shape, no connection: nothing happens
}

TEST_F(ClientShapeWithConnection, DuplicateCopiesCadDataOrDropsIt)
{
  VL_SHAPE *source = point_shape(1000, 5, 6);
  VL_SHAPE *target = nullptr;
  ASSERT_EQ(VL_shape_create(nullptr, &target), 0);
  EXPECT_EQ(VL_shape_create(nullptr, nullptr), -65);
  EXPECT_EQ(VL_shape_duplicate(nullptr, target), -134);
  ASSERT_EQ(VL_cad_create(&source->cad), 0);
  ASSERT_EQ(VLS_cad_allocate_buffer(source->cad, 3), 0);
  std::memcpy(source->cad->cad_buffer, "abc", 3);
  source->cad->cad_length = 3;
  ASSERT_EQ(VL_shape_duplicate(source, target), 0);
  ASSERT_NE(target->cad, nullptr);
  EXPECT_EQ(target->cad->cad_length, 3);
  EXPECT_EQ(std::memcmp(target->cad->cad_buffer, "abc", 3), 0);
  EXPECT_EQ(target->geometry.points[0].x, 5);
  source->cad->cad_length = 0; // an empty record
  ASSERT_EQ(VL_shape_duplicate(source, target), 0);
  EXPECT_EQ(target->cad, nullptr);
  EXPECT_EQ(VLS_cad_allocate_buffer(nullptr, 4), -125);
  VL_shape_free(source);
  VL_shape_free(target);
}

TEST_F(ClientShapeWithConnection, AnnotationIsCopiedAndRemoved)
{
  VL_SHAPE *shape = point_shape(1000, 1, 1);
  EXPECT_EQ(VL_shape_set_anno(shape, nullptr), 0); // none to remove
  VL_ANNO *anno = anno_of(2, 0, 0);
  ASSERT_EQ(VL_shape_set_anno(shape, anno), 0);
  ASSERT_NE(shape->anno, nullptr);
  EXPECT_NE(shape->anno, anno);
  EXPECT_STREQ(shape->anno->text, "Main St");
  VL_ANNO bad{};
  EXPECT_EQ(VL_shape_set_anno(shape, &bad), -71);
  ASSERT_EQ(VL_shape_set_anno(shape, nullptr), 0);
  EXPECT_EQ(shape->anno, nullptr);
  VLS_anno_free(anno);
  VL_shape_free(shape);
}

TEST_F(ClientShapeWithConnection, ProjectionCarriesTextHeightAndOffsetsInPlaneUnits)
{
  struct Case {
    double x_offset;
    double y_offset;
    VL_ERROR_CODE expected;
  } cases[] = {{0, 0, 0}, {3, 4, 0}, {-1, 2, -139}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.x_offset);
    VL_SHAPE *source = point_shape(1000, 10000, 20000);
    VL_ANNO *anno = anno_of(2, k.x_offset, k.y_offset);
    ASSERT_EQ(VL_shape_set_anno(source, anno), 0);
    VL_COORDREF *finer = nullptr;
    ASSERT_EQ(VL_coordref_create(&finer), 0);
    finer->xyUnits = 10000;
    VL_SHAPE *target = nullptr;
    ASSERT_EQ(VL_shape_create(nullptr, &target), 0);
    EXPECT_EQ(VL_shape_change_coordref(source, finer, nullptr, target), k.expected);
    if (k.expected == 0) {
      EXPECT_EQ(target->geometry.points[0].x, 100000); // the same plane point
      ASSERT_NE(target->anno, nullptr);
      EXPECT_NEAR(target->anno->height, 2, 1e-9);
      EXPECT_NEAR(target->anno->x_offset, k.x_offset, 1e-9);
      EXPECT_NEAR(target->anno->y_offset, k.y_offset, 1e-9);
    }
    GkCoordRefFree(finer);
    VLS_anno_free(anno);
    VL_shape_free(source);
    VL_shape_free(target);
  }
}

TEST_F(ClientShapeWithConnection, ACadShapeIsNotProjected)
{
  VL_SHAPE *source = point_shape(1000, 1, 1);
  ASSERT_EQ(VL_cad_create(&source->cad), 0);
  VL_SHAPE *target = nullptr;
  ASSERT_EQ(VL_shape_create(nullptr, &target), 0);
  EXPECT_EQ(VL_shape_change_coordref(source, target->geometry.coordRef, nullptr, target), -84);
  VL_shape_free(source);
  VL_shape_free(target);
}

} // namespace
