// Native images and XDR forms of raster column, band, attribute, raster and
// XML tag records.
#include "vlm_raster_records.h"
#include "wire_fields.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace wire;

namespace
{

constexpr size_t kTagWidth = 4;
constexpr size_t kCoordrefWord = 380;
constexpr size_t kBandUpdateMask = 176;

#define RC(member) offsetof(VL_RASCOLINFO, member)
// The database name between the two parts has its own coding.
constexpr Field kRasterColumnHead[] = {
    field(4, RC(rastercolumn_id), Kind::I32, 1),
    text(8, RC(description), 64, 64, 2),
};
constexpr size_t kDatabaseOffset = 72;
constexpr Field kRasterColumnTail[] = {
    text(104, RC(owner), 32, 32, 1),
    text(136, RC(table_name), 160, 160, 2),
    text(296, RC(raster_column), 32, 32, 3),
    field(328, RC(cdate), Kind::I32, 4),
    field(332, RC(privileges), Kind::I32, 5),
    text(336, RC(config_keyword), 32, 32, 6),
    field(368, RC(minimum_id), Kind::U32, 7),
    field(372, RC(base_rastercolumn_id), Kind::I32, 8),
    field(376, RC(rastercolumn_mask), Kind::U32, 9),
};
#undef RC

#define RB(member) offsetof(VL_RASBANDINFO, member)
constexpr Field kBandFields[] = {
    field(4, RB(band_id), Kind::I32, 1),          field(8, RB(sequence_nbr), Kind::I32, 2),
    field(12, RB(cdate), Kind::I32, 3),           field(16, RB(mdate), Kind::I32, 4),
    field(20, RB(band_flags), Kind::I32, 5),      field(24, RB(band_types), Kind::I32, 6),
    field(28, RB(band_width), Kind::I32, 7),      field(32, RB(band_height), Kind::I32, 8),
    field(36, RB(tile_width), Kind::I32, 9),      field(40, RB(tile_height), Kind::I32, 10),
    field(44, RB(block_origin_x), Kind::F64, 11), field(52, RB(block_origin_y), Kind::F64, 12),
    field(60, RB(raster_id), Kind::I32, 13),      field(64, RB(rastercolumn_id), Kind::I32, 14),
    field(68, RB(extent.minx), Kind::F64, 15),    field(76, RB(extent.miny), Kind::F64, 16),
    field(84, RB(extent.maxx), Kind::F64, 17),    field(92, RB(extent.maxy), Kind::F64, 18),
    text(100, RB(band_name), 64, 64, 19),
};
#undef RB

#define RA(member) offsetof(VL_RASTERATTR, member)
constexpr Field kAttrFields[] = {
    field(4, RA(input_mode), Kind::I32, 1),
    field(8, RA(mosaic_mode), Kind::I32, 2),
    field(12, RA(raster_id), Kind::I32, 3),
    field(16, RA(rascol_id), Kind::I32, 0),
    field(28, RA(mask_mode), Kind::I32, 0),
    field(32, RA(import_mode), Kind::I32, 21),
    field(36, RA(tile_width), Kind::I32, 4),
    field(40, RA(tile_height), Kind::I32, 5),
    field(44, RA(band_width), Kind::I32, 6),
    field(48, RA(band_height), Kind::I32, 7),
    field(52, RA(num_bands), Kind::I32, 8),
    field(56, RA(pixel_type), Kind::I32, 9),
    field(60, RA(compression), Kind::U32, 10),
    field(64, RA(max_level), Kind::I32, 11),
    field(68, RA(flags), Kind::U32, 17),
    field(72, RA(set_null_data), Kind::I32, 19),
    field(76, RA(is_max_level_set), Kind::I32, 18),
    field(80, RA(colormap_length), Kind::I32, 12),
    field(88, RA(interpolation), Kind::I32, 20),
    field(96, RA(refreshed), Kind::I32, 0),
    field(108, RA(extent.minx), Kind::F64, 13),
    field(116, RA(extent.miny), Kind::F64, 14),
    field(124, RA(extent.maxx), Kind::F64, 15),
    field(132, RA(extent.maxy), Kind::F64, 16),
    field(140, RA(tile_origin_x), Kind::F64, 0),
    field(148, RA(tile_origin_y), Kind::F64, 0),
    field(156, RA(block_origin_x), Kind::F64, 22),
    field(164, RA(block_origin_y), Kind::F64, 23),
};
constexpr int kAttrItems = 23;
constexpr int kAttr82Items = 20;
#undef RA

#define RI(member) offsetof(VL_RASTERINFO, member)
constexpr Field kRasterFields[] = {
    field(4, RI(raster_id), Kind::I32, 1),
    field(8, RI(rastercolumn_id), Kind::I32, 2),
    text(12, RI(description), 64, 64, 3),
};
#undef RI

#define XT(member) offsetof(VL_XMLTAGINFO, member)
constexpr Field kXmlTagFields[] = {
    text(4, XT(tag_name), 512, 256, 1),         field(516, XT(data_type), Kind::I32, 2),
    field(520, XT(alias), Kind::I32, 3),        text(524, XT(description), 64, 64, 4),
    field(588, XT(is_excluded), Kind::Bool, 5),
};
#undef XT

// Sent as the whole field; read back as a string of at most the field's
// width, so bytes after the NUL survive the trip.
bool_t xdr_whole_field(XDR *xdrs, char *field, u_int width)
{
  u_int length = width;
  if (!xdr_u_int(xdrs, &length) || length > width)
    return FALSE;
  if (!xdr_opaque(xdrs, field, length))
    return FALSE;
  if (xdrs->x_op == XDR_DECODE && length < width)
    field[length] = '\0';
  return TRUE;
}

} // namespace

