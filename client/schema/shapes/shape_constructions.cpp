// Shapes constructed from one source: buffers, hulls, measures along a
// line, coordinate filtering and conversion to another kind; the label
// point of a shape and the distance of two.
#include "gk_edit.h"
#include "gk_generate.h"
#include "gk_measures.h"
#include "schema/shapes/shape_frame.h"
#include "vlm_connection.h"
#include "vlm_shape_relate_api.h"

namespace
{

using namespace vls::shapes;

// A target derived from one source: the source's annotation, no CAD data.
template <typename Derive>
VL_ERROR_CODE derive(const VL_SHAPE *source, VL_SHAPE *target, Derive op)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (source == nullptr || target == nullptr)
    return invalid_shape;
  const VL_ERROR_CODE status = mapped(op(&source->geometry, &target->geometry));
  return status == 0 ? after_derived(source, target) : status;
}

// Shapes found along a measured line, as a new array.
template <typename Find>
VL_ERROR_CODE find_shapes(const VL_SHAPE *shape, int32_t *num_shapes, VL_SHAPE ***new_shapes,
                          Find find)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (new_shapes == nullptr)
    return invalid_pointer;
  if (shape == nullptr)
    return invalid_shape;
  GkShape **list = nullptr;
  if (const GK_ERROR_CODE status = find(&shape->geometry, &list); status != GK_SUCCESS)
    return mapped(status);
  return VLS_shape_array_from_geometry(*num_shapes, list, new_shapes);
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_shape_generate_buffer_API(const VL_SHAPE *src_shape, LFLOAT distance,
                                           int32_t max_pts, VL_SHAPE *tgt_shape)
{
  return derive(src_shape, tgt_shape, [&](const GkShape *s, GkShape *t) {
    return GkShapeGenerateBuffer(s, distance, max_pts, t);
  });
}

VL_ERROR_CODE VL_shape_generate_convex_hull_API(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape)
{
  return derive(src_shape, tgt_shape, GkShapeGenerateConvexHull);
}

VL_ERROR_CODE VL_shape_interpolate_by_measures_API(const VL_SHAPE *src_shape, LFLOAT delta,
                                                   VL_SHAPE *tgt_shape)
{
  return derive(src_shape, tgt_shape, [&](const GkShape *s, GkShape *t) {
    return GkShapeInterpolateByMeasures(s, delta, t);
  });
}

VL_ERROR_CODE VL_shape_filter_coordinates_API(const VL_SHAPE *src_shape, LFLOAT distance,
                                              VL_SHAPE *tgt_shape)
{
  return derive(src_shape, tgt_shape, [&](const GkShape *s, GkShape *t) {
    return GkShapeFilterCoordinates(s, distance, t);
  });
}

VL_ERROR_CODE VL_shape_as_point_API(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape)
{
  return derive(src_shape, tgt_shape, GkShapeAsPoint);
}

VL_ERROR_CODE VL_shape_as_line_API(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape)
{
  return derive(src_shape, tgt_shape, GkShapeAsLine);
}

VL_ERROR_CODE VL_shape_as_simple_line_API(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape)
{
  return derive(src_shape, tgt_shape, GkShapeAsSimpleLine);
}

VL_ERROR_CODE VL_shape_as_polygon_API(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape)
{
  return derive(src_shape, tgt_shape, GkShapeAsPolygon);
}

VL_ERROR_CODE VL_shape_find_along_API(const VL_SHAPE *shape, LFLOAT measure, int32_t *num_shapes,
                                      VL_SHAPE ***new_shapes)
{
  return find_shapes(shape, num_shapes, new_shapes, [&](const GkShape *s, GkShape ***list) {
    return GkShapeFindAlong(s, measure, num_shapes, list);
  });
}

VL_ERROR_CODE VL_shape_find_between_API(const VL_SHAPE *shape, LFLOAT from_measure,
                                        LFLOAT to_measure, int32_t *num_shapes,
                                        VL_SHAPE ***new_shapes)
{
  return find_shapes(shape, num_shapes, new_shapes, [&](const GkShape *s, GkShape ***list) {
    return GkShapeFindBetween(s, from_measure, to_measure, num_shapes, list);
  });
}

VL_ERROR_CODE VL_shape_generate_label_point_API(VL_SHAPE *shape, VL_POINT *pt)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (shape == nullptr)
    return invalid_shape;
  return mapped(GkShapeGenerateLabelPoint(&shape->geometry, pt));
}

VL_ERROR_CODE VL_shape_calculate_distance_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                              LFLOAT *distance, int32_t inside_test)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (primary_shape == nullptr || secondary_shape == nullptr)
    return invalid_shape;
  return mapped(GkShapeCalculateDistance(&primary_shape->geometry, &secondary_shape->geometry,
                                         distance, inside_test));
}

} // extern "C"
