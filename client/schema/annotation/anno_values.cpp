// Annotation records for client programs: creation, copies and release,
// and the values of the label with the rule each setter checks.
#include "schema/shapes/shape_frame.h"
#include "vlm_anno_api.h"
#include "vlm_connection.h"

#include <cstring>

namespace
{

using vls::shapes::invalid_pointer;
using vls::shapes::invalid_value;
using vls::shapes::public_status;

// The checks every annotation operation starts with: a connection, then a
// live record.
VL_ERROR_CODE usable(const VL_ANNO *anno)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return VLS_anno_info_ok(anno);
}

// A getter of one value: the checks, then the value stored.
template <typename T>
VL_ERROR_CODE get_value(const VL_ANNO *anno, T *out, T (*value_of)(const VL_ANNO &))
{
  if (const VL_ERROR_CODE status = usable(anno); status != 0)
    return status;
  if (out == nullptr)
    return invalid_pointer;
  *out = value_of(*anno);
  return 0;
}

// A getter of two values: neither is stored unless both cells are given.
VL_ERROR_CODE get_pair(LFLOAT *first, LFLOAT *second, LFLOAT first_value, LFLOAT second_value)
{
  if (first == nullptr || second == nullptr)
    return invalid_pointer;
  *first = first_value;
  *second = second_value;
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_anno_create_API(VL_ANNO **anno)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return public_status(VLS_anno_create(anno));
}

void VL_anno_free_API(VL_ANNO *anno)
{
  // Only a live record: anything else is not ours to release.
  if (VLS_anno_info_ok(anno) == 0)
    VLS_anno_free(anno);
}

VL_ERROR_CODE VL_anno_duplicate_API(const VL_ANNO *src_anno, VL_ANNO *tgt_anno)
{
  if (const VL_ERROR_CODE status = usable(src_anno); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_anno_info_ok(tgt_anno); status != 0)
    return status;
  if (src_anno == tgt_anno)
    return 0;
  return public_status(VLS_anno_copy(src_anno, tgt_anno));
}

VL_ERROR_CODE VL_anno_get_text_size_API(const VL_ANNO *anno, LFLOAT *height, LFLOAT *gap_ratio)
{
  if (const VL_ERROR_CODE status = usable(anno); status != 0)
    return status;
  return get_pair(height, gap_ratio, anno->height, anno->gap_ratio);
}

VL_ERROR_CODE VL_anno_set_text_size_API(VL_ANNO *anno, LFLOAT height, LFLOAT gap_ratio)
{
  if (const VL_ERROR_CODE status = usable(anno); status != 0)
    return status;
  if (!(height >= 0) || !(gap_ratio >= 0))
    return invalid_value;
  anno->height = height;
  anno->gap_ratio = gap_ratio;
  return 0;
}

VL_ERROR_CODE VL_anno_get_justification_API(const VL_ANNO *anno, int32_t *justification)
{
  return get_value<int32_t>(anno, justification, [](const VL_ANNO &a) { return a.justification; });
}

VL_ERROR_CODE VL_anno_set_justification_API(VL_ANNO *anno, int32_t justification)
{
  if (const VL_ERROR_CODE status = usable(anno); status != 0)
    return status;
  if (justification < VL_ANNO_UPPER_LEFT || justification > VL_ANNO_LOWER_RIGHT)
    return invalid_value;
  anno->justification = justification;
  return 0;
}

VL_ERROR_CODE VL_anno_get_level_API(const VL_ANNO *anno, int32_t *level)
{
  return get_value<int32_t>(anno, level, [](const VL_ANNO &a) { return a.level; });
}

VL_ERROR_CODE VL_anno_set_level_API(VL_ANNO *anno, int32_t level)
{
  if (const VL_ERROR_CODE status = usable(anno); status != 0)
    return status;
  if (level < 0)
    return invalid_value;
  anno->level = level;
  return 0;
}

VL_ERROR_CODE VL_anno_get_offset_API(const VL_ANNO *anno, LFLOAT *x_offset, LFLOAT *y_offset)
{
  if (const VL_ERROR_CODE status = usable(anno); status != 0)
    return status;
  return get_pair(x_offset, y_offset, anno->x_offset, anno->y_offset);
}

VL_ERROR_CODE VL_anno_set_offset_API(VL_ANNO *anno, LFLOAT x_offset, LFLOAT y_offset)
{
  if (const VL_ERROR_CODE status = usable(anno); status != 0)
    return status;
  anno->x_offset = x_offset;
  anno->y_offset = y_offset;
  return 0;
}

VL_ERROR_CODE VL_anno_get_symbol_API(const VL_ANNO *anno, int32_t *symbol)
{
  return get_value<int32_t>(anno, symbol, [](const VL_ANNO &a) { return a.symbol; });
}

VL_ERROR_CODE VL_anno_set_symbol_API(VL_ANNO *anno, int32_t symbol)
{
  if (const VL_ERROR_CODE status = usable(anno); status != 0)
    return status;
  anno->symbol = symbol;
  return 0;
}

VL_ERROR_CODE VL_anno_get_text_API(const VL_ANNO *anno, char *text)
{
  if (const VL_ERROR_CODE status = usable(anno); status != 0)
    return status;
  if (text == nullptr)
    return invalid_pointer;
  const size_t length = strnlen(anno->text, VL_ANNO_MAX_TEXT_LENGTH);
  std::memcpy(text, anno->text, length);
  text[length] = '\0';
  return 0;
}

VL_ERROR_CODE VL_anno_set_text_API(VL_ANNO *anno, const char *text)
{
  if (const VL_ERROR_CODE status = usable(anno); status != 0)
    return status;
  if (text == nullptr)
    return invalid_pointer;
  const size_t length = strnlen(text, VL_ANNO_MAX_TEXT_LENGTH + 1);
  if (length > VL_ANNO_MAX_TEXT_LENGTH)
    return invalid_value;
  std::memcpy(anno->text, text, length);
  std::memset(anno->text + length, 0, sizeof anno->text - length);
  return 0;
}

VL_ERROR_CODE VL_anno_set_alignment_API(VL_ANNO *annotation, int32_t alignment)
{
  if (const VL_ERROR_CODE status = VLS_anno_info_ok(annotation); status != 0)
    return status;
  // The block comes first: a refused code leaves it attached with 0.
  if (annotation->alignment_info == nullptr)
    if (const VL_ERROR_CODE status = VLS_anno_alignment_alloc(&annotation->alignment_info);
        status != 0)
      return public_status(status);
  if (alignment < 0 || alignment > 4)
    return invalid_value;
  annotation->alignment_info->alignment = alignment;
  return 0;
}

VL_ERROR_CODE VL_anno_get_alignment_API(const VL_ANNO *annotation, int32_t *alignment)
{
  if (const VL_ERROR_CODE status = VLS_anno_info_ok(annotation); status != 0)
    return status;
  if (alignment == nullptr)
    return invalid_value;
  *alignment = annotation->alignment_info != nullptr ? annotation->alignment_info->alignment : 0;
  return 0;
}

} // extern "C"
