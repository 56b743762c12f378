// The coordinate reference that may precede a row: a prefix word and,
// when it says so, the reference record and its counted text. Natively the
// record is its fixed image; in XDR it goes through its filter on a memory
// stream over the block at the cursor.
#include "gk_coordref.h"
#include "rows/forms/native.h"
#include "rows/forms/xdr.h"
#include "rows/row_buffer_state.h"
#include "vlm_wire.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr int32_t kOldCoordrefRelease = 89000; // this release and older send the 8.3 image

int32_t text_length(const char *text)
{
  return text ? static_cast<int32_t>(strnlen(text, GK_DESCRIPTION_SIZE)) : 0;
}

// An XDR memory stream over the block from `from` to `end`.
struct BlockStream {
  XDR xdr;
  BlockStream(SB_Buffer *buffer, int32_t from, int32_t end, xdr_op op)
  {
    xdrmem_create(&xdr, reinterpret_cast<char *>(buffer->data + from),
                  static_cast<u_int>(std::max(end - from, 0)), op);
  }
  ~BlockStream()
  {
    xdr_destroy(&xdr);
  }
  BlockStream(const BlockStream &) = delete;
  BlockStream &operator=(const BlockStream &) = delete;
  int32_t used()
  {
    return static_cast<int32_t>(xdr_getpos(&xdr));
  }
};

// The image bytes of the reference: prefix, record, counted text.
int64_t image_size(const VL_COORDREF *coordref, int32_t prefix, bool xdr)
{
  if ((prefix & SB_COORDREF_FOLLOWS) == 0)
    return 4;
  const int32_t length = text_length(coordref->text);
  if (xdr)
    return 4 +
           static_cast<int64_t>(xdr_sizeof(reinterpret_cast<xdrproc_t>(xdr_COORDREF),
                                           const_cast<VL_COORDREF *>(coordref))) +
           rowforms::Xdr::text_size(length);
  return 4 + VLS_COORDREF_IMAGE_SIZE + 4 + (length > 0 ? length + 1 : 0);
}

// Writes at the end of the used bytes, which have room for the image.
bool put_native(SB_Buffer *buffer, int32_t prefix, const VL_COORDREF *coordref)
{
  rowforms::Native::Writer w{buffer->data + buffer->bytes_used};
  w.i32(prefix);
  if ((prefix & SB_COORDREF_FOLLOWS) != 0) {
    unsigned char image[VLS_COORDREF_IMAGE_SIZE];
    VLS_put_coordref_image(coordref, image);
    w.bytes(image, sizeof image);
    const int32_t length = text_length(coordref->text);
    if (length == 0)
      w.i32(0);
    else
      w.text(coordref->text, length);
  }
  buffer->position = static_cast<int32_t>(w.p - buffer->data);
  return true;
}

bool put_xdr(SB_Buffer *buffer, int32_t prefix, const VL_COORDREF *coordref)
{
  BlockStream stream(buffer, buffer->bytes_used, buffer->capacity, XDR_ENCODE);
  bool ok = xdr_int32_t(&stream.xdr, &prefix);
  if (ok && (prefix & SB_COORDREF_FOLLOWS) != 0) {
    const int32_t length = text_length(coordref->text);
    int32_t count = length + 1;
    char *cursor = const_cast<char *>(coordref->text ? coordref->text : "");
    ok = xdr_COORDREF(&stream.xdr, const_cast<VL_COORDREF *>(coordref)) &&
         xdr_int32_t(&stream.xdr, &count) &&
         xdr_string(&stream.xdr, &cursor, static_cast<u_int>(length));
  }
  buffer->position = buffer->bytes_used + (ok ? stream.used() : 0);
  return ok;
}

// The counted text into a fresh zeroed description buffer of the
// record's own: 0, -10 or -13.
VL_ERROR_CODE take_text(VL_COORDREF *coordref, char *text, bool ok)
{
  if (!text)
    return -13;
  if (!ok) {
    std::free(text);
    return -10;
  }
  std::free(coordref->text);
  coordref->text = text;
  return 0;
}

