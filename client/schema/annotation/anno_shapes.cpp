// The leader line and placement of an annotation: copies in and out of
// the caller's shapes, with one coordinate reference for the two.
#include "gk_generate.h"
#include "gk_shape.h"
#include "schema/shapes/shape_frame.h"
#include "vlm_anno_api.h"
#include "vlm_connection.h"

namespace
{

using namespace vls::shapes;

VL_ERROR_CODE get_shape(const VL_ANNO *anno, GkShape *VL_ANNO::*slot, VL_SHAPE *target)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_anno_info_ok(anno); status != 0)
    return status;
  if (target == nullptr)
    return invalid_shape;
  if (const GkShape *held = anno->*slot; held != nullptr)
    return mapped(GkShapeDuplicate(held, &target->geometry));
  return mapped(GkShapeMakeNil(&target->geometry));
}

template <typename Set> VL_ERROR_CODE set_shape(VL_ANNO *anno, const VL_SHAPE *source, Set set)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_anno_info_ok(anno); status != 0)
    return status;
  if (source == nullptr)
    return invalid_shape;
  return public_status(set(anno, &source->geometry));
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_anno_get_leader_API(const VL_ANNO *anno, VL_SHAPE *leader)
{
  return get_shape(anno, &VL_ANNO::leader_line, leader);
}

VL_ERROR_CODE VL_anno_get_placement_API(const VL_ANNO *anno, VL_SHAPE *placement)
{
  return get_shape(anno, &VL_ANNO::placement, placement);
}

VL_ERROR_CODE VL_anno_set_leader_API(VL_ANNO *anno, const VL_SHAPE *leader)
{
  return set_shape(anno, leader, VLS_anno_set_leader);
}

VL_ERROR_CODE VL_anno_set_placement_API(VL_ANNO *anno, const VL_SHAPE *placement)
{
  return set_shape(anno, placement, VLS_anno_set_placement);
}

} // extern "C"
