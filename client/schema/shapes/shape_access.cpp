// Reading a shape: its points, counts, extent, measures and kind, and the
// tests of its kind.
#include "gk_measures.h"
#include "gk_shape.h"
#include "schema/shapes/shape_frame.h"
#include "vlm_connection.h"
#include "vlm_shape_ops_api.h"

namespace
{

using namespace vls::shapes;

// The frame of a read: connection, handle, then the call's mapped status.
template <typename Shape, typename Read> VL_ERROR_CODE read_shape(Shape *shape, Read read)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (shape == nullptr)
    return invalid_shape;
  return mapped(read(&shape->geometry));
}

int32_t library_rotation(VL_ROTATION_TYPE rotation)
{
  return rotation == VL_LEFT_HAND_ROTATION || rotation == VL_RIGHT_HAND_ROTATION ? rotation : 0;
}

// A kind test: 0 without a connection or a shape.
template <typename Test> int32_t kind_test(const VL_SHAPE *shape, Test test)
{
  if (VLS_any_connections() != 0 || shape == nullptr)
    return 0;
  return test(&shape->geometry);
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_shape_get_all_points_API(const VL_SHAPE *shape, VL_ROTATION_TYPE rotation,
                                          int32_t *part_offsets, int32_t *subpart_offsets,
                                          VL_POINT *point_array, LFLOAT *z, LFLOAT *measure)
{
  return read_shape(shape, [&](const GkShape *g) {
    return GkShapeGetAllPoints(g, library_rotation(rotation), part_offsets, subpart_offsets,
                               point_array, z, measure);
  });
}

VL_ERROR_CODE VL_shape_get_points_API(const VL_SHAPE *shape, int32_t part_num,
                                      VL_ROTATION_TYPE rotation, int32_t *subpart_offsets,
                                      VL_POINT *point_array, LFLOAT *z, LFLOAT *measure)
{
  return read_shape(shape, [&](const GkShape *g) {
    return GkShapeGetPoints(g, part_num, library_rotation(rotation), subpart_offsets, point_array,
                            z, measure);
  });
}

VL_ERROR_CODE VL_shape_get_num_parts_API(const VL_SHAPE *shape, int32_t *num_parts,
                                         int32_t *num_subparts)
{
  return read_shape(
      shape, [&](const GkShape *g) { return GkShapeGetNumParts(g, num_parts, num_subparts); });
}

VL_ERROR_CODE VL_shape_get_num_subparts_API(const VL_SHAPE *shape, int32_t part_num,
                                            int32_t *num_subparts)
{
  return read_shape(
      shape, [&](const GkShape *g) { return GkShapeGetNumSubParts(g, part_num, num_subparts); });
}

VL_ERROR_CODE VL_shape_get_num_points_API(const VL_SHAPE *shape, int32_t part_num,
                                          int32_t subpart_num, int32_t *num_pts)
{
  return read_shape(shape, [&](const GkShape *g) {
    return GkShapeGetNumPoints(g, part_num, subpart_num, num_pts);
  });
}

VL_ERROR_CODE VL_shape_get_extent_API(VL_SHAPE *shape, int32_t part_num, VL_ENVELOPE *extent)
{
  return read_shape(shape, [&](GkShape *g) { return GkShapeGetExtent(g, part_num, extent); });
}

VL_ERROR_CODE VL_shape_get_area_API(VL_SHAPE *shape, int32_t part_num, LFLOAT *area)
{
  return read_shape(shape, [&](GkShape *g) { return GkShapeGetArea(g, part_num, area); });
}

VL_ERROR_CODE VL_shape_get_length_API(VL_SHAPE *shape, int32_t part_num, LFLOAT *length)
{
  return read_shape(shape, [&](GkShape *g) { return GkShapeGetLength(g, part_num, length); });
}

VL_ERROR_CODE VL_shape_get_3D_length_API(VL_SHAPE *shape, int32_t part_num, LFLOAT *length)
{
  return read_shape(shape, [&](GkShape *g) { return GkShapeGet3DLength(g, part_num, length); });
}

VL_ERROR_CODE VL_shape_get_Mrange_API(VL_SHAPE *shape, int32_t part_num, LFLOAT *mmin, LFLOAT *mmax)
{
  return read_shape(shape, [&](GkShape *g) { return GkShapeGetMRange(g, part_num, mmin, mmax); });
}

VL_ERROR_CODE VL_shape_get_Zrange_API(VL_SHAPE *shape, int32_t part_num, LFLOAT *zmin, LFLOAT *zmax)
{
  return read_shape(shape, [&](GkShape *g) { return GkShapeGetZRange(g, part_num, zmin, zmax); });
}

VL_ERROR_CODE VL_shape_get_type_API(const VL_SHAPE *shape, int32_t *shape_type)
{
  return read_shape(shape, [&](const GkShape *g) -> GK_ERROR_CODE {
    if (shape_type == nullptr)
      return GK_NULL_ARGUMENT;
    GK_SHAPE_KIND kind = 0;
    const GK_ERROR_CODE status = GkShapeGetType(g, &kind);
    if (status == GK_SUCCESS)
      *shape_type = kind;
    return status;
  });
}

int32_t VL_shape_is_nil_API(const VL_SHAPE *shape)
{
  return kind_test(shape, GkShapeIsNil);
}

int32_t VL_shape_is_point_API(const VL_SHAPE *shape)
{
  return kind_test(shape, GkShapeIsPoint);
}

int32_t VL_shape_is_line_API(const VL_SHAPE *shape)
{
  return kind_test(shape, GkShapeIsLine);
}

int32_t VL_shape_is_simple_line_API(const VL_SHAPE *shape)
{
  return kind_test(shape, GkShapeIsSimpleLine);
}

int32_t VL_shape_is_polygon_API(const VL_SHAPE *shape)
{
  return kind_test(shape, GkShapeIsPolygon);
}

int32_t VL_shape_is_multipart_API(const VL_SHAPE *shape)
{
  return kind_test(shape, GkShapeIsMultipart);
}

int32_t VL_shape_is_3D_API(const VL_SHAPE *shape)
{
  return kind_test(shape, GkShapeIs3D);
}

int32_t VL_shape_is_measured_API(const VL_SHAPE *shape)
{
  return kind_test(shape, GkShapeIsMeasured);
}

} // extern "C"
