// The client's shape handle: creating, freeing and copying it with its
// annotation and CAD data, attaching annotation, and projecting it into
// another coordinate reference.
#include "gk_coordref.h"
#include "gk_shape.h"
#include "gk_transform.h"
#include "vlm_connection.h"
#include "vlm_shape_api.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr char kShapeTag[4] = {'H', 'i', 'L', '\0'};
constexpr char kCoordrefTag[4] = {'C', 'r', 'S', '\0'};
constexpr VL_ERROR_CODE out_of_memory = -13;
constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE cad_locked = -84;
constexpr VL_ERROR_CODE invalid_shape = -134;
constexpr VL_ERROR_CODE incompatible_coordrefs = -138;
constexpr VL_ERROR_CODE read_only_shape = -157;
constexpr VL_ERROR_CODE operation_failed = -1;
constexpr VL_ERROR_CODE coordinate_out_of_range = -139;
constexpr GK_SHAPE_KIND simple_line = 4;
constexpr double largest_system_value = 9007199254740992.0; // 2^53

VL_ERROR_CODE mapped(GK_ERROR_CODE status)
{
  return status == GK_SUCCESS ? 0 : VLS_map_shape_error_to_client(status);
}

bool read_only(const VL_SHAPE *shape)
{
  return (shape->geometry.flags & GK_READ_ONLY_FLAG) != 0;
}

// The annotation's shapes and records go; the slot is cleared.
void drop_anno(VL_ANNO *&slot)
{
  VLS_anno_free(slot);
  slot = nullptr;
}

// A copy of `source` in the slot, or an empty slot without one.
VL_ERROR_CODE anno_copy_or_free(const VL_ANNO *source, VL_ANNO *&slot)
{
  if (source == nullptr) {
    drop_anno(slot);
    return 0;
  }
  if (slot == nullptr && VLS_anno_create(&slot) != 0)
    return out_of_memory;
  const VL_ERROR_CODE status = VLS_anno_copy(source, slot);
  return status == VLS_NO_MEMORY_INTERNAL ? out_of_memory : status;
}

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

extern "C" int32_t VLS_shape_is_live(const VL_SHAPE *shape)
{
  return shape != nullptr && std::memcmp(shape->geometry.tag, kShapeTag, sizeof kShapeTag) == 0;
}

extern "C" int32_t VLS_coordref_is_live(const VL_COORDREF *coordref)
{
  return coordref != nullptr && std::memcmp(coordref->tag, kCoordrefTag, sizeof kCoordrefTag) == 0;
}

extern "C" VL_ERROR_CODE VL_shape_create_API(const VL_COORDREF *coord_ref, VL_SHAPE **shape)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (shape == nullptr)
    return invalid_pointer;
  *shape = static_cast<VL_SHAPE *>(std::calloc(1, sizeof(VL_SHAPE)));
  if (*shape == nullptr)
    return out_of_memory;
  GkShape *geometry = nullptr;
  if (const GK_ERROR_CODE status = GkShapeCreate(coord_ref, &geometry); status != GK_SUCCESS) {
    std::free(*shape);
    *shape = nullptr;
    return mapped(status);
  }
  // The record and what it owns move into the handle.
  std::memcpy(&(*shape)->geometry, geometry, sizeof(GkShape));
  std::free(geometry);
  return 0;
}

extern "C" void VL_shape_free_API(VL_SHAPE *shape)
{
  if (VLS_any_connections() != 0 || !VLS_shape_is_live(shape) || read_only(shape))
    return;
  std::free(shape->compressed);
  GkShape &g = shape->geometry;
  std::free(g.points);
  std::free(g.zValues);
  std::free(g.mValues);
  std::memset(g.tag, 0, sizeof g.tag);
  GkCoordRefFree(g.coordRef);
  VLS_anno_free(shape->anno);
  VL_cad_free_API(shape->cad);
  std::free(shape);
}

extern "C" VL_ERROR_CODE VL_shape_duplicate_API(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (src_shape == nullptr || tgt_shape == nullptr)
    return invalid_shape;
  if (const GK_ERROR_CODE status = GkShapeDuplicate(&src_shape->geometry, &tgt_shape->geometry);
      status != GK_SUCCESS)
    return mapped(status);
  if (const VL_ERROR_CODE status = anno_copy_or_free(src_shape->anno, tgt_shape->anno); status != 0)
    return status;
  const VL_CAD *cad = src_shape->cad;
  if (cad == nullptr || cad->cad_length <= 0) {
    VL_cad_free_API(tgt_shape->cad);
    tgt_shape->cad = nullptr;
    return 0;
  }
  if (tgt_shape->cad == nullptr)
    if (const VL_ERROR_CODE status = VL_cad_create_API(&tgt_shape->cad); status != 0)
      return status;
  if (const VL_ERROR_CODE status = VLS_cad_allocate_buffer(tgt_shape->cad, cad->cad_length);
      status != 0)
    return status;
  std::memcpy(tgt_shape->cad->cad_buffer, cad->cad_buffer, static_cast<size_t>(cad->cad_length));
  tgt_shape->cad->cad_length = cad->cad_length;
  return 0;
}

extern "C" VL_ERROR_CODE VL_shape_set_anno_API(VL_SHAPE *shape, const VL_ANNO *anno)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (!VLS_shape_is_live(shape))
    return invalid_shape;
  if (read_only(shape))
    return read_only_shape;
  if (anno == nullptr) {
    drop_anno(shape->anno);
    return 0;
  }
  if (const VL_ERROR_CODE status = VLS_anno_info_ok(anno); status != 0)
    return status;
  const GkShape *anchor = anno->leader_line != nullptr ? anno->leader_line : anno->placement;
  if (anchor != nullptr && GkCoordRefIsEqual(anchor->coordRef, shape->geometry.coordRef) != 1)
    return incompatible_coordrefs;
  return anno_copy_or_free(anno, shape->anno);
}

extern "C" VL_ERROR_CODE VL_shape_change_coordref_API(const VL_SHAPE *src_shape,
                                                      const VL_COORDREF *coord_ref,
                                                      KP_GEOGTRAN geog_tran, VL_SHAPE *tgt_shape)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (src_shape == nullptr || tgt_shape == nullptr)
    return invalid_shape;
  if (src_shape->cad != nullptr)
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

extern "C" VL_ERROR_CODE VL_anno_create_API(VL_ANNO **anno)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  const VL_ERROR_CODE status = VLS_anno_create(anno);
  return status == VLS_NO_MEMORY_INTERNAL ? out_of_memory : status;
}
