// Wire forms of the spatial reference and of the filter record.
#include "vlm_wire.h"
#include "wire_fields.h"

#include <cstddef>
#include <cstring>

using namespace wire;

namespace
{

#define SR(member) offsetof(VL_SPATIALREF, member)

constexpr Field kSpatialRefFields[] = {
    field(4, SR(srid), Kind::I32, 1),
    text(8, SR(description), 64, 64, 2),
    text(72, SR(auth_name), 256, 256, 3),
    field(328, SR(auth_srid), Kind::I32, 4),
};

#undef SR

constexpr char kSpatialRefTag[4] = {'S', 'r', 'F', '\0'};

bool_t xdr_spatialref(XDR *xdrs, VL_SPATIALREF *spatialref,
                      bool_t (*coordref_filter)(XDR *, VL_COORDREF *))
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  return xdr_fields(xdrs, kSpatialRefFields, spatialref, 4) && spatialref->coordref != nullptr &&
         coordref_filter(xdrs, spatialref->coordref);
}

#define FI(member) offsetof(VL_FILTER, member)

constexpr Field kFilterFields[] = {
    text(0, FI(table), 226, 226, 0),           text(226, FI(column), 32, 32, 0),
    field(260, FI(filter_type), Kind::I32, 0), text(268, FI(id_table), 226, 226, 0),
    field(496, FI(method), Kind::I32, 0),      field(500, FI(truth), Kind::I32, 0),
};

#undef FI

constexpr size_t kFilterSlot = 264;

} // namespace

extern "C" void VLS_put_spatialref_image(const VL_SPATIALREF *spatialref, unsigned char *image)
{
  std::memset(image, 0, VLS_SPATIALREF_IMAGE_SIZE);
  std::memcpy(image, kSpatialRefTag, sizeof kSpatialRefTag);
  put_fields(kSpatialRefFields, spatialref, image);
}

extern "C" void VLS_get_spatialref_image(const unsigned char *image, VL_SPATIALREF *spatialref)
{
  get_fields(kSpatialRefFields, image, VLS_SPATIALREF_IMAGE_SIZE, spatialref);
}

extern "C" bool_t xdr_VL_SPATIALREF(XDR *xdrs, VL_SPATIALREF *spatialref)
{
  return xdr_spatialref(xdrs, spatialref, xdr_COORDREF);
}

extern "C" bool_t xdr_VL_SPATIALREF_83(XDR *xdrs, VL_SPATIALREF *spatialref)
{
  return xdr_spatialref(xdrs, spatialref, xdr_COORDREF_83);
}

extern "C" void VLS_put_filter_image(const VL_FILTER *filter, unsigned char *image)
{
  std::memset(image, 0, VLS_FILTER_IMAGE_SIZE);
  put_fields(kFilterFields, filter, image);
  if (filter->filter_type == VL_ID_FILTER)
    put_i32(image, kFilterSlot, filter->filter.id);
}

extern "C" void VLS_get_filter_image(const unsigned char *image, VL_FILTER *filter)
{
  get_fields(kFilterFields, image, VLS_FILTER_IMAGE_SIZE, filter);
  filter->filter.shape = nullptr;
  if (filter->filter_type == VL_ID_FILTER)
    filter->filter.id = get_i32(image, kFilterSlot);
  filter->relation = nullptr;
  filter->cbm_object = nullptr;
}
