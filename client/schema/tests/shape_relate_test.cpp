// Shapes between two shapes and constructions from one: relation records
// and expressions (refused whole when they do not compile), result arrays
// (NULL for none), what results keep of annotation and CAD data, and the
// order of the argument checks.
#include "shape_fixtures.h"

#include "vlm_anno_api.h"
#include "vlm_shape_relate_api.h"

#include <cstring>

namespace shape_relate_test
{
namespace
{

using namespace shape_fixtures;

class ShapeRelate : public WithConnection
{
};

Shape rectangle(double minx, double miny, double maxx, double maxy)
{
  Shape shape = nil_shape(1000);
  const VL_ENVELOPE box{minx, miny, maxx, maxy};
  EXPECT_EQ(VL_shape_generate_rectangle(&box, shape.get()), 0);
  return shape;
}

// Gives the shape an annotation and CAD bytes.
void attach_both(VL_SHAPE *shape)
{
  VL_ANNO *anno = nullptr;
  ASSERT_EQ(VL_anno_create(&anno), 0);
  ASSERT_EQ(VL_anno_set_text(anno, "label"), 0);
  ASSERT_EQ(VL_shape_set_anno(shape, anno), 0);
  VL_anno_free(anno);
  VL_CAD *cad = nullptr;
  ASSERT_EQ(VL_cad_create(&cad), 0);
  ASSERT_EQ(VLS_cad_allocate_buffer(cad, 3), 0);
  std::memcpy(cad->cad_buffer, "abc", 3);
  cad->cad_length = 3;
  ASSERT_EQ(VL_shape_set_cad(shape, cad), 0);
  VL_cad_free(cad);
}

TEST_F(ShapeRelate, RelationExpressionsOnARecordedRelation)
{
  Shape left = rectangle(0, 0, 10, 10);
  Shape right = rectangle(10, 0, 20, 10);
  VL_CBM_INFO info{};
  ASSERT_EQ(VL_shape_find_CBM_relation(left.get(), right.get(), &info), 0);
  EXPECT_EQ(info.primary_entity_type, 8);
  EXPECT_EQ(info.secondary_entity_type, 8);
  EXPECT_EQ(VL_shape_is_touching(left.get(), right.get()), 1);
  EXPECT_EQ(VL_shape_is_disjoint(left.get(), right.get()), 0);

  int32_t result = 7;
  EXPECT_EQ(VL_shape_evaluate_CBM(&info, "G1 TOUCH G2", &result), 0);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(VL_shape_evaluate_CBM(&info, "G1 DISJOINT G2", &result), 0);
  EXPECT_EQ(result, 0);

  // Refused whole: the result keeps what the caller left there.
  for (const char *bad : {"G1 TOUCH", "G1 TOUCH G2 AND (", "G1 NOSUCH G2", ""}) {
    result = 7;
    EXPECT_EQ(VL_shape_evaluate_CBM(&info, bad, &result), -217) << bad;
    EXPECT_EQ(result, 7) << bad;
  }
  EXPECT_EQ(VL_shape_evaluate_CBM(&info, nullptr, &result), -65);
  EXPECT_EQ(VL_shape_evaluate_CBM(nullptr, "G1 TOUCH G2", &result), -65);
  EXPECT_EQ(VL_shape_evaluate_CBM(&info, "G1 TOUCH G2", nullptr), -65);

  int32_t mask = 0;
  ASSERT_EQ(VL_shape_find_relation(left.get(), right.get(), &mask), 0);
  EXPECT_EQ(mask, info.mask);
}

TEST_F(ShapeRelate, KindsAreRecordedWhenTheRelationFails)
{
  Shape area = rectangle(0, 0, 10, 10);
  Shape other = nil_shape(10); // another coordinate reference
  const VL_POINT point{1, 1};
  ASSERT_EQ(VL_shape_generate_point(1, &point, nullptr, nullptr, other.get()), 0);
  VL_CBM_INFO info{};
  info.primary_entity_type = -9;
  info.secondary_entity_type = -9;
  EXPECT_NE(VL_shape_find_CBM_relation(area.get(), other.get(), &info), 0);
  EXPECT_EQ(info.primary_entity_type, 8);
  EXPECT_EQ(info.secondary_entity_type, 1);
}

TEST_F(ShapeRelate, ArraysOfResults)
{
  Shape a = rectangle(0, 0, 10, 10);
  Shape b = rectangle(5, 5, 15, 15);
  Shape far = rectangle(50, 50, 60, 60);

  int32_t count = -1;
  VL_SHAPE **shapes = nullptr;
  ASSERT_EQ(VL_shape_intersect(a.get(), b.get(), &count, &shapes), 0);
  ASSERT_EQ(count, 1);
  ASSERT_NE(shapes, nullptr);
  VL_ENVELOPE extent{};
  ASSERT_EQ(VL_shape_get_extent(shapes[0], 0, &extent), 0);
  EXPECT_DOUBLE_EQ(extent.minx, 5);
  EXPECT_DOUBLE_EQ(extent.maxy, 10);
  EXPECT_EQ(VL_shape_is_within(shapes[0], a.get()), 1);
  VL_shape_free_array(count, shapes);

  shapes = reinterpret_cast<VL_SHAPE **>(&count); // anything but NULL
  ASSERT_EQ(VL_shape_intersect(a.get(), far.get(), &count, &shapes), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(shapes, nullptr);

  // The array cell is checked before the shapes.
  EXPECT_EQ(VL_shape_intersect(nullptr, nullptr, &count, nullptr), -65);
  EXPECT_EQ(VL_shape_intersect(a.get(), nullptr, &count, &shapes), -134);
  Shape rest = nil_shape(1000);
  EXPECT_EQ(VL_shape_overlay(a.get(), b.get(), &count, rest.get(), nullptr, rest.get()), -65);
  EXPECT_EQ(VL_shape_overlay(a.get(), b.get(), &count, nullptr, &shapes, rest.get()), -134);
  EXPECT_EQ(VL_shape_find_along(nullptr, 1, &count, nullptr), -65);
  EXPECT_EQ(VL_shape_find_between(nullptr, 1, 2, &count, &shapes), -134);
}

TEST_F(ShapeRelate, MeasuresAlongALine)
{
  Shape line = nil_shape(1000);
  const VL_POINT points[] = {{0, 0}, {10, 0}};
  const LFLOAT measures[] = {0, 100};
  ASSERT_EQ(VL_shape_generate_simple_line(2, 1, nullptr, points, nullptr, measures, line.get()), 0);
  int32_t count = 0;
  VL_SHAPE **shapes = nullptr;
  ASSERT_EQ(VL_shape_find_along(line.get(), 25, &count, &shapes), 0);
  ASSERT_EQ(count, 1);
  VL_POINT found{};
  ASSERT_EQ(VL_shape_get_all_points(shapes[0], VL_DEFAULT_ROTATION, nullptr, nullptr, &found,
                                    nullptr, nullptr),
            0);
  EXPECT_NEAR(found.x, 2.5, 1e-9);
  VL_shape_free_array(count, shapes);

  ASSERT_EQ(VL_shape_find_between(line.get(), 200, 300, &count, &shapes), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(shapes, nullptr);
}

TEST_F(ShapeRelate, OverlayRemaindersAndResultsLoseAnnotationAndCad)
{
  Shape a = rectangle(0, 0, 10, 10);
  Shape b = rectangle(5, 0, 15, 10);
  Shape first = nil_shape(1000);
  Shape second = nil_shape(1000);
  attach_both(first.get());
  attach_both(second.get());
  int32_t count = 0;
  VL_SHAPE **common = nullptr;
  ASSERT_EQ(VL_shape_overlay(a.get(), b.get(), &count, first.get(), &common, second.get()), 0);
  ASSERT_EQ(count, 1);
  VL_shape_free_array(count, common);
  EXPECT_EQ(VL_shape_has_anno(first.get()), 0);
  EXPECT_EQ(VL_shape_has_cad(first.get()), 0);
  EXPECT_EQ(VL_shape_has_anno(second.get()), 0);
  EXPECT_EQ(VL_shape_has_cad(second.get()), 0);
  LFLOAT area = 0;
  ASSERT_EQ(VL_shape_get_area(first.get(), 0, &area), 0);
  EXPECT_NEAR(area, 50, 1e-6);

  Shape target = nil_shape(1000);
  attach_both(target.get());
  ASSERT_EQ(VL_shape_union(a.get(), b.get(), target.get()), 0);
  EXPECT_EQ(VL_shape_has_anno(target.get()), 0);
  EXPECT_EQ(VL_shape_has_cad(target.get()), 0);
  ASSERT_EQ(VL_shape_get_area(target.get(), 0, &area), 0);
  EXPECT_NEAR(area, 150, 1e-6);
}

TEST_F(ShapeRelate, ConstructionsFromOneSourceKeepItsAnnotation)
{
  Shape source = rectangle(2, 2, 10, 10); // room for the buffer above the origin
  attach_both(source.get());
  struct Case {
    const char *name;
    VL_ERROR_CODE (*make)(VL_SHAPE *, VL_SHAPE *);
    int32_t kind;
  };
  const Case cases[] = {
      {"hull", [](VL_SHAPE *s, VL_SHAPE *t) { return VL_shape_generate_convex_hull(s, t); }, 8},
      {"buffer", [](VL_SHAPE *s, VL_SHAPE *t) { return VL_shape_generate_buffer(s, 1, 1000, t); },
       8},
      {"clip",
       [](VL_SHAPE *s, VL_SHAPE *t) {
         const VL_ENVELOPE window{2, 2, 4, 4};
         return VL_shape_clip(s, &window, t);
       },
       8},
      {"as line", [](VL_SHAPE *s, VL_SHAPE *t) { return VL_shape_as_line(s, t); }, 2},
      {"as point", [](VL_SHAPE *s, VL_SHAPE *t) { return VL_shape_as_point(s, t); }, 0x101},
  };
  for (const Case &c : cases) {
    Shape target = nil_shape(1000);
    attach_both(target.get());
    ASSERT_EQ(c.make(source.get(), target.get()), 0) << c.name;
    int32_t kind = 0;
    ASSERT_EQ(VL_shape_get_type(target.get(), &kind), 0);
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(VL_shape_has_anno(target.get()), 1) << c.name;
    EXPECT_EQ(VL_shape_has_cad(target.get()), 0) << c.name;
    EXPECT_EQ(c.make(source.get(), nullptr), -134) << c.name;
  }

  VL_POINT label{};
  ASSERT_EQ(VL_shape_generate_label_point(source.get(), &label), 0);
  EXPECT_EQ(VL_shape_is_within(point_at(label.x, label.y).get(), source.get()), 1);
  Shape far = rectangle(13, 14, 20, 20);
  LFLOAT distance = 0;
  ASSERT_EQ(VL_shape_calculate_distance(source.get(), far.get(), &distance, 0), 0);
  EXPECT_NEAR(distance, 5, 1e-9);
}

TEST_F(ShapeRelate, TestsOfMissingShapes)
{
  Shape a = rectangle(0, 0, 10, 10);
  EXPECT_EQ(VL_shape_is_equal(nullptr, nullptr), 1);
  EXPECT_EQ(VL_shape_is_equal(a.get(), nullptr), 0);
  EXPECT_EQ(VL_shape_is_equal(a.get(), a.get()), 1);
  EXPECT_EQ(VL_shape_is_disjoint(a.get(), nullptr), 0);
  EXPECT_EQ(VL_shape_is_containing(nullptr, a.get()), 0);
  int32_t mask = 0;
  EXPECT_EQ(VL_shape_find_relation(a.get(), nullptr, &mask), -134);
  EXPECT_EQ(VL_shape_find_CBM_relation(a.get(), a.get(), nullptr), -65);
}

TEST_F(ShapeRelate, BuildModesReachTheLibraryAsItsOwn)
{
  // A closed ring drawn as a line: a polygon under the ring modes, a simple
  // line under mode 4, and a mode the table does not know reaches the
  // library as 0, which builds nothing.
  Shape ring = nil_shape(1000);
  const VL_POINT points[] = {{1, 1}, {1, 5}, {5, 5}, {5, 1}, {1, 1}};
  ASSERT_EQ(VL_shape_generate_line(5, 1, nullptr, points, nullptr, nullptr, ring.get()), 0);
  struct Case {
    VL_BUILD_MODE mode;
    VL_ERROR_CODE status;
    int32_t kind;
  };
  const Case cases[] = {
      {VL_Build_Polygons_From_All_Rings, 0, 8},
      {VL_Build_SimpleLines, 0, 4},
      {9, -27, -1},
      {-1, -27, -1},
  };
  for (const Case &c : cases) {
    Shape target = nil_shape(1000);
    EXPECT_EQ(VL_shape_build(ring.get(), c.mode, 0, 0, target.get()), c.status) << c.mode;
    int32_t kind = -1;
    if (c.status == 0) {
      ASSERT_EQ(VL_shape_get_type(target.get(), &kind), 0);
    }
    EXPECT_EQ(kind, c.kind) << c.mode;
  }
}

TEST(ShapeRelateWithoutConnection, TestsAreFalseAndCallsRefused)
{
  VL_SHAPE fake{};
  EXPECT_EQ(VL_shape_is_equal(nullptr, nullptr), 0);
  EXPECT_EQ(VL_shape_is_touching(&fake, &fake), 0);
  VL_CBM_INFO info{};
  int32_t result = 0;
  EXPECT_EQ(VL_shape_evaluate_CBM(&info, "G1 TOUCH G2", &result), -5);
}

} // namespace
} // namespace shape_relate_test
