// The shape of a record: feature id, point count, kind, the compressed
// feature, then its annotation text (after a word that says so in 3.0
// files, by the compressed feature's own flag from 8.1).
#include "export/records/vlmx_records.h"
#include "export/volumes/vlx_volume.h"

#include "vlm_anno.h"
#include "vlm_client_routines.h"
#include "vlm_compressed_feature.h"
#include "vlm_compressed_feature_values.h"
#include "vlm_write_ops.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr VL_ERROR_CODE kFailed = -1;
constexpr VL_ERROR_CODE kBadLength = -156;
constexpr uint32_t kAnnoTextMax = VL_ANNO_TEXT_SIZE - 1;

XDRBUF *stream_of(VL_VLMXINFO *handle)
{
  XDRBUF *stream = nullptr;
  return VLXVOLINFO_get_xdrbufinfo(handle->volinfo, &stream) == 0 ? stream : nullptr;
}

bool buffer_has_anno(const VL_SHAPE &shape, int32_t size)
{
  return size > 5 && (shape.compressed[5] & VLS_COMP_ANNOTATION) != 0;
}

// 3.0 files put a word before the text; 3.0.0 files only while the handle
// still expects it.
bool anno_word_travels(const VL_VLMXINFO &handle)
{
  return handle.image.version != 300 || handle.anno_text_word != 0;
}

VL_ERROR_CODE code_anno_text(XDRBUF *stream, VL_SHAPE *shape)
{
  char scratch[VL_ANNO_TEXT_SIZE] = "";
  char *text = shape->anno != nullptr ? shape->anno->text : scratch;
  return XDRBUF_string(stream, &text, kAnnoTextMax) ? 0 : kFailed;
}

VL_ERROR_CODE reserve(VL_SHAPE *shape, int32_t size)
{
  if (shape->compressed != nullptr && size <= shape->compressed_capacity)
    return 0;
  auto *grown = static_cast<unsigned char *>(std::realloc(shape->compressed, size));
  if (grown == nullptr)
    return -13;
  shape->compressed = grown;
  shape->compressed_capacity = size;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_vlmxfile_compress_shape(VL_VLMXINFO *handle, VL_SHAPE *shape)
{
  const int32_t eflags = handle->layer.eflags;
  VL_ERROR_CODE rc = VLS_verify_allowable_features(nullptr, shape, eflags);
  if (rc != 0)
    return rc;
  rc = VLS_feature_compress(shape, VLS_shape_compression_flags(shape) & eflags);
  return rc == VLS_NO_MEMORY_INTERNAL ? -13 : rc;
}

extern "C" VL_ERROR_CODE VLXVOL_xdr_write_FEATURE(VL_VLMXINFO *handle, VL_SHAPE *shape)
{
  XDRBUF *stream = stream_of(handle);
  if (stream == nullptr || shape == nullptr)
    return kFailed;
  uint32_t fid = shape->geometry.reserved[1];
  int32_t points = shape->geometry.numPoints;
  int16_t kind = static_cast<int16_t>(shape->geometry.kind);
  int32_t size = VLS_get_compressed_buffer_size(shape);
  if (size < 0 || size > shape->compressed_capacity)
    return kFailed;
  if (!XDRBUF_u_long(stream, &fid) || !XDRBUF_long(stream, &points) ||
      !XDRBUF_short(stream, &kind) || !XDRBUF_long(stream, &size) ||
      (size > 0 && !XDRBUF_opaque(stream, reinterpret_cast<char *>(shape->compressed),
                                  static_cast<uint32_t>(size))))
    return kFailed;
  if (handle->image.version < 810) {
    int32_t follows = shape->anno != nullptr ? 1 : 0;
    if (anno_word_travels(*handle) && !XDRBUF_long(stream, &follows))
      return kFailed;
    return follows == 1 ? code_anno_text(stream, shape) : 0;
  }
  // The text goes with every buffer that says it has one, so a reader
  // stays in step whether or not its shape holds an annotation record.
  return buffer_has_anno(*shape, size) ? code_anno_text(stream, shape) : 0;
}

extern "C" VL_ERROR_CODE VLXVOL_xdr_read_FEATURE(VL_VLMXINFO *handle, VL_SHAPE *shape,
                                                 int32_t *compressed_size)
{
  XDRBUF *stream = stream_of(handle);
  *compressed_size = 0;
  if (stream == nullptr || shape == nullptr)
    return kFailed;
  if (handle->image.version < 810 && handle->image.version_minor != 0)
    return kFailed;
  int32_t points = 0, size = 0;
  int16_t kind = 0;
  if (!XDRBUF_u_long(stream, &shape->geometry.reserved[1]) || !XDRBUF_long(stream, &points) ||
      !XDRBUF_short(stream, &kind) || !XDRBUF_long(stream, &size))
    return kFailed;
  if (points < 0 || size < 0 || (size > 0 && size < VLS_COMP_HEADER_SIZE) ||
      size > VLS_COMPRESSED_MAX_SIZE)
    return kBadLength;
  shape->geometry.numPoints = points;
  shape->geometry.kind = static_cast<GK_SHAPE_KIND>(kind);
  if (shape->cad != nullptr)
    shape->cad->cad_length = 0;
  if (size > 0) {
    VL_ERROR_CODE rc = reserve(shape, size);
    if (rc != 0)
      return rc;
    if (!XDRBUF_opaque(stream, reinterpret_cast<char *>(shape->compressed),
                       static_cast<uint32_t>(size)))
      return kFailed;
  }
  *compressed_size = size;
  if (shape->anno != nullptr)
    shape->anno->text[0] = '\0';
  if (handle->image.version < 810) {
    int32_t follows = 0;
    if (anno_word_travels(*handle) && !XDRBUF_long(stream, &follows))
      return kFailed;
    return follows == 1 ? code_anno_text(stream, shape) : 0;
  }
  return buffer_has_anno(*shape, size) ? code_anno_text(stream, shape) : 0;
}
