// Dumps of raster columns, bands, rasters, raster attributes and raster
// constraints.
#include "dump/dump_lines.h"
#include "vlm_raster_records.h"

#include <string>

namespace
{

using vlm::dump::field_text;
using vlm::dump::Lines;
using vlm::dump::list_separated;
using vlm::dump::nested_indent;

constexpr int value_column = 18;

std::string origin(double value)
{
  char text[64];
  snprintf(text, sizeof text, "%9.3f", value);
  return text;
}

const char *mosaic_mode_name(int32_t mode)
{
  switch (mode) {
  case 1:
    return "merge";
  case 2:
    return "delete";
  default:
    return "?";
  }
}

void list_column(const Lines &out, const VL_RASCOLINFO &column)
{
  FILE *stream = out.stream();
  out.number("RasterColumn ID:", column.rastercolumn_id);
  out.quoted("Description:", field_text(column.description).c_str());
  // The database name's last byte is a marker, not text.
  const std::string database(column.database_name,
                             strnlen(column.database_name, sizeof column.database_name - 1));
  out.quoted("DataBaseName:", database.c_str());
  out.quoted("Owner:", field_text(column.owner).c_str());
  out.quoted("TableName:", field_text(column.table_name).c_str());
  out.quoted("RasterColumnName:", field_text(column.raster_column).c_str());
  out.number("MinimumRasterID:", column.minimum_id);
  out.number("BaseRasterColID:", column.base_rastercolumn_id);
  fprintf(stream, "%sRasterColumnMask: %8.8xx\n", out.prefix(), column.rastercolumn_mask);
  out.time("Creation Date:", column.cdate);
  out.number("Privileges:", column.privileges);
  out.quoted("ConfigKeyword:", field_text(column.config_keyword).c_str());
  fprintf(stream, "%sCoordRef:\n", out.prefix());
  VL_list_coord_ref(stream, column.coordref, nested_indent(out.prefix()).c_str());
}

void list_band(const Lines &out, const VL_RASBANDINFO &band)
{
  FILE *stream = out.stream();
  out.number("RasterBand ID:", band.band_id);
  out.number("SequenceNumber:", band.sequence_nbr);
  out.number("Raster ID:", band.raster_id);
  out.number("RasterColumn ID:", band.rastercolumn_id);
  out.number("Update Mask:", band.update_mask);
  out.number("BandWidth:", band.band_width);
  out.number("BandHeight:", band.band_height);
  out.number("BlockWidth:", band.tile_width);
  out.number("BlockHeight:", band.tile_height);
  out.text("BlockOriginX:", origin(band.block_origin_x).c_str());
  out.text("BlockOriginY:", origin(band.block_origin_y).c_str());
  out.time("Creation Date:", band.cdate);
  out.time("Last Modified:", band.mdate);
  VL_list_raster_band_types(stream, static_cast<uint32_t>(band.band_types), 1, out.prefix());
  VL_list_raster_band_flags(stream, static_cast<uint32_t>(band.band_flags), 1, out.prefix());
  fprintf(stream, "%sEnvelope:\n", out.prefix());
  VL_list_envelope(stream, &band.extent, 1, nested_indent(out.prefix()).c_str());
}

} // namespace

extern "C" void VL_list_rastercolumn_list(FILE *stream, const VL_RASCOLINFO *columns, int32_t count,
                                          const char *prefix)
{
  list_separated(Lines(stream, prefix, value_column), columns, count, list_column);
}

extern "C" void VL_list_rasterband_list(FILE *stream, const VL_RASBANDINFO *bands, int32_t count,
                                        const char *prefix)
{
  list_separated(Lines(stream, prefix, value_column), bands, count, list_band);
}

extern "C" void VL_list_rasterattr(FILE *stream, const VL_RASTERATTR *attr, const char *prefix)
{
  if (attr == nullptr)
    return;
  const Lines out(stream, prefix, value_column);
  fprintf(stream, "%sRaster Attribute Record:\n", out.prefix());
  out.number("Raster ID:", attr->raster_id);
  out.number("Raster Column ID:", attr->rascol_id);
  out.number("Num Bands:", attr->num_bands);
  out.number("BandWidth:", attr->band_width);
  out.number("BandHeight:", attr->band_height);
  out.text("tileOriginX:", origin(attr->tile_origin_x).c_str());
  out.text("tileOriginY:", origin(attr->tile_origin_y).c_str());
  fprintf(stream, "%spixelType:        %s \n", out.prefix(),
          VLS_get_pixel_type_str(attr->pixel_type));
  out.number("Compression:", attr->compression);
  out.number("Max Level:", attr->max_level);
  out.text("SkipLevelOne:", (attr->flags & VL_RASTERATTR_SKIP_LEVEL_ONE) != 0 ? "Yes" : "No");
  out.text("Interpolation:", VLS_get_interpolation_type_str(attr->interpolation));
  if (attr->mosaic_mode != 0)
    out.text("Mosaic Mode:", mosaic_mode_name(attr->mosaic_mode));
  fprintf(stream, "%sRaster Envelope:\n", out.prefix());
  VL_list_envelope(stream, &attr->extent, 1, out.prefix());
}

extern "C" void VL_list_raster(FILE *stream, const VL_RASTERINFO *raster, const char *prefix)
{
  if (raster == nullptr)
    return;
  const Lines out(stream, prefix, value_column);
  out.number("Raster ID:", raster->raster_id);
  out.number("RasterColumn ID:", raster->rastercolumn_id);
  out.quoted("Description:", field_text(raster->description).c_str());
  out.blank();
}

extern "C" void VL_list_rasconstraint(FILE *stream, const VL_RASCONSTRAINT *constraint,
                                      const char *prefix)
{
  if (constraint == nullptr)
    return;
  const Lines out(stream, prefix, value_column);
  out.number("Level of Detail:", constraint->level);
  out.number("Number of Bands:", constraint->num_bands);
  const int32_t bands = constraint->band_list != nullptr ? constraint->num_bands : 0;
  out.text("Band Number:", bands > 0 ? std::to_string(constraint->band_list[0]).c_str() : "");
  for (int32_t i = 1; i < bands; ++i)
    fprintf(stream, "%s                  %d\n", out.prefix(), constraint->band_list[i]);
  out.number("Min Column:", constraint->min_column);
  out.number("Min Row:", constraint->min_row);
  out.number("Max Column:", constraint->max_column);
  out.number("Max Row:", constraint->max_row);
  out.blank();
}

extern "C" void VL_list_xml_tag_array(FILE *stream, const VL_XMLTAGINFO *tags, int32_t count,
                                      const char *prefix)
{
  if (tags == nullptr)
    return;
  const Lines out(stream, prefix, 16);
  for (int32_t i = 0; i < count; ++i) {
    const VL_XMLTAGINFO &tag = tags[i];
    out.number("Data Type:", tag.data_type);
    out.text("Name:", field_text(tag.tag_name).c_str());
    out.number("Alias:", tag.alias);
    out.text("Description:", field_text(tag.description).c_str());
    out.number("Is Excluded:", tag.is_excluded);
  }
}
