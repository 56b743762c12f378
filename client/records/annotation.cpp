// Annotation records and the shapes and alignment block they own.
#include "vlm_anno.h"

#include "gk_coordref.h"
#include "gk_shape.h"

#include <cstdlib>
#include <cstring>

static_assert(sizeof(VL_ANNO_ALIGNMENT) == VLS_ANNO_ALIGNMENT_SIZE);

namespace
{

constexpr char kLiveTag[4] = {'A', 'n', 'O', '\0'};
constexpr char kFreedTag[4] = {'a', 'N', 'o', '\0'};

void free_shape(GkShape **cell)
{
  GkShapeFree(*cell);
  *cell = nullptr;
}

// Makes *target a copy of source, or removes it when source is NULL.
VL_ERROR_CODE copy_shape(const GkShape *source, GkShape **target)
{
  if (source == nullptr) {
    free_shape(target);
    return 0;
  }
  if (*target == nullptr) {
    const GK_ERROR_CODE rc = GkShapeCreate(nullptr, target);
    if (rc != GK_SUCCESS)
      return VLS_map_shape_error_to_vlm(rc);
  }
  return VLS_map_shape_error_to_vlm(GkShapeDuplicate(source, *target));
}

int32_t shape_size(const GkShape *shape)
{
  if (shape == nullptr)
    return 0;
  int32_t per_point = 16;
  if (shape->zValues != nullptr)
    per_point += 8;
  if (shape->mValues != nullptr)
    per_point += 8;
  return VLS_ANNO_SHAPE_SIZE + VLS_ANNO_COORDREF_SIZE + shape->capacity * per_point;
}

// 0 when both shapes have equal coordinate references.
GK_ERROR_CODE compare_coordrefs(const GkShape *a, const GkShape *b)
{
  VL_COORDREF *first = nullptr;
  VL_COORDREF *second = nullptr;
  GK_ERROR_CODE rc = GkCoordRefCreate(&first);
  if (rc == GK_SUCCESS)
    rc = GkCoordRefCreate(&second);
  if (rc == GK_SUCCESS)
    rc = GkShapeGetCoordRef(a, first);
  if (rc == GK_SUCCESS)
    rc = GkShapeGetCoordRef(b, second);
  if (rc == GK_SUCCESS && GkCoordRefIsEqual(first, second) != 1)
    rc = GK_INCOMPATIBLE_COORDREFS;
  GkCoordRefFree(first);
  GkCoordRefFree(second);
  return rc;
}

// Stores shape into *slot after checking it against the other shape.
VL_ERROR_CODE set_shape(VL_ANNO *anno, const GkShape *shape, GkShape **slot, const GkShape *other)
{
  if (VLS_anno_info_ok(anno) != 0)
    return -71;
  if (shape == nullptr)
    return -134;
  if (GkShapeIsNil(shape)) {
    free_shape(slot);
    return 0;
  }
  if (other != nullptr) {
    const GK_ERROR_CODE rc = compare_coordrefs(shape, other);
    if (rc != GK_SUCCESS)
      return VLS_map_shape_error_to_vlm(rc);
  }
  return copy_shape(shape, slot);
}

} // namespace

extern "C" VL_ERROR_CODE VLS_initialize_anno(VL_ANNO *anno)
{
  std::memset(anno, 0, sizeof *anno);
  anno->justification = VL_ANNO_LOWER_LEFT;
  std::memcpy(anno->tag, kLiveTag, sizeof kLiveTag);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_anno_create(VL_ANNO **cell)
{
  if (cell == nullptr)
    return -65;
  *cell = static_cast<VL_ANNO *>(std::calloc(1, sizeof(VL_ANNO)));
  if (*cell == nullptr)
    return VLS_NO_MEMORY_INTERNAL;
  return VLS_initialize_anno(*cell);
}

extern "C" void VLS_anno_free(VL_ANNO *anno)
{
  if (anno == nullptr)
    return;
  free_shape(&anno->placement);
  free_shape(&anno->leader_line);
  VLS_anno_alignment_free(&anno->alignment_info);
  std::memcpy(anno->tag, kFreedTag, sizeof kFreedTag);
  std::free(anno);
}

extern "C" VL_ERROR_CODE VLS_anno_info_ok(const VL_ANNO *anno)
{
  if (anno == nullptr || std::memcmp(anno->tag, kLiveTag, sizeof kLiveTag) != 0)
    return -71;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_anno_copy(const VL_ANNO *source, VL_ANNO *target)
{
  if (VLS_anno_info_ok(source) != 0 || VLS_anno_info_ok(target) != 0)
    return -71;
  target->level = source->level;
  target->symbol = source->symbol;
  target->justification = source->justification;
  target->height = source->height;
  target->gap_ratio = source->gap_ratio;
  target->x_offset = source->x_offset;
  target->y_offset = source->y_offset;
  std::memcpy(target->tag, kLiveTag, sizeof kLiveTag);
  std::memcpy(target->text, source->text, sizeof target->text);
  target->text[VL_ANNO_TEXT_SIZE - 1] = '\0';

  if (source->alignment_info != nullptr) {
    if (target->alignment_info == nullptr) {
      const VL_ERROR_CODE rc = VLS_anno_alignment_alloc(&target->alignment_info);
      if (rc != 0)
        return rc;
    }
    *target->alignment_info = *source->alignment_info;
  } else {
    VLS_anno_alignment_free(&target->alignment_info);
  }

  const VL_ERROR_CODE rc = copy_shape(source->leader_line, &target->leader_line);
  if (rc != 0)
    return rc;
  return copy_shape(source->placement, &target->placement);
}

extern "C" int32_t VLS_anno_size(const VL_ANNO *anno)
{
  if (VLS_anno_info_ok(anno) != 0)
    return 0;
  int32_t size = VLS_ANNO_RECORD_SIZE + shape_size(anno->leader_line) + shape_size(anno->placement);
  if (anno->alignment_info != nullptr)
    size += VLS_ANNO_ALIGNMENT_SIZE;
  return size;
}

extern "C" VL_ERROR_CODE VLS_anno_set_leader(VL_ANNO *anno, const GkShape *shape)
{
  return set_shape(anno, shape, anno != nullptr ? &anno->leader_line : nullptr,
                   anno != nullptr ? anno->placement : nullptr);
}

extern "C" VL_ERROR_CODE VLS_anno_set_placement(VL_ANNO *anno, const GkShape *shape)
{
  return set_shape(anno, shape, anno != nullptr ? &anno->placement : nullptr,
                   anno != nullptr ? anno->leader_line : nullptr);
}

extern "C" VL_ERROR_CODE VLS_anno_alignment_alloc(VL_ANNO_ALIGNMENT **cell)
{
  if (cell == nullptr)
    return -65;
  *cell = static_cast<VL_ANNO_ALIGNMENT *>(std::calloc(1, sizeof(VL_ANNO_ALIGNMENT)));
  return *cell == nullptr ? VLS_NO_MEMORY_INTERNAL : 0;
}

extern "C" void VLS_anno_alignment_free(VL_ANNO_ALIGNMENT **cell)
{
  if (cell == nullptr)
    return;
  std::free(*cell);
  *cell = nullptr;
}
