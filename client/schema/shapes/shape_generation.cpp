// Shapes generated from points, figures and parts of other shapes, and
// shapes built from the segments of a source.
#include "gk_generate.h"
#include "schema/shapes/shape_frame.h"
#include "vlm_connection.h"
#include "vlm_shape_ops_api.h"

namespace
{

using namespace vls::shapes;

// Runs a generation into the target: new geometry, so the target's
// annotation and CAD data go on success. `source_given` is false for a
// missing source shape.
template <typename Generate>
VL_ERROR_CODE generate_into(VL_SHAPE *target, Generate generate, bool source_given = true)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (!source_given || target == nullptr)
    return invalid_shape;
  const VL_ERROR_CODE status = mapped(generate(&target->geometry));
  if (status == 0)
    after_new_geometry(target);
  return status;
}

// The geometry library's build mode for a caller's mode.
int32_t library_build_mode(VL_BUILD_MODE mode)
{
  switch (mode) {
  case VL_Build_Polygons_From_All_Rings:
    return 2;
  case VL_Build_CounterClockwise_Polygons:
    return 3;
  case VL_Build_Polygons_From_CounterClockwise_Rings:
    return 4;
  case VL_Build_Polygons_From_Clockwise_Rings:
    return 5;
  case VL_Build_SimpleLines:
    return 1;
  default:
    return 0;
  }
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_shape_generate_point_API(int32_t num_pts, const VL_POINT *point_array,
                                          const LFLOAT *z, const LFLOAT *measure,
                                          VL_SHAPE *tgt_shape)
{
  return generate_into(tgt_shape, [&](GkShape *g) {
    return GkShapeGeneratePoint(num_pts, point_array, z, measure, g);
  });
}

VL_ERROR_CODE VL_shape_generate_line_API(int32_t num_pts, int32_t num_parts,
                                         const int32_t *part_offsets, const VL_POINT *point_array,
                                         const LFLOAT *z, const LFLOAT *measure,
                                         VL_SHAPE *tgt_shape)
{
  return generate_into(tgt_shape, [&](GkShape *g) {
    return GkShapeGenerateLine(num_pts, num_parts, part_offsets, point_array, z, measure, g);
  });
}

VL_ERROR_CODE VL_shape_generate_simple_line_API(int32_t num_pts, int32_t num_parts,
                                                const int32_t *part_offsets,
                                                const VL_POINT *point_array, const LFLOAT *z,
                                                const LFLOAT *measure, VL_SHAPE *tgt_shape)
{
  return generate_into(tgt_shape, [&](GkShape *g) {
    return GkShapeGenerateSimpleLine(num_pts, num_parts, part_offsets, point_array, z, measure, g);
  });
}

VL_ERROR_CODE VL_shape_generate_polygon_API(int32_t num_pts, int32_t num_parts,
                                            const int32_t *part_offsets,
                                            const VL_POINT *point_array, const LFLOAT *z,
                                            const LFLOAT *measure, VL_SHAPE *tgt_shape)
{
  return generate_into(tgt_shape, [&](GkShape *g) {
    return GkShapeGeneratePolygon(num_pts, num_parts, part_offsets, point_array, z, measure, g);
  });
}

VL_ERROR_CODE VL_shape_generate_rectangle_API(const VL_ENVELOPE *rect, VL_SHAPE *tgt_shape)
{
  return generate_into(tgt_shape, [&](GkShape *g) { return GkShapeGenerateRectangle(rect, g); });
}

VL_ERROR_CODE VL_shape_generate_circle_API(VL_POINT center, LFLOAT radius, int32_t num_pts,
                                           VL_SHAPE *tgt_shape)
{
  return generate_into(tgt_shape, [&](GkShape *g) {
    return GkShapeGenerateCircle(center.x, center.y, radius, num_pts, g);
  });
}

VL_ERROR_CODE VL_shape_generate_ellipse_API(VL_POINT center, LFLOAT semi_major_axis,
                                            LFLOAT semi_minor_axis, LFLOAT angle, int32_t num_pts,
                                            VL_SHAPE *tgt_shape)
{
  return generate_into(tgt_shape, [&](GkShape *g) {
    return GkShapeGenerateEllipse(center.x, center.y, semi_major_axis, semi_minor_axis, angle,
                                  num_pts, g);
  });
}

VL_ERROR_CODE VL_shape_generate_from_part_API(const VL_SHAPE *src_shape, int32_t part_num,
                                              VL_SHAPE *tgt_shape)
{
  return generate_into(
      tgt_shape,
      [&](GkShape *g) { return GkShapeGenerateFromPart(&src_shape->geometry, part_num, g); },
      src_shape != nullptr);
}

VL_ERROR_CODE VL_shape_build_API(const VL_SHAPE *src_shape, VL_BUILD_MODE mode, int32_t dissolve,
                                 int32_t match_mask, VL_SHAPE *tgt_shape)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (src_shape == nullptr || tgt_shape == nullptr)
    return invalid_shape;
  const VL_ERROR_CODE status = mapped(GkShapeBuild(&src_shape->geometry, library_build_mode(mode),
                                                   dissolve, match_mask, &tgt_shape->geometry));
  return status == 0 ? after_derived(src_shape, tgt_shape) : status;
}

} // extern "C"
