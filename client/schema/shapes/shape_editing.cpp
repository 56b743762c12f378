// Editing a shape in place: parts, islands, vertices and paths. A shape
// holding a CAD record is never edited.
#include "gk_edit.h"
#include "gk_shape.h"
#include "schema/shapes/shape_frame.h"
#include "vlm_connection.h"
#include "vlm_shape_ops_api.h"

namespace
{

using namespace vls::shapes;

// The frame of an edit of `target`: connection, handles, CAD lock, then
// the geometry library's call with its status mapped.
template <typename Edit>
VL_ERROR_CODE edit(const VL_SHAPE *source, bool needs_source, VL_SHAPE *target, Edit run)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if ((needs_source && source == nullptr) || target == nullptr)
    return invalid_shape;
  if (is_cad_locked(target))
    return cad_locked;
  return mapped(run(&target->geometry));
}

template <typename Edit> VL_ERROR_CODE edit_in_place(VL_SHAPE *shape, Edit run)
{
  return edit(nullptr, false, shape, run);
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_shape_add_part_API(const VL_SHAPE *src_shape, VL_SHAPE *tgt_shape)
{
  return edit(src_shape, true, tgt_shape,
              [&](GkShape *g) { return GkShapeAddPart(&src_shape->geometry, g, 1); });
}

VL_ERROR_CODE VL_shape_insert_part_API(const VL_SHAPE *src_shape, int32_t part_num,
                                       VL_SHAPE *tgt_shape)
{
  return edit(src_shape, true, tgt_shape,
              [&](GkShape *g) { return GkShapeInsertPart(&src_shape->geometry, part_num, g); });
}

VL_ERROR_CODE VL_shape_replace_part_API(const VL_SHAPE *src_shape, int32_t part_num,
                                        VL_SHAPE *tgt_shape)
{
  const VL_ERROR_CODE status = edit(src_shape, true, tgt_shape, [&](GkShape *g) {
    return GkShapeReplacePart(&src_shape->geometry, part_num, g);
  });
  // The target holds no CAD record here: the lock refused one.
  return status == 0 ? anno_copy_or_free(src_shape->anno, tgt_shape->anno) : status;
}

VL_ERROR_CODE VL_shape_delete_part_API(VL_SHAPE *shape, int32_t part_num)
{
  return edit_in_place(shape, [&](GkShape *g) { return GkShapeDeletePart(g, part_num); });
}

VL_ERROR_CODE VL_shape_add_island_API(VL_SHAPE *shape, const VL_VLMPOINT *pointlist,
                                      int32_t num_pts)
{
  return edit_in_place(shape, [&](GkShape *g) { return GkShapeAddIsland(g, pointlist, num_pts); });
}

VL_ERROR_CODE VL_shape_delete_island_API(VL_SHAPE *shape, const VL_POINT *pt)
{
  return edit_in_place(shape, [&](GkShape *g) { return GkShapeDeleteIsland(g, pt); });
}

VL_ERROR_CODE VL_shape_delete_point_API(VL_SHAPE *shape, const VL_VLMPOINT *pt)
{
  return edit_in_place(shape, [&](GkShape *g) { return GkShapeDeletePoint(g, pt); });
}

VL_ERROR_CODE VL_shape_move_point_API(VL_SHAPE *shape, const VL_VLMPOINT *from_pt,
                                      const VL_VLMPOINT *to_pt)
{
  return edit_in_place(shape, [&](GkShape *g) { return GkShapeMovePoint(g, from_pt, to_pt); });
}

VL_ERROR_CODE VL_shape_delete_path_API(VL_SHAPE *shape, const VL_VLMPOINT *firstpt,
                                       const VL_VLMPOINT *midpt, const VL_VLMPOINT *lastpt)
{
  return edit_in_place(shape,
                       [&](GkShape *g) { return GkShapeDeletePath(g, firstpt, midpt, lastpt); });
}

VL_ERROR_CODE VL_shape_change_path_API(VL_SHAPE *shape, const VL_VLMPOINT *firstpt,
                                       const VL_VLMPOINT *midpt, const VL_VLMPOINT *lastpt,
                                       const VL_VLMPOINT *pointlist, int32_t num_pts)
{
  return edit_in_place(shape, [&](GkShape *g) {
    return GkShapeChangePath(g, firstpt, midpt, lastpt, pointlist, num_pts);
  });
}

VL_ERROR_CODE VL_shape_replace_path_with_arc_API(VL_SHAPE *shape, const VL_VLMPOINT *first_pt,
                                                 const VL_VLMPOINT *mid_pt,
                                                 const VL_VLMPOINT *last_pt, LFLOAT radius,
                                                 int32_t arc_segs)
{
  return edit_in_place(shape, [&](GkShape *g) {
    return GkShapeReplacePathWithArc(g, first_pt, mid_pt, last_pt, radius, arc_segs);
  });
}

VL_ERROR_CODE VL_shape_extend_line_API(VL_SHAPE *shape, const VL_VLMPOINT *endpoint,
                                       const VL_VLMPOINT *points, int32_t num_pts)
{
  return edit_in_place(shape,
                       [&](GkShape *g) { return GkShapeExtendLine(g, endpoint, points, num_pts); });
}

} // extern "C"
