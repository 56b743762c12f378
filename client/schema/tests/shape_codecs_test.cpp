// Shapes made through the public calls travel in the compressed feature
// form that carries a row's shapes between client and worker (the kind,
// point count and annotation text travel beside it), and come back with
// their kind, parts, points and annotation.
#include "shape_fixtures.h"

#include "vlm_compressed_feature.h"

#include <cstring>
#include <vector>

namespace shape_codecs_test
{
namespace
{

using namespace shape_fixtures;

class ShapeCodecs : public WithConnection
{
};

// A polygon with a hole, a two-part line and a point with an annotation
// whose placement lies beside it.
std::vector<Shape> originals()
{
  std::vector<Shape> shapes;
  shapes.push_back(square_with_hole());
  Shape line = nil_shape(1000);
  const VL_POINT points[] = {{0, 0}, {1, 1}, {2, 0}, {5, 5}, {6, 7}};
  const int32_t offsets[] = {0, 3};
  EXPECT_EQ(VL_shape_generate_simple_line(5, 2, offsets, points, nullptr, nullptr, line.get()), 0);
  shapes.push_back(std::move(line));
  Shape point = point_at(3, 4);
  VL_ANNO *anno = nullptr;
  EXPECT_EQ(VL_anno_create(&anno), 0);
  EXPECT_EQ(VL_anno_set_text(anno, "Main St"), 0);
  Shape placement = point_at(3.5, 4.5);
  EXPECT_EQ(VL_anno_set_placement(anno, placement.get()), 0);
  EXPECT_EQ(VL_shape_set_anno(point.get(), anno), 0);
  VL_anno_free(anno);
  shapes.push_back(std::move(point));
  return shapes;
}

void expect_same_annotation(VL_SHAPE *got, VL_SHAPE *sent)
{
  ASSERT_EQ(VL_shape_has_anno(got), VL_shape_has_anno(sent));
  if (!VL_shape_has_anno(sent))
    return;
  EXPECT_STREQ(got->anno->text, sent->anno->text);
  Shape got_placement = nil_shape();
  Shape sent_placement = nil_shape();
  ASSERT_EQ(VL_anno_get_placement(got->anno, got_placement.get()), 0);
  ASSERT_EQ(VL_anno_get_placement(sent->anno, sent_placement.get()), 0);
  expect_same_outline(outline_of(got_placement.get()), outline_of(sent_placement.get()));
}

TEST_F(ShapeCodecs, TheCompressedFormOfARowCarriesShapesAndAnnotation)
{
  for (Shape &original : originals()) {
    Shape sent = nil_shape(1000);
    ASSERT_EQ(VL_shape_duplicate(original.get(), sent.get()), 0);
    ASSERT_EQ(VLS_feature_compress(sent.get(), VL_ENTITY_ANNOTATION), 0);
    const int32_t size = VLS_get_compressed_buffer_size(sent.get());
    ASSERT_GT(size, VLS_COMP_HEADER_SIZE);

    // The receiving side: the bytes, and the kind and point count that
    // travel beside them.
    Shape got = nil_shape(1000);
    const int32_t count = sent->geometry.numPoints;
    ASSERT_EQ(VLS_comp_feature_alloc(got.get(), count, VL_ENTITY_ANNOTATION, 1), 0);
    ASSERT_EQ(VLS_comp_feature_alloc_by_size(got.get(), VL_ENTITY_ANNOTATION, size), 0);
    std::memcpy(got->compressed, sent->compressed, static_cast<size_t>(size));
    got->geometry.numPoints = count;
    got->geometry.kind = sent->geometry.kind;
    ASSERT_EQ(VLS_anno_create(&got->anno), 0); // a row of an annotated layer
    ASSERT_EQ(VLS_feature_uncompress(0, got.get()), 0);
    if (!VLS_comp_feature_has_anno(got.get())) {
      ASSERT_EQ(VL_shape_set_anno(got.get(), nullptr), 0);
    } else {
      // The text travels after the buffer, as the row's codecs send it.
      char text[VL_ANNO_TEXT_SIZE] = {};
      ASSERT_EQ(VL_anno_get_text(sent->anno, text), 0);
      ASSERT_EQ(VL_anno_set_text(got->anno, text), 0);
    }
    // The column's coordinate reference, for the shape and its annotation.
    ASSERT_EQ(VL_shape_set_coordref(got.get(), original->geometry.coordRef), 0);
    ASSERT_EQ(VLS_calc_notransmit_fields(got.get()), 0);
    expect_same_outline(outline_of(got.get()), outline_of(original.get()));
    expect_same_annotation(got.get(), original.get());
  }
}

} // namespace
} // namespace shape_codecs_test