extern "C" void VLS_put_rascolinfo_image(const VL_RASCOLINFO *column, unsigned char *image)
{
  std::memset(image, 0, VLS_RASCOLINFO_IMAGE_SIZE);
  std::memcpy(image, column->tag, kTagWidth);
  put_fields(kRasterColumnHead, column, image);
  put_fields(kRasterColumnTail, column, image);
  std::memcpy(image + kDatabaseOffset, column->database_name, sizeof column->database_name);
  put_i32(image, kCoordrefWord, column->coordref != nullptr ? 1 : 0);
}

extern "C" int32_t VLS_get_rascolinfo_image(const unsigned char *image, VL_RASCOLINFO *column)
{
  get_fields(kRasterColumnHead, image, VLS_RASCOLINFO_IMAGE_SIZE, column);
  get_fields(kRasterColumnTail, image, VLS_RASCOLINFO_IMAGE_SIZE, column);
  std::memcpy(column->database_name, image + kDatabaseOffset, sizeof column->database_name);
  return get_i32(image, kCoordrefWord) != 0 ? 1 : 0;
}

extern "C" void VLS_put_rasbandinfo_image(const VL_RASBANDINFO *band, unsigned char *image)
{
  std::memset(image, 0, VLS_RASBANDINFO_IMAGE_SIZE);
  std::memcpy(image, band->tag, kTagWidth);
  put_fields(kBandFields, band, image);
  put_i32(image, kBandUpdateMask, static_cast<int32_t>(band->update_mask));
}

extern "C" void VLS_get_rasbandinfo_image(const unsigned char *image, VL_RASBANDINFO *band)
{
  get_fields(kBandFields, image, VLS_RASBANDINFO_IMAGE_SIZE, band);
}

extern "C" void VLS_put_rasterattr_image(const VL_RASTERATTR *attr, unsigned char *image)
{
  std::memset(image, 0, VLS_RASTERATTR_IMAGE_SIZE);
  std::memcpy(image, attr->tag, kTagWidth);
  put_fields(kAttrFields, attr, image);
}

extern "C" void VLS_get_rasterattr_image(const unsigned char *image, int32_t size,
                                         VL_RASTERATTR *attr)
{
  get_fields(kAttrFields, image, static_cast<size_t>(size), attr);
}

extern "C" void VLS_put_rasterinfo_image(const VL_RASTERINFO *raster, unsigned char *image)
{
  std::memset(image, 0, VLS_RASTERINFO_IMAGE_SIZE);
  std::memcpy(image, raster->tag, kTagWidth);
  put_fields(kRasterFields, raster, image);
}

extern "C" void VLS_get_rasterinfo_image(const unsigned char *image, VL_RASTERINFO *raster)
{
  get_fields(kRasterFields, image, VLS_RASTERINFO_IMAGE_SIZE, raster);
}

extern "C" void VLS_put_xmltaginfo_image(const VL_XMLTAGINFO *tag, unsigned char *image)
{
  std::memset(image, 0, VLS_XMLTAGINFO_IMAGE_SIZE);
  std::memcpy(image, tag->tag, kTagWidth);
  put_fields(kXmlTagFields, tag, image);
}

