#include "vlm_compressed_feature_values.h"

#include "vlm_anno.h"
#include "vlm_compressed_feature.h"
#include "wire/native_values.h"
#include "wire/xdr_value_io.h"

#include <cstdlib>
#include <cstring>

namespace
{

bool size_ok(int32_t size)
{
  return size == 0 || (size >= VLS_COMP_HEADER_SIZE && size <= VLS_COMPRESSED_MAX_SIZE);
}

/* Room for `size` buffer bytes: the shape's own buffer, grown when short. */
int reserve(VL_SHAPE *shape, int32_t size)
{
  if (size <= shape->compressed_capacity && shape->compressed)
    return 0;
  auto *grown = static_cast<unsigned char *>(std::realloc(shape->compressed, size));
  if (!grown)
    return -999;
  shape->compressed = grown;
  shape->compressed_capacity = size;
  return 0;
}

/* The buffer's own flag decides whether a text follows, so both sides
 * agree whether or not the shape holds an annotation record. */
bool buffer_has_anno(const VL_SHAPE *shape)
{
  return shape->compressed && shape->compressed_capacity > 5 &&
         (shape->compressed[5] & VLS_COMP_ANNOTATION) != 0;
}

const char *sent_anno_text(const VL_SHAPE *shape)
{
  return shape->anno ? shape->anno->text : "";
}

/* The annotation text of a shape whose buffer has one goes to its
 * annotation record, or nowhere when it has none. */
char *anno_text(VL_SHAPE *shape, char *scratch)
{
  return shape->anno ? shape->anno->text : scratch;
}

void empty_anno(VL_SHAPE *shape)
{
  if (shape->anno)
    shape->anno->text[0] = '\0';
}

template <typename Io, int (*W)(Io *, const void *, int), int (*R)(Io *, void *, int)>
struct NativeFeature {
  using Native = vlm::native::Values<Io, W, R>;

  static int write(Io *io, const VL_SHAPE *shape)
  {
    if (!shape)
      return -1;
    int16_t kind_word[2] = {static_cast<int16_t>(shape->geometry.kind), 0};
    int32_t size = VLS_get_compressed_buffer_size(shape);
    if (size > shape->compressed_capacity)
      return -1;
    if (Native::put_value(io, shape->geometry.reserved[1]) != 0 ||
        Native::put_value(io, shape->geometry.numPoints) != 0 ||
        Native::put(io, kind_word, 4) != 0 || Native::put_value(io, size) != 0 ||
        Native::put(io, shape->compressed, size) != 0)
      return -1;
    if (size > 0 && buffer_has_anno(shape))
      return Native::put_string(io, sent_anno_text(shape));
    return 0;
  }

  static int read(Io *io, VL_SHAPE *shape)
  {
    if (!shape)
      return -1;
    int16_t kind_word[2];
    int32_t size = 0;
    if (Native::get_value(io, &shape->geometry.reserved[1]) != 0 ||
        Native::get_value(io, &shape->geometry.numPoints) != 0 ||
        Native::get(io, kind_word, 4) != 0 || Native::get_value(io, &size) != 0 || !size_ok(size))
      return -1;
    shape->geometry.kind = static_cast<GK_SHAPE_KIND>(kind_word[0]);
    if (size == 0) {
      empty_anno(shape);
      return 0;
    }
    int rc = reserve(shape, size);
    if (rc != 0)
      return rc;
    if (Native::get(io, shape->compressed, size) != 0)
      return -1;
    if (!buffer_has_anno(shape)) {
      empty_anno(shape);
      return 0;
    }
    char scratch[VL_ANNO_TEXT_SIZE];
    return Native::get_string(io, anno_text(shape, scratch), VL_ANNO_TEXT_SIZE);
  }
};

} // namespace

#define NATIVE_COMPRESSED_FEATURES(P, IO, WRITEN, READN)                                            \
  int P##write_compressed_feature(IO *io, const VL_SHAPE *shape)                                   \
  {                                                                                                \
    return NativeFeature<IO, WRITEN, READN>::write(io, shape);                                     \
  }                                                                                                \
  int P##read_compressed_feature(IO *io, VL_SHAPE *shape)                                          \
  {                                                                                                \
    return NativeFeature<IO, WRITEN, READN>::read(io, shape);                                      \
  }

extern "C" {

NATIVE_COMPRESSED_FEATURES(SO_, SO_IO, SO_writen, SO_readn)
NATIVE_COMPRESSED_FEATURES(CMEM_, CMEM_IO, CMEM_writen, CMEM_readn)
NATIVE_COMPRESSED_FEATURES(SHM_, SHM_IO, SHM_writen, SHM_readn)

int XDR_write_compressed_feature(XDR *xdrs, const VL_SHAPE *shape)
{
  if (!shape || !vlm::xdrio::start_write(xdrs))
    return -1;
  uint32_t fid = shape->geometry.reserved[1];
  int32_t points = shape->geometry.numPoints;
  int16_t kind = static_cast<int16_t>(shape->geometry.kind);
  int32_t size = VLS_get_compressed_buffer_size(shape);
  if (size > shape->compressed_capacity)
    return -1;
  if (!xdr_uint32_t(xdrs, &fid) || !xdr_int32_t(xdrs, &points) || !xdr_int16_t(xdrs, &kind) ||
      !xdr_int32_t(xdrs, &size))
    return -1;
  if (size > 0 &&
      !xdr_opaque(xdrs, reinterpret_cast<char *>(shape->compressed), static_cast<u_int>(size)))
    return -1;
  if (size > 0 && buffer_has_anno(shape)) {
    char *text = const_cast<char *>(sent_anno_text(shape)); // encoding never writes through it
    if (!xdr_string(xdrs, &text, static_cast<u_int>(strnlen(text, VL_ANNO_TEXT_SIZE - 1)) + 1))
      return -1;
  }
  return 0;
}

int XDR_read_compressed_feature(XDR *xdrs, VL_SHAPE *shape)
{
  if (!shape || !vlm::xdrio::start_read(xdrs))
    return -1;
  int32_t points = 0;
  int16_t kind = 0;
  int32_t size = 0;
  if (!xdr_uint32_t(xdrs, &shape->geometry.reserved[1]) || !xdr_int32_t(xdrs, &points) ||
      !xdr_int16_t(xdrs, &kind) || !xdr_int32_t(xdrs, &size) || !size_ok(size))
    return -1;
  shape->geometry.numPoints = points;
  shape->geometry.kind = static_cast<GK_SHAPE_KIND>(kind);
  if (size == 0) {
    empty_anno(shape);
    return vlm::xdrio::finish_read(xdrs, true);
  }
  int rc = reserve(shape, size);
  if (rc != 0)
    return rc;
  if (!xdr_opaque(xdrs, reinterpret_cast<char *>(shape->compressed), static_cast<u_int>(size)))
    return -1;
  if (!buffer_has_anno(shape)) {
    empty_anno(shape);
    return vlm::xdrio::finish_read(xdrs, true);
  }
  char scratch[VL_ANNO_TEXT_SIZE];
  char *text = anno_text(shape, scratch);
  return vlm::xdrio::finish_read(xdrs, xdr_string(xdrs, &text, VL_ANNO_TEXT_SIZE - 1));
}

} // extern "C"
