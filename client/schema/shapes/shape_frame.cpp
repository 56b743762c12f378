// What a shape operation's class does to its target's annotation and CAD
// data.
#include "schema/shapes/shape_frame.h"

#include "vlm_anno_api.h"
#include "vlm_shape_api.h"

namespace vls::shapes
{

bool is_read_only(const VL_SHAPE *shape)
{
  return (shape->geometry.flags & GK_READ_ONLY_FLAG) != 0;
}

VL_ERROR_CODE anno_copy_or_free(const VL_ANNO *source, VL_ANNO *&slot)
{
  if (source == nullptr) {
    VL_anno_free_API(slot);
    slot = nullptr;
    return 0;
  }
  if (source == slot) // its own copy already
    return 0;
  if (slot == nullptr && VLS_anno_create(&slot) != 0)
    return no_memory;
  return public_status(VLS_anno_copy(source, slot));
}

void drop_cad(VL_SHAPE *target)
{
  VL_cad_free_API(target->cad);
  target->cad = nullptr;
}

VL_ERROR_CODE after_derived(const VL_SHAPE *source, VL_SHAPE *target)
{
  const VL_ERROR_CODE status = anno_copy_or_free(source->anno, target->anno);
  drop_cad(target);
  return status;
}

void after_new_geometry(VL_SHAPE *target)
{
  VL_anno_free_API(target->anno);
  target->anno = nullptr;
  drop_cad(target);
}

} // namespace vls::shapes
