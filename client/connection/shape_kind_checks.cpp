// A shape's kind and extras against the shape-type mask of a layer.
#include "vlm_client_routines.h"

namespace
{

constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_entity_type = -29;
constexpr VL_ERROR_CODE not_allowed = -35;

struct KindBits {
  GK_SHAPE_KIND kind;
  uint32_t plain;      // mask bits the kind needs
  uint32_t normalized; // the same in a layer of the normalized storage kind
};

constexpr KindBits kKindBits[] = {
    {GK_SHAPE_NIL, VLS_MASK_NIL, VLS_MASK_NIL},
    {GK_SHAPE_POINT, VLS_MASK_POINT, VLS_MASK_POINT},
    {GK_SHAPE_LINE, VLS_MASK_LINE, VLS_MASK_LINE},
    {GK_SHAPE_SIMPLE_LINE, VLS_MASK_SIMPLE_LINE, VLS_MASK_LINE},
    {GK_SHAPE_AREA, VLS_MASK_AREA, VLS_MASK_AREA},
    {GK_SHAPE_MULTIPOINT, VLS_MASK_MULTIPART | VLS_MASK_POINT, VLS_MASK_POINT},
    {GK_SHAPE_MULTILINE, VLS_MASK_MULTIPART | VLS_MASK_LINE, VLS_MASK_LINE},
    {GK_SHAPE_MULTI_SIMPLE_LINE, VLS_MASK_MULTIPART | VLS_MASK_SIMPLE_LINE, VLS_MASK_LINE},
    {GK_SHAPE_MULTIAREA, VLS_MASK_MULTIPART | VLS_MASK_AREA, VLS_MASK_AREA},
};

bool holds(uint32_t mask, uint32_t bits)
{
  return (mask & bits) == bits;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_verify_allowable_features(void *, const VL_SHAPE *shape,
                                                       int32_t layer_mask)
{
  if (shape == nullptr)
    return invalid_pointer;
  const auto mask = static_cast<uint32_t>(layer_mask);
  const bool normalized = holds(mask, VLS_MASK_NORMALIZED);
  const GK_SHAPE_KIND kind = shape->geometry.kind;
  const KindBits *entry = nullptr;
  for (const KindBits &candidate : kKindBits)
    if (candidate.kind == kind)
      entry = &candidate;
  if (entry == nullptr)
    return invalid_entity_type;

  bool allowed = holds(mask, normalized ? entry->normalized : entry->plain);
  // A plain layer that takes lines takes simple lines too.
  if (!allowed && !normalized) {
    if (kind == GK_SHAPE_SIMPLE_LINE)
      allowed = holds(mask, VLS_MASK_LINE);
    else if (kind == GK_SHAPE_MULTI_SIMPLE_LINE)
      allowed = holds(mask, VLS_MASK_MULTIPART | VLS_MASK_LINE);
  }
  const GkShape &geometry = shape->geometry;
  const bool has_cad = shape->cad != nullptr && shape->cad->cad_length > 0;
  if ((geometry.zValues != nullptr && !holds(mask, VLS_MASK_Z)) ||
      (geometry.mValues != nullptr && !holds(mask, VLS_MASK_MEASURES)) ||
      (shape->anno != nullptr && !holds(mask, VLS_MASK_ANNOTATION)) ||
      (has_cad && !holds(mask, VLS_MASK_CAD)))
    allowed = false;
  return allowed ? 0 : not_allowed;
}
