// Overlays of two shapes and the clip of one to a window.
#include "gk_relate.h"
#include "schema/shapes/shape_frame.h"
#include "vlm_connection.h"
#include "vlm_shape_relate_api.h"

namespace
{

using namespace vls::shapes;

// A result of two shapes: new geometry in the target.
template <typename Combine>
VL_ERROR_CODE combine(VL_SHAPE *primary, VL_SHAPE *secondary, VL_SHAPE *target, Combine op)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (primary == nullptr || secondary == nullptr || target == nullptr)
    return invalid_shape;
  const VL_ERROR_CODE status =
      mapped(op(&primary->geometry, &secondary->geometry, &target->geometry));
  if (status == 0)
    after_new_geometry(target);
  return status;
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_shape_union_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                 VL_SHAPE *result_shape)
{
  return combine(primary_shape, secondary_shape, result_shape, GkShapeUnion);
}

VL_ERROR_CODE VL_shape_difference_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                      VL_SHAPE *tgt_shape)
{
  return combine(primary_shape, secondary_shape, tgt_shape, GkShapeDifference);
}

VL_ERROR_CODE VL_shape_symmetrical_difference_API(VL_SHAPE *primary_shape,
                                                  VL_SHAPE *secondary_shape, VL_SHAPE *tgt_shape)
{
  return combine(primary_shape, secondary_shape, tgt_shape, GkShapeSymmetricalDifference);
}

VL_ERROR_CODE VL_shape_intersect_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                     int32_t *num_shapes, VL_SHAPE ***new_shapes)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (new_shapes == nullptr)
    return invalid_pointer;
  if (primary_shape == nullptr || secondary_shape == nullptr)
    return invalid_shape;
  GkShape **list = nullptr;
  if (const GK_ERROR_CODE status =
          GkShapeIntersect(&primary_shape->geometry, &secondary_shape->geometry, num_shapes, &list);
      status != GK_SUCCESS)
    return mapped(status);
  return VLS_shape_array_from_geometry(*num_shapes, list, new_shapes);
}

VL_ERROR_CODE VL_shape_overlay_API(VL_SHAPE *primary_shape, VL_SHAPE *secondary_shape,
                                   int32_t *num_common_shapes, VL_SHAPE *primary_remainder,
                                   VL_SHAPE ***common_shapes, VL_SHAPE *secondary_remainder)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (common_shapes == nullptr)
    return invalid_pointer;
  if (primary_shape == nullptr || secondary_shape == nullptr || primary_remainder == nullptr ||
      secondary_remainder == nullptr)
    return invalid_shape;
  GkShape **list = nullptr;
  if (const GK_ERROR_CODE status =
          GkShapeOverlay(&primary_shape->geometry, &secondary_shape->geometry, num_common_shapes,
                         &primary_remainder->geometry, &list, &secondary_remainder->geometry);
      status != GK_SUCCESS)
    return mapped(status);
  const VL_ERROR_CODE status =
      VLS_shape_array_from_geometry(*num_common_shapes, list, common_shapes);
  // The remainders hold new geometry whether or not the array was made.
  after_new_geometry(primary_remainder);
  after_new_geometry(secondary_remainder);
  return status;
}

VL_ERROR_CODE VL_shape_clip_API(VL_SHAPE *src_shape, const VL_ENVELOPE *window,
                                VL_SHAPE *tgt_shape)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (src_shape == nullptr || tgt_shape == nullptr)
    return invalid_shape;
  const VL_ERROR_CODE status =
      mapped(GkShapeClip(&src_shape->geometry, window, &tgt_shape->geometry));
  return status == 0 ? after_derived(src_shape, tgt_shape) : status;
}

} // extern "C"