VL_ERROR_CODE get_native(SB_Buffer *buffer, int32_t *prefix, VL_COORDREF *coordref, bool old)
{
  const unsigned char *p = buffer->data + buffer->position;
  const unsigned char *end = buffer->data + buffer->bytes_used;
  if (end - p < 4)
    return -10;
  rowforms::Native::Reader r{p};
  *prefix = r.i32();
  if ((*prefix & SB_COORDREF_FOLLOWS) != 0) {
    const int32_t form = old ? VLS_FORM_83 : VLS_FORM_CURRENT;
    const int32_t size = VLS_coordref_image_size(form);
    if (end - r.p < size + 4)
      return -10;
    VLS_get_coordref_image(r.p, form, coordref);
    r.p += size;
    const int32_t count = r.i32();
    if (count < 0 || count > GK_DESCRIPTION_SIZE || count > end - r.p)
      return -10;
    auto *text = static_cast<char *>(std::calloc(1, GK_DESCRIPTION_SIZE));
    if (text)
      r.bytes(text, count);
    const VL_ERROR_CODE rc =
        take_text(coordref, text, count == 0 || (text && text[count - 1] == '\0'));
    if (rc != 0)
      return rc;
  }
  buffer->position = static_cast<int32_t>(r.p - buffer->data);
  return 0;
}

VL_ERROR_CODE get_xdr(SB_Buffer *buffer, int32_t *prefix, VL_COORDREF *coordref, bool old)
{
  BlockStream stream(buffer, buffer->position, buffer->bytes_used, XDR_DECODE);
  if (!xdr_int32_t(&stream.xdr, prefix))
    return -10;
  if ((*prefix & SB_COORDREF_FOLLOWS) != 0) {
    const bool ok =
        old ? xdr_COORDREF_83(&stream.xdr, coordref) : xdr_COORDREF(&stream.xdr, coordref);
    int32_t count = 0;
    if (!ok || !xdr_int32_t(&stream.xdr, &count) || count < 0 || count > GK_DESCRIPTION_SIZE ||
        count > buffer->bytes_used - buffer->position - stream.used())
      return -10;
    auto *text = static_cast<char *>(std::calloc(1, GK_DESCRIPTION_SIZE));
    char *cursor = text;
    const VL_ERROR_CODE rc = take_text(
        coordref, text,
        text && xdr_string(&stream.xdr, &cursor, static_cast<u_int>(std::max(count - 1, 0))));
    if (rc != 0)
      return rc;
  }
  buffer->position += stream.used();
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE SB_put_coordref(const Row_Pointers *row, int32_t prefix,
                                         const VL_COORDREF *coordref, int32_t check,
                                         SB_Buffer *buffer)
{
  if (!row || !coordref || !buffer)
    return -66;
  VL_ERROR_CODE rc = rowbuffer::start_row(buffer);
  if (rc != 0)
    return rc;
  const bool xdr = buffer->encoding == SB_XDR;
  const int64_t needed = image_size(coordref, prefix, xdr);
  const int64_t row_size = rowbuffer::row_image_size(buffer, row);
  if (row_size < 0)
    return static_cast<VL_ERROR_CODE>(row_size);
  if ((rc = rowbuffer::check_room(buffer, row_size + needed, check)) != 0)
    return rc;
  const bool ok = xdr ? put_xdr(buffer, prefix, coordref) : put_native(buffer, prefix, coordref);
  if (!ok)
    buffer->position = buffer->bytes_used;
  return ok ? 0 : -10;
}

extern "C" VL_ERROR_CODE SB_get_coordref(int32_t *prefix, VL_COORDREF *coordref, SB_Buffer *buffer)
{
  if (!prefix || !coordref || !buffer)
    return -66;
  const VL_ERROR_CODE rc = rowbuffer::check_readable(buffer);
  if (rc != 0)
    return rc;
  const bool old = buffer->release <= kOldCoordrefRelease;
  return buffer->encoding == SB_XDR ? get_xdr(buffer, prefix, coordref, old)
                                    : get_native(buffer, prefix, coordref, old);
}
