#include "vlm_anno.h"

#include "gk_coordref.h"
#include "gk_shape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace annotation_test
{

namespace
{

struct AnnoDeleter {
  void operator()(VL_ANNO *anno) const
  {
    VLS_anno_free(anno);
  }
};
using Anno = std::unique_ptr<VL_ANNO, AnnoDeleter>;

struct ShapeDeleter {
  void operator()(GkShape *shape) const
  {
    GkShapeFree(shape);
  }
};
using Shape = std::unique_ptr<GkShape, ShapeDeleter>;

Anno make_anno()
{
  VL_ANNO *anno = nullptr;
  EXPECT_EQ(VLS_anno_create(&anno), 0);
  return Anno(anno);
}

// A point shape whose coordinate reference has the given XY units.
Shape make_point(double xy_units, int64_t x = 10)
{
  VL_COORDREF *cr = nullptr;
  EXPECT_EQ(GkCoordRefCreate(&cr), GK_SUCCESS);
  EXPECT_EQ(GkCoordRefSetXY(cr, 0, 0, xy_units), GK_SUCCESS);
  GkShape *shape = nullptr;
  EXPECT_EQ(GkShapeCreate(cr, &shape), GK_SUCCESS);
  GkCoordRefFree(cr);
  EXPECT_EQ(GkShapeAllocate(shape, 1, 0, 0), GK_SUCCESS);
  shape->kind = GK_SHAPE_POINT;
  shape->numPoints = 1;
  shape->points[0] = {x, 20};
  return Shape(shape);
}

Shape make_nil()
{
  GkShape *shape = nullptr;
  EXPECT_EQ(GkShapeCreate(nullptr, &shape), GK_SUCCESS);
  return Shape(shape);
}

TEST(Annotation, ANewRecordHasItsDefaults)
{
  Anno anno = make_anno();
  EXPECT_EQ(VLS_anno_info_ok(anno.get()), 0);
  EXPECT_EQ(anno->justification, VL_ANNO_LOWER_LEFT);
  EXPECT_EQ(anno->level, 0);
  EXPECT_STREQ(anno->text, "");
  EXPECT_EQ(anno->leader_line, nullptr);
  EXPECT_EQ(anno->placement, nullptr);
  EXPECT_EQ(anno->alignment_info, nullptr);
  EXPECT_EQ(VLS_anno_size(anno.get()), 316);

  VL_ANNO zeroed{};
  EXPECT_EQ(VLS_anno_info_ok(&zeroed), -71);
  EXPECT_EQ(VLS_anno_info_ok(nullptr), -71);
  EXPECT_EQ(VLS_anno_size(&zeroed), 0);
  EXPECT_EQ(VLS_anno_create(nullptr), -65);
}

TEST(Annotation, SizeCountsOwnedShapesByCapacityAndArrays)
{
  struct Case {
    int32_t capacity;
    bool z, m, alignment;
    int32_t size;
  };
  const Case cases[] = {
      {10, true, false, false, 808}, // 316 + 124 + 128 + 10 * 24
      {10, false, false, false, 728},
      {10, true, true, true, 316 + 252 + 320 + 104},
  };
  for (const auto &c : cases) {
    Anno anno = make_anno();
    Shape point = make_point(1000);
    ASSERT_EQ(VLS_anno_set_leader(anno.get(), point.get()), 0);
    GkShape *leader = anno->leader_line;
    ASSERT_EQ(GkShapeAllocate(leader, 1, c.z ? 1 : 0, c.m ? 1 : 0), GK_SUCCESS);
    leader->capacity = c.capacity; // the size reads the recorded capacity only
    if (c.alignment) {
      ASSERT_EQ(VLS_anno_alignment_alloc(&anno->alignment_info), 0);
    }
    EXPECT_EQ(VLS_anno_size(anno.get()), c.size);
  }
}

TEST(Annotation, LeaderAndPlacementMustShareTheCoordinateReference)
{
  Anno anno = make_anno();
  Shape placement = make_point(1000, 1);
  Shape same = make_point(1000, 2);
  Shape other = make_point(500, 3);
  ASSERT_EQ(VLS_anno_set_placement(anno.get(), placement.get()), 0);
  ASSERT_EQ(VLS_anno_set_leader(anno.get(), same.get()), 0);
  EXPECT_EQ(anno->leader_line->points[0].x, 2);

  EXPECT_EQ(VLS_anno_set_leader(anno.get(), other.get()), -138);
  EXPECT_EQ(anno->leader_line->points[0].x, 2); // unchanged
  EXPECT_EQ(VLS_anno_set_placement(anno.get(), other.get()), -138);

  // The record owns copies: the caller's shape can go.
  same.reset();
  EXPECT_EQ(anno->leader_line->points[0].x, 2);
}

TEST(Annotation, ANilShapeRemovesItsSlot)
{
  Anno anno = make_anno();
  Shape point = make_point(1000);
  Shape nil = make_nil();
  ASSERT_EQ(VLS_anno_set_placement(anno.get(), point.get()), 0);
  ASSERT_NE(anno->placement, nullptr);
  EXPECT_EQ(VLS_anno_set_placement(anno.get(), nil.get()), 0);
  EXPECT_EQ(anno->placement, nullptr);
}

TEST(Annotation, SettersRefuseBadArguments)
{
  Anno anno = make_anno();
  Shape point = make_point(1000);
  VL_ANNO zeroed{};
  EXPECT_EQ(VLS_anno_set_leader(anno.get(), nullptr), -134);
  EXPECT_EQ(VLS_anno_set_placement(anno.get(), nullptr), -134);
  EXPECT_EQ(VLS_anno_set_leader(&zeroed, point.get()), -71);
  EXPECT_EQ(VLS_anno_set_placement(nullptr, point.get()), -71);
  GkShape dead{}; // not a live shape
  EXPECT_EQ(VLS_anno_set_leader(anno.get(), &dead), -134);
}

TEST(Annotation, CopyMakesTheTargetLikeTheSource)
{
  Anno source = make_anno();
  source->level = 3;
  source->symbol = 9;
  source->justification = VL_ANNO_UPPER_RIGHT;
  source->height = 2.5;
  source->x_offset = -1;
  std::strcpy(source->text, "Main Street");
  Shape point = make_point(1000, 77);
  ASSERT_EQ(VLS_anno_set_leader(source.get(), point.get()), 0);
  ASSERT_EQ(VLS_anno_alignment_alloc(&source->alignment_info), 0);
  source->alignment_info->alignment = 4;
  source->alignment_info->values[1] = 0.5;

  Anno target = make_anno();
  ASSERT_EQ(VLS_anno_set_placement(target.get(), point.get()), 0);
  ASSERT_EQ(VLS_anno_copy(source.get(), target.get()), 0);
  EXPECT_EQ(target->level, 3);
  EXPECT_EQ(target->symbol, 9);
  EXPECT_EQ(target->justification, VL_ANNO_UPPER_RIGHT);
  EXPECT_EQ(target->height, 2.5);
  EXPECT_EQ(target->x_offset, -1);
  EXPECT_STREQ(target->text, "Main Street");
  ASSERT_NE(target->alignment_info, nullptr);
  EXPECT_NE(target->alignment_info, source->alignment_info);
  EXPECT_EQ(target->alignment_info->alignment, 4);
  EXPECT_EQ(target->alignment_info->values[1], 0.5);
  ASSERT_NE(target->leader_line, nullptr);
  EXPECT_NE(target->leader_line, source->leader_line);
  EXPECT_EQ(target->leader_line->points[0].x, 77);
  EXPECT_EQ(target->placement, nullptr); // the source has none

  // Copying a record without alignment frees the target's block.
  Anno plain = make_anno();
  ASSERT_EQ(VLS_anno_copy(plain.get(), target.get()), 0);
  EXPECT_EQ(target->alignment_info, nullptr);
  EXPECT_EQ(target->leader_line, nullptr);
  EXPECT_EQ(VLS_anno_size(target.get()), 316);

  EXPECT_EQ(VLS_anno_copy(nullptr, target.get()), -71);
}

TEST(Annotation, InitialisingAnEmbeddedRecordClearsIt)
{
  VL_ANNO embedded;
  std::memset(&embedded, 0x5a, sizeof embedded);
  EXPECT_EQ(VLS_initialize_anno(&embedded), 0);
  EXPECT_EQ(VLS_anno_info_ok(&embedded), 0);
  EXPECT_EQ(embedded.justification, 7);
  EXPECT_EQ(embedded.leader_line, nullptr);
  EXPECT_EQ(embedded.text[0], '\0');
  VLS_anno_alignment_free(nullptr);
  VL_ANNO_ALIGNMENT *none = nullptr;
  VLS_anno_alignment_free(&none);
}

} // namespace

} // namespace annotation_test
