// Wire forms of the coordinate reference. The coordinate-system handle
// never travels; its text follows the image (native) or ends the record
// (XDR), and the receiver rebuilds the handle from it.
#include "vlm_wire.h"
#include "wire_fields.h"

#include "gk_coordref.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

using namespace wire;

namespace
{

#define CR(member) offsetof(VL_COORDREF, member)

// Native offsets; the XDR items of the 3.0 form are the thirteen doubles.
constexpr Field kCoordRefFields[] = {
    field(4, CR(falseX), Kind::F64, 1),           field(12, CR(falseY), Kind::F64, 2),
    field(20, CR(xyUnits), Kind::F64, 5),         field(28, CR(xyRound), Kind::F64, 8),
    field(36, CR(xyHalf), Kind::F64, 11),         field(44, CR(falseZ), Kind::F64, 3),
    field(52, CR(zUnits), Kind::F64, 6),          field(60, CR(zRound), Kind::F64, 9),
    field(68, CR(zHalf), Kind::F64, 12),          field(76, CR(falseM), Kind::F64, 4),
    field(84, CR(mUnits), Kind::F64, 7),          field(92, CR(mRound), Kind::F64, 10),
    field(100, CR(mHalf), Kind::F64, 13),         field(116, CR(srid), Kind::I32, 0),
    field(120, CR(precisionFlags), Kind::U32, 0), field(124, CR(rangeFlags), Kind::U32, 0),
};

#undef CR

constexpr char kCoordRefTag[4] = {'C', 'r', 'S', '\0'};

bool_t xdr_coordref_30(XDR *xdrs, VL_COORDREF *coordref)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  if (!xdr_fields(xdrs, kCoordRefFields, coordref, 13))
    return FALSE;
  int32_t length = 0;
  if (xdrs->x_op == XDR_ENCODE && coordref->text != nullptr)
    length = static_cast<int32_t>(std::strlen(coordref->text));
  if (!xdr_int32_t(xdrs, &length) || length < 0)
    return FALSE;
  if (length == 0)
    return TRUE;
  const auto width = static_cast<u_int>(length) + 1;
  if (xdrs->x_op == XDR_ENCODE)
    return VLS_xdr_text(xdrs, coordref->text, width, width);
  if (width > GK_DESCRIPTION_SIZE)
    return FALSE;
  auto *text = static_cast<char *>(std::malloc(width));
  if (text == nullptr || !VLS_xdr_text(xdrs, text, width, width)) {
    std::free(text);
    return FALSE;
  }
  std::free(coordref->text);
  coordref->text = text;
  return TRUE;
}

} // namespace

extern "C" int32_t VLS_coordref_image_size(int32_t form)
{
  switch (form) {
  case VLS_FORM_CURRENT:
    return VLS_COORDREF_IMAGE_SIZE;
  case VLS_FORM_83:
    return VLS_COORDREF_83_IMAGE_SIZE;
  case VLS_FORM_30:
    return VLS_COORDREF_30_IMAGE_SIZE;
  default:
    return 0;
  }
}

extern "C" void VLS_put_coordref_image(const VL_COORDREF *coordref, unsigned char *image)
{
  std::memset(image, 0, VLS_COORDREF_IMAGE_SIZE);
  std::memcpy(image, kCoordRefTag, sizeof kCoordRefTag);
  put_fields(kCoordRefFields, coordref, image);
}

extern "C" void VLS_get_coordref_image(const unsigned char *image, int32_t form,
                                       VL_COORDREF *coordref)
{
  const int32_t size = VLS_coordref_image_size(form);
  if (size == 0)
    return;
  if (form != VLS_FORM_CURRENT)
    coordref->precisionFlags = 0;
  if (form == VLS_FORM_30)
    coordref->srid = 0;
  get_fields(kCoordRefFields, image, static_cast<size_t>(size), coordref);
  coordref->rangeFlags = 0;
}

extern "C" bool_t xdr_COORDREF_30(XDR *xdrs, VL_COORDREF *coordref)
{
  return xdr_coordref_30(xdrs, coordref);
}

extern "C" bool_t xdr_COORDREF_83(XDR *xdrs, VL_COORDREF *coordref)
{
  return xdr_coordref_30(xdrs, coordref) &&
         (xdrs->x_op == XDR_FREE || xdr_int32_t(xdrs, &coordref->srid));
}

extern "C" bool_t xdr_COORDREF(XDR *xdrs, VL_COORDREF *coordref)
{
  return xdr_COORDREF_83(xdrs, coordref) &&
         (xdrs->x_op == XDR_FREE || xdr_u_int32_t(xdrs, &coordref->precisionFlags));
}