extern "C" void VLS_get_xmltaginfo_image(const unsigned char *image, VL_XMLTAGINFO *tag)
{
  get_fields(kXmlTagFields, image, VLS_XMLTAGINFO_IMAGE_SIZE, tag);
}

extern "C" bool_t xdr_RASTERCOLUMN(XDR *xdrs, VL_RASCOLINFO *column)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  return xdr_fields(xdrs, kRasterColumnHead, column, 2) &&
         xdr_whole_field(xdrs, column->database_name, sizeof column->database_name) &&
         xdr_fields(xdrs, kRasterColumnTail, column, 9);
}

extern "C" bool_t xdr_RASTERBAND(XDR *xdrs, VL_RASBANDINFO *band)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  if (!xdr_fields(xdrs, kBandFields, band, 19))
    return FALSE;
  if (xdrs->x_op == XDR_DECODE) {
    band->statistics = nullptr;
    band->colormap = nullptr;
    band->update_mask = 0;
    band->transforms = nullptr;
    band->metadata = nullptr;
  }
  return TRUE;
}

extern "C" bool_t xdr_RASTERATTR(XDR *xdrs, VL_RASTERATTR *attr)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  return xdr_fields(xdrs, kAttrFields, attr, kAttrItems);
}

extern "C" bool_t xdr_RASTERATTR_82(XDR *xdrs, VL_RASTERATTR *attr)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  return xdr_fields(xdrs, kAttrFields, attr, kAttr82Items);
}

namespace
{

// Reads the band numbers one by one, so a forged count cannot make a large
// allocation before the data is there.
bool_t xdr_read_bands(XDR *xdrs, VL_RASCONSTRAINT *constraint)
{
  if (constraint->num_bands < 0)
    return FALSE;
  std::vector<int32_t> bands;
  for (int32_t i = 0; i < constraint->num_bands; ++i) {
    int32_t band = 0;
    if (!xdr_int32_t(xdrs, &band))
      return FALSE;
    bands.push_back(band);
  }
  constraint->band_list = nullptr;
  if (bands.empty())
    return TRUE;
  constraint->band_list = static_cast<int32_t *>(std::malloc(bands.size() * sizeof(int32_t)));
  if (constraint->band_list == nullptr)
    return FALSE;
  std::memcpy(constraint->band_list, bands.data(), bands.size() * sizeof(int32_t));
  return TRUE;
}

} // namespace

extern "C" bool_t xdr_RASCONSTRAINT(XDR *xdrs, VL_RASCONSTRAINT *constraint)
{
  if (xdrs->x_op == XDR_FREE) {
    std::free(constraint->band_list);
    constraint->band_list = nullptr;
    return TRUE;
  }
  if (!xdr_int32_t(xdrs, &constraint->level) || !xdr_int32_t(xdrs, &constraint->num_bands))
    return FALSE;
  if (xdrs->x_op == XDR_DECODE) {
    if (!xdr_read_bands(xdrs, constraint))
      return FALSE;
  } else {
    for (int32_t i = 0; i < constraint->num_bands; ++i)
      if (!xdr_int32_t(xdrs, &constraint->band_list[i]))
        return FALSE;
  }
  if (!xdr_int(xdrs, &constraint->has_envelope))
    return FALSE;
  if (constraint->has_envelope != 0) {
    if (!xdr_int32_t(xdrs, &constraint->min_column) || !xdr_int32_t(xdrs, &constraint->min_row) ||
        !xdr_int32_t(xdrs, &constraint->max_column) || !xdr_int32_t(xdrs, &constraint->max_row))
      return FALSE;
  } else if (xdrs->x_op == XDR_DECODE) {
    constraint->min_column = constraint->min_row = 0;
    constraint->max_column = constraint->max_row = 0;
  }
  return xdr_int32_t(xdrs, &constraint->interleave);
}

extern "C" bool_t xdr_RASTER(XDR *xdrs, VL_RASTERINFO *raster)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  return xdr_fields(xdrs, kRasterFields, raster, 3);
}

extern "C" bool_t xdr_VL_XMLTAGINFO_RECORD(XDR *xdrs, VL_XMLTAGINFO *tag)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  return xdr_fields(xdrs, kXmlTagFields, tag, 5);
}
