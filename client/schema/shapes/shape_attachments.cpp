// Annotation and CAD data on a shape: attaching copies, reading copies out,
// and the questions whether a shape has them.
#include "gk_coordref.h"
#include "schema/shapes/shape_frame.h"
#include "vlm_connection.h"
#include "vlm_shape_api.h"

#include <cstring>

namespace
{

using namespace vls::shapes;

constexpr VL_ERROR_CODE no_annotation = -3;
constexpr VL_ERROR_CODE no_cad_data = -120;
constexpr VL_ERROR_CODE incompatible_coordrefs = -138;

// 0 for a live, writable shape.
VL_ERROR_CODE writable(const VL_SHAPE *shape)
{
  if (!VLS_shape_is_live(shape))
    return invalid_shape;
  return is_read_only(shape) ? read_only_shape : 0;
}

// A record whose length lies within its own buffer.
bool cad_bytes_held(const VL_CAD *cad)
{
  return cad->cad_length > 0 && cad->cad_buffer != nullptr &&
         cad->cad_length <= cad->cad_buffer_size;
}

// Copies the bytes of `source` into `target`, growing its buffer.
VL_ERROR_CODE copy_cad_bytes(const VL_CAD *source, VL_CAD *target)
{
  if (source == target)
    return 0;
  if (const VL_ERROR_CODE status = VLS_cad_allocate_buffer(target, source->cad_length); status != 0)
    return status;
  std::memcpy(target->cad_buffer, source->cad_buffer, static_cast<size_t>(source->cad_length));
  target->cad_length = source->cad_length;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_shape_set_anno_API(VL_SHAPE *shape, const VL_ANNO *anno)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (const VL_ERROR_CODE status = writable(shape); status != 0)
    return status;
  if (anno == nullptr) {
    VL_anno_free_API(shape->anno);
    shape->anno = nullptr;
    return 0;
  }
  if (const VL_ERROR_CODE status = VLS_anno_info_ok(anno); status != 0)
    return status;
  const GkShape *anchor = anno->leader_line != nullptr ? anno->leader_line : anno->placement;
  if (anchor != nullptr && GkCoordRefIsEqual(anchor->coordRef, shape->geometry.coordRef) != 1)
    return incompatible_coordrefs;
  return anno_copy_or_free(anno, shape->anno);
}

extern "C" VL_ERROR_CODE VL_shape_get_anno_API(const VL_SHAPE *shape, VL_ANNO *anno)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (!VLS_shape_is_live(shape))
    return invalid_shape;
  if (const VL_ERROR_CODE status = VLS_anno_info_ok(anno); status != 0)
    return status;
  if (shape->anno == nullptr)
    return no_annotation;
  return public_status(VLS_anno_copy(shape->anno, anno));
}

extern "C" int32_t VL_shape_has_anno_API(const VL_SHAPE *shape)
{
  return VLS_shape_is_live(shape) && shape->anno != nullptr ? 1 : 0;
}

extern "C" VL_ERROR_CODE VL_shape_set_cad_API(VL_SHAPE *shape, const VL_CAD *cad)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (const VL_ERROR_CODE status = writable(shape); status != 0)
    return status;
  if (cad == nullptr || cad->cad_length == 0) {
    // The record stays, so the shape stays locked against editing.
    if (shape->cad != nullptr)
      shape->cad->cad_length = 0;
    return 0;
  }
  if (const VL_ERROR_CODE status = VLS_cad_info_ok(cad); status != 0)
    return status;
  if (!cad_bytes_held(cad))
    return invalid_value;
  if (shape->cad == nullptr)
    if (const VL_ERROR_CODE status = VL_cad_create_API(&shape->cad); status != 0)
      return status;
  return copy_cad_bytes(cad, shape->cad);
}

extern "C" VL_ERROR_CODE VL_shape_get_cad_API(const VL_SHAPE *shape, VL_CAD *cad)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (!VLS_shape_is_live(shape))
    return invalid_shape;
  if (const VL_ERROR_CODE status = VLS_cad_info_ok(cad); status != 0)
    return status;
  if (shape->cad == nullptr || shape->cad->cad_length <= 0)
    return no_cad_data;
  return copy_cad_bytes(shape->cad, cad);
}

extern "C" int32_t VL_shape_has_cad_API(const VL_SHAPE *shape)
{
  return VLS_shape_is_live(shape) && shape->cad != nullptr && shape->cad->cad_length != 0 ? 1 : 0;
}
