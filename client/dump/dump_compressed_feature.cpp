// Dump of a shape in its compressed form.
#include "dump/dump_lines.h"
#include "vlm_compressed_feature.h"
#include "vlm_shape.h"

extern "C" void VL_list_compressed_feature(FILE *stream, const VL_SHAPE *shape, const char *prefix)
{
  if (shape == nullptr)
    return;
  const vlm::dump::Lines out(stream, prefix, 16);
  const GkShape &geometry = shape->geometry;
  // The record's second header word is the feature id.
  out.number("Feature ID:", static_cast<int32_t>(geometry.reserved[1]));
  out.number("NumOfPts:", geometry.numPoints);
  out.text("Entity:", VLS_decode_entity(geometry.kind));
  fprintf(stream, "%sBuffer:\n", out.prefix());
  char indent[VLS_INDENT_SIZE];
  VLS_make_blank_indent(prefix, indent, 2);
  VL_list_hex_buffer(stream, shape->compressed, VLS_get_compressed_buffer_size(shape), 25, indent);
  if (VLS_comp_feature_has_anno(shape))
    out.quoted("Anno Text:", shape->anno->text);
}
