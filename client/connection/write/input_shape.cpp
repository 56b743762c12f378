// Shapes given for written rows: checked against their column, copied
// with their annotation and CAD data, and compressed into the column's
// storage; the program's shape stays as it is.
#include "gk_coordref.h"
#include "gk_shape.h"
#include "util/geometry/geometry_services.h"
#include "vlm_anno.h"
#include "vlm_client_routines.h"
#include "vlm_compressed_feature.h"
#include "vlm_shape_api.h"
#include "vlm_write_ops.h"

#include <cstring>
#include <initializer_list>

namespace
{

constexpr VL_ERROR_CODE out_of_memory = -13;
constexpr VL_ERROR_CODE invalid_shape = -134;
constexpr VL_ERROR_CODE incompatible_coordrefs = -138;
constexpr VL_ERROR_CODE coordinate_out_of_range = -139;
constexpr int32_t mask_64bit_coordinates = 0x80;
constexpr uint16_t shape_flag_verify = 0x40;

VL_ERROR_CODE memory(VL_ERROR_CODE status)
{
  return status == VLS_NO_MEMORY_INTERNAL ? out_of_memory : status;
}

VL_ERROR_CODE mapped(GK_ERROR_CODE status)
{
  return status == GK_SUCCESS ? 0 : VLS_map_shape_error_to_client(status);
}

// What the shape carries, as entity flags.
int32_t content_of(const VL_SHAPE &shape)
{
  int32_t content = 0;
  if (shape.geometry.zValues != nullptr)
    content |= VL_ENTITY_Z;
  if (shape.geometry.mValues != nullptr)
    content |= VL_ENTITY_MEASURES;
  if (shape.anno != nullptr)
    content |= VL_ENTITY_ANNOTATION;
  if (shape.cad != nullptr && shape.cad->cad_length > 0)
    content |= VL_ENTITY_CAD;
  return content;
}

// The copy of the program's shape, verified when the program asks; the
// column's coordinate reference is lent to the stored shape meanwhile.
VL_ERROR_CODE copy_geometry(const VL_SHAPE &shape, VL_SHAPE &stored, VL_COORDREF *coordref)
{
  if (const VL_ERROR_CODE status = mapped(GksShapeMemcpy(&stored.geometry, &shape.geometry));
      status != 0)
    return status;
  if ((shape.geometry.flags & shape_flag_verify) == 0)
    return 0;
  stored.geometry.coordRef = coordref;
  const GK_ERROR_CODE status = GksShapeVerify(&stored.geometry);
  stored.geometry.coordRef = nullptr;
  return mapped(status);
}

VL_ERROR_CODE copy_anno(const VL_SHAPE &shape, VL_SHAPE &stored, int32_t mask)
{
  if (shape.anno == nullptr) {
    if ((mask & VL_ENTITY_ANNOTATION) != 0 && stored.anno != nullptr)
      stored.anno->text[0] = '\0';
    return 0;
  }
  if (stored.anno == nullptr && VLS_anno_create(&stored.anno) != 0)
    return out_of_memory;
  return memory(VLS_anno_copy(shape.anno, stored.anno));
}

VL_ERROR_CODE copy_cad(const VL_SHAPE &shape, VL_SHAPE &stored)
{
  if (shape.cad == nullptr || shape.cad->cad_length <= 0 || shape.cad->cad_buffer == nullptr)
    return 0;
  if (stored.cad == nullptr)
    if (const VL_ERROR_CODE status = VL_cad_create(&stored.cad); status != 0)
      return status;
  const int32_t length = shape.cad->cad_length;
  if (const VL_ERROR_CODE status = VLS_cad_allocate_buffer(stored.cad, length); status != 0)
    return status;
  std::memcpy(stored.cad->cad_buffer, shape.cad->cad_buffer, static_cast<size_t>(length));
  stored.cad->cad_length = length;
  return 0;
}

} // namespace

extern "C" int32_t VLS_shape_compression_flags(const VL_SHAPE *shape)
{
  int32_t flags = 0;
  if (GkShapeIs3D(&shape->geometry))
    flags |= VL_ENTITY_Z;
  if (GkShapeIsMeasured(&shape->geometry))
    flags |= VL_ENTITY_MEASURES;
  if (shape->anno != nullptr)
    flags |= VL_ENTITY_ANNOTATION;
  if (shape->cad != nullptr && shape->cad->cad_length > 0)
    flags |= VL_ENTITY_CAD;
  return flags;
}

extern "C" VL_ERROR_CODE VLS_allocate_for_compression(const VL_SHAPE *shape, int32_t flags,
                                                      VL_SHAPE *target)
{
  int64_t points = shape->geometry.numPoints;
  if (shape->anno != nullptr && (flags & VL_ENTITY_ANNOTATION) != 0)
    for (const GkShape *attached : {shape->anno->leader_line, shape->anno->placement}) {
      if (attached == nullptr)
        continue;
      points += attached->numPoints;
      if (attached->zValues != nullptr)
        flags |= VL_ENTITY_Z;
      if (attached->mValues != nullptr)
        flags |= VL_ENTITY_MEASURES;
    }
  if (points > INT32_MAX)
    return out_of_memory;
  return memory(VLS_comp_feature_alloc(target, static_cast<int32_t>(points), flags, 1));
}

extern "C" VL_ERROR_CODE VLS_process_input_shape(VL_STREAM *stream, int16_t index,
                                                 struct VL_SHAPE *shape)
{
  if (shape == nullptr || GksShapeIsActive(&shape->geometry) == 0)
    return invalid_shape;
  VL_COORDREF *coordref = stream->column_coordrefs[index];
  if (!GkCoordRefIsEqual(shape->geometry.coordRef, coordref))
    return incompatible_coordrefs;
  const int32_t mask = stream->column_shape_flags[index];
  if (stream->operation != VL_STREAM_OP_PLUGIN_CALL)
    if (const VL_ERROR_CODE status = VLS_verify_allowable_features(stream->connection, shape, mask);
        status != 0)
      return status;
  if ((mask & mask_64bit_coordinates) == 0 && !GkShapeIs32bitSafe(&shape->geometry))
    return coordinate_out_of_range;
  auto &stored = *static_cast<VL_SHAPE *>(stream->row.storage[index]);
  if (const VL_ERROR_CODE status = VLS_allocate_for_compression(shape, mask, &stored); status != 0)
    return status;
  if (const VL_ERROR_CODE status = copy_geometry(*shape, stored, coordref); status != 0)
    return status;
  if (const VL_ERROR_CODE status = copy_anno(*shape, stored, mask); status != 0)
    return status;
  if (const VL_ERROR_CODE status = copy_cad(*shape, stored); status != 0)
    return status;
  return memory(VLS_feature_compress(&stored, content_of(*shape) & mask));
}
