// A shape's coordinate reference: reading it, replacing it without moving
// the points, and projecting a shape into another one with its annotation,
// whose text height and offsets are measured again in the new plane units.
#include "gk_coordref.h"
#include "gk_shape.h"
#include "gk_transform.h"
#include "schema/shapes/shape_frame.h"
#include "vlm_connection.h"
#include "vlm_shape_api.h"

#include <cmath>

namespace
{

using namespace vls::shapes;

constexpr VL_ERROR_CODE operation_failed = -1;
constexpr VL_ERROR_CODE coordinate_out_of_range = -139;
constexpr GK_SHAPE_KIND simple_line = 4;
constexpr double largest_system_value = 9007199254740992.0; // 2^53

// Projects one of the annotation's shapes in place through `work`.
VL_ERROR_CODE project_copy(GkShape *shape, const VL_COORDREF *coordref, KP_GEOGTRAN geogtran,
                           GkShape *work)
{
  if (shape == nullptr)
    return 0;
  GK_ERROR_CODE status = GkShapeChangeCoordRef(shape, coordref, geogtran, work);
  if (status == GK_SUCCESS)
    status = GkShapeDuplicate(work, shape);
  return mapped(status);
}

// A length in plane units as system units (origin 0): -139 unless
// value * units + 0.5 lies in (0, 2^53].
VL_ERROR_CODE to_system(double value, double units, int64_t *system)
{
  const double scaled = value * units + 0.5;
  if (!(scaled > 0) || scaled > largest_system_value)
    return coordinate_out_of_range;
  *system = static_cast<int64_t>(scaled);
  return 0;
}

// The two points from (x0, y0) to (x0 + dx, y0 + dy) of the source's
// coordinate reference, projected through `work` into `projected`: the
// vector between them in the target's plane units.
VL_ERROR_CODE projected_vector(const GkSysPoint &from, int64_t dx, int64_t dy,
                               const VL_COORDREF *source_coordref, const VL_COORDREF *coordref,
                               KP_GEOGTRAN geogtran, GkShape *work, GkShape *projected,
                               VL_POINT *vector)
{
  GK_ERROR_CODE status = GkShapeSetCoordRef(work, source_coordref);
  if (status == GK_SUCCESS)
    status = GkShapeAllocate(work, 2, 0, 0);
  if (status != GK_SUCCESS)
    return mapped(status);
  work->points[0] = from;
  work->points[1] = GkSysPoint{from.x + dx, from.y + dy};
  work->numPoints = 2;
  work->kind = simple_line;
  work->flags = 0;
  if (const GK_ERROR_CODE changed = GkShapeChangeCoordRef(work, coordref, geogtran, projected);
      changed != GK_SUCCESS)
    return mapped(changed);
  if (projected->numPoints != 2)
    return operation_failed;
  VL_POINT points[2];
  int32_t parts[2];
  int32_t rings[2];
  if (GkShapeGetAllPoints(projected, 0, parts, rings, points, nullptr, nullptr) != GK_SUCCESS)
    return operation_failed;
  *vector = VL_POINT{points[1].x - points[0].x, points[1].y - points[0].y};
  return 0;
}

// The annotation's text height and offsets carried into `coordref`,
// measured from its placement's first point (else the shape's).
VL_ERROR_CODE carry_placement(const VL_SHAPE *source, VL_SHAPE *target, const VL_COORDREF *coordref,
                              KP_GEOGTRAN geogtran, GkShape *work)
{
  const VL_ANNO &anno = *source->anno;
  const GkShape *anchor = anno.placement;
  if (anchor == nullptr && source->geometry.kind != GK_SHAPE_NIL && source->geometry.numPoints > 0)
    anchor = &source->geometry;
  if (anchor == nullptr || anchor->numPoints < 1)
    return 0;
  const VL_COORDREF *from = source->geometry.coordRef;
  GkShape *projected = nullptr;
  if (const GK_ERROR_CODE status = GkShapeCreate(nullptr, &projected); status != GK_SUCCESS)
    return mapped(status);
  int64_t height = 0;
  VL_POINT vector{};
  VL_ERROR_CODE status = to_system(anno.height, from->xyUnits, &height);
  if (status == 0)
    status = projected_vector(anchor->points[0], 0, height, from, coordref, geogtran, work,
                              projected, &vector);
  if (status == 0)
    target->anno->height = std::hypot(vector.x, vector.y);
  if (status == 0 && (anno.x_offset != 0 || anno.y_offset != 0)) {
    int64_t dx = 0;
    int64_t dy = 0;
    status = to_system(anno.x_offset, from->xyUnits, &dx);
    if (status == 0)
      status = to_system(anno.y_offset, from->xyUnits, &dy);
    if (status == 0)
      status = projected_vector(anchor->points[0], dx, dy, from, coordref, geogtran, work,
                                projected, &vector);
    if (status == 0) {
      target->anno->x_offset = vector.x;
      target->anno->y_offset = vector.y;
    }
  }
  GkShapeFree(projected);
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE VL_shape_get_coordref_API(const VL_SHAPE *shape, VL_COORDREF *coord_ref)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (shape == nullptr)
    return invalid_shape;
  return mapped(GkShapeGetCoordRef(&shape->geometry, coord_ref));
}

extern "C" VL_ERROR_CODE VL_shape_set_coordref_API(VL_SHAPE *shape, const VL_COORDREF *coord_ref)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (shape == nullptr)
    return invalid_shape;
  if (is_cad_locked(shape))
    return cad_locked;
  GK_ERROR_CODE status = GkShapeSetCoordRef(&shape->geometry, coord_ref);
  if (status == GK_SUCCESS && shape->anno != nullptr) {
    if (shape->anno->placement != nullptr)
      status = GkShapeSetCoordRef(shape->anno->placement, coord_ref);
    if (status == GK_SUCCESS && shape->anno->leader_line != nullptr)
      status = GkShapeSetCoordRef(shape->anno->leader_line, coord_ref);
  }
  return mapped(status);
}

extern "C" VL_ERROR_CODE VL_shape_change_coordref_API(const VL_SHAPE *src_shape,
                                                      const VL_COORDREF *coord_ref,
                                                      KP_GEOGTRAN geog_tran, VL_SHAPE *tgt_shape)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (src_shape == nullptr || tgt_shape == nullptr)
    return invalid_shape;
  if (is_cad_locked(src_shape))
    return cad_locked;
  if (const GK_ERROR_CODE status =
          GkShapeChangeCoordRef(&src_shape->geometry, coord_ref, geog_tran, &tgt_shape->geometry);
      status != GK_SUCCESS)
    return mapped(status);
  const VL_ERROR_CODE copied = anno_copy_or_free(src_shape->anno, tgt_shape->anno);
  if (copied != 0 || tgt_shape->anno == nullptr)
    return copied;
  GkShape *work = nullptr;
  if (const GK_ERROR_CODE status = GkShapeCreate(nullptr, &work); status != GK_SUCCESS)
    return mapped(status);
  VL_ERROR_CODE status = carry_placement(src_shape, tgt_shape, coord_ref, geog_tran, work);
  if (status == 0)
    status = project_copy(tgt_shape->anno->placement, coord_ref, geog_tran, work);
  if (status == 0)
    status = project_copy(tgt_shape->anno->leader_line, coord_ref, geog_tran, work);
  GkShapeFree(work);
  return status;
}
