// Listings of raster values in export files: a raster with its bands, the
// tile statistics of one raster and the statistics of a raster column.
#include "export/listing/listing_text.h"
#include "export/listing/vlmx_listing.h"
#include "vlm_export_rasters.h"
#include "vlm_list.h"
#include "vlm_raster_band_api.h"
#include "vlm_raster_blocks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using vlmx_listing::date_text;
using vlmx_listing::deeper;
using vlmx_listing::indent_of;
using vlmx_listing::trimmed;

namespace raster_listing
{

constexpr const char *kOriginFormat = "%.9lf";
constexpr int32_t kModifiedSlack = 10;

FILE *stream_or_listing(FILE *stream)
{
  return stream != nullptr ? stream : VLS_list_file_ptr();
}

bool is_empty(const VL_ENVELOPE &e)
{
  return e.minx > e.maxx || e.miny > e.maxy;
}

bool same(const VL_ENVELOPE &a, const VL_ENVELOPE &b)
{
  return a.minx == b.minx && a.miny == b.miny && a.maxx == b.maxx && a.maxy == b.maxy;
}

void origin_line(FILE *out, const char *in, const char *label, double x, double y)
{
  std::fprintf(out, "%s%s%s, %s\n", in, label, trimmed(x, kOriginFormat).c_str(),
               trimmed(y, kOriginFormat).c_str());
}

void envelope_lines(FILE *out, const char *in, const char *label, const char *empty_label,
                    const VL_ENVELOPE &envelope)
{
  if (is_empty(envelope)) {
    std::fprintf(out, "%s%s<EMPTY>\n", in, empty_label);
    return;
  }
  std::fprintf(out, "%s%s\n", in, label);
  VL_list_envelope(out, &envelope, 0, deeper(in, 1).c_str());
}

void colormap_line(FILE *out, const char *in, const VL_RASBANDINFO &band)
{
  const VL_RASCOLORMAP *colours = band.colormap;
  if (colours == nullptr || (band.band_flags & VL_RASBAND_COLORMAP) == 0)
    return;
  char type[32];
  std::snprintf(type, sizeof type, "%s:", VLS_get_colormap_type_str(colours->colormap_type));
  std::fprintf(out, "%sColormap %-10s   DATA_%s, banks=%d, elements=%d per bank\n", in, type,
               VLS_get_colormap_datatype_str(colours->data_type),
               colours->colormap_type == 2 ? 4 : 3, colours->count);
}

void tile_origin_line(FILE *out, const char *in, const VL_RASBANDINFO &band)
{
  double x = 0, y = 0;
  if (VLS_rasbandinfo_get_tile_origin(&band, &x, &y) == 0)
    origin_line(out, in, "Tile XY Origin:       ", x, y);
}

// What a further band does not share with the first.
void band_differences(FILE *out, const char *in, const VL_RASBANDINFO &band,
                      const VL_RASBANDINFO &first)
{
  if (band.band_width != first.band_width || band.band_height != first.band_height)
    std::fprintf(out, "%sBand Dimension (WxH): %d x %d\n", in, band.band_width, band.band_height);
  if (band.tile_width != first.tile_width || band.tile_height != first.tile_height)
    std::fprintf(out, "%sTile Dimension (WxH): %d x %d\n", in, band.tile_width, band.tile_height);
  if (band.block_origin_x != first.block_origin_x || band.block_origin_y != first.block_origin_y)
    origin_line(out, in, "Block XY Origin:      ", band.block_origin_x, band.block_origin_y);
  if (band.band_flags != first.band_flags)
    VL_list_raster_band_flags(out, static_cast<uint32_t>(band.band_flags), 0, in);
  if (band.band_types != first.band_types)
    VL_list_raster_band_types(out, static_cast<uint32_t>(band.band_types), 0, in);
  if (!same(band.extent, first.extent))
    envelope_lines(out, in, "Envelope:", "Envelope:             ", band.extent);
  if (band.cdate != first.cdate)
    std::fprintf(out, "%sCreation Date:        %s\n", in, date_text(band.cdate).c_str());
  if (std::abs(int64_t{band.mdate} - first.mdate) > kModifiedSlack)
    std::fprintf(out, "%sLast Modified:        %s\n", in, date_text(band.mdate).c_str());
}

} // namespace raster_listing

using namespace raster_listing;

extern "C" void VLS_list_rasterband_list(FILE *stream, VL_RASBANDINFO *const *bands, int32_t count,
                                         const char *indent)
{
  if (bands == nullptr || count < 1)
    return;
  FILE *out = stream_or_listing(stream);
  const char *in = indent_of(indent);
  const VL_RASBANDINFO &first = *bands[0];
  std::fprintf(out, "%sNumber of Bands:      %d\n", in, count);
  if (count == 1)
    std::fprintf(out, "%sBand ID:              %d\n", in, first.band_id);
  std::fprintf(out, "%sBand Dimension (WxH): %d x %d\n", in, first.band_width, first.band_height);
  std::fprintf(out, "%sTile Dimension (WxH): %d x %d\n", in, first.tile_width, first.tile_height);
  origin_line(out, in, "Block XY Origin:      ", first.block_origin_x, first.block_origin_y);
  tile_origin_line(out, in, first);
  VL_list_raster_band_types(out, static_cast<uint32_t>(first.band_types), 0, in);
  VL_list_raster_band_flags(out, static_cast<uint32_t>(first.band_flags), 0, in);
  envelope_lines(out, in, "Band Envelope:", "Band Envelope:        ", first.extent);
  std::fprintf(out, "%sBand Creation Date:   %s\n", in, date_text(first.cdate).c_str());
  std::fprintf(out, "%sBand Last Modified:   %s\n", in, date_text(first.mdate).c_str());
  colormap_line(out, in, first);
  if (count == 1)
    return;
  for (int32_t i = 0; i < count; ++i) {
    std::fprintf(out, "%sBand%2d ID:            %d (Sequence num %d)\n", in, i + 1,
                 bands[i]->band_id, bands[i]->sequence_nbr);
    band_differences(out, in, *bands[i], first);
  }
}

extern "C" void VLS_list_rasterattr(FILE *stream, const VL_RASTERATTR *attr, int32_t detail,
                                    const char *indent)
{
  if (attr == nullptr)
    return;
  FILE *out = stream_or_listing(stream);
  const char *in = indent_of(indent);
  std::fprintf(out, "%sRaster ID:            %ld\n", in, static_cast<long>(attr->raster_id));
  if (attr->raster_info != nullptr && attr->raster_info->description[0] != '\0')
    std::fprintf(out, "%sDescription:          %.64s\n", in, attr->raster_info->description);
  if (detail == 0)
    return;
  std::fprintf(out, "%sNum Bands:            %d\n", in, attr->num_bands);
  std::fprintf(out, "%sBand Dimension (WxH): %d x %d\n", in, attr->band_width, attr->band_height);
  origin_line(out, in, "Tile XY Origin:       ", attr->tile_origin_x, attr->tile_origin_y);
  std::fprintf(out, "%sPixel Type:           %s\n", in, VLS_get_pixel_type_str(attr->pixel_type));
  std::fprintf(out, "%sCompression:          %d\n", in,
               static_cast<int32_t>(attr->compression & 0xFFFFu));
  std::fprintf(out, "%sMax Level:            %d\n", in, attr->max_level);
  std::fprintf(out, "%sSkip Level One:       %s\n", in,
               (attr->flags & VL_RASTERATTR_SKIP_LEVEL_ONE) != 0 ? "Yes" : "No");
  std::fprintf(out, "%sInterpolation:        %s\n", in,
               VLS_get_interpolation_type_str(attr->interpolation));
  if (attr->mosaic_mode != 0)
    std::fprintf(out, "%sMosaic Mode:          %s\n", in,
                 attr->mosaic_mode == 1   ? "merge"
                 : attr->mosaic_mode == 2 ? "delete"
                                          : "?");
  envelope_lines(out, in, "Raster Envelope:", "Raster Envelope:      ", attr->extent);
}

extern "C" void VLS_list_raster_attribute(FILE *stream, VL_RASTERATTR *attr, const char *indent)
{
  if (attr == nullptr)
    return;
  FILE *out = stream_or_listing(stream);
  const char *in = indent_of(indent);
  VLS_list_rasterattr(out, attr, 0, in);
  std::fprintf(out, "%sRaster Band%s Info:\n", in, attr->num_bands == 1 ? "" : "s");
  VLS_list_rasterband_list(out, attr->band_list, attr->num_bands, deeper(in, 1).c_str());
}

extern "C" void VLS_list_rasterattr_stats(FILE *stream, const VLS_RASATTRSTATS *stats,
                                          const char *indent)
{
  if (stats == nullptr)
    return;
  FILE *out = stream_or_listing(stream);
  const char *in = indent_of(indent);
  std::fprintf(out, "%sTotal # tiles:        %d\n", in, stats->num_tiles);
  std::fprintf(out, "%sMin Tile Size:        %d bytes\n", in,
               static_cast<int32_t>(stats->tile_bytes_min));
  std::fprintf(out, "%sMax Tile Size:        %d bytes\n", in,
               static_cast<int32_t>(stats->tile_bytes_max));
  std::fprintf(out, "%sAvg Tile Size:        %.0f bytes\n", in, stats->tile_bytes_mean);
}

extern "C" void VLS_list_rastercolumn_stats(FILE *stream, const VLS_RASCOLSTATS *stats,
                                            const char *indent)
{
  if (stats == nullptr)
    return;
  FILE *out = stream_or_listing(stream);
  const char *in = indent_of(indent);
  std::fprintf(out, "Raster Column Statistics: \n");
  if (stats->num_null_rasters > 0)
    std::fprintf(out, "%sNum of NULL_VALUE Images:     %d\n", in, stats->num_null_rasters);
  std::fprintf(out, "%sTotal Images:                 %d\n", in, stats->num_rasters);
  if (stats->num_rasters > 0) {
    std::fprintf(out, "%sTotal Number of Bands:        %d\n", in, stats->bands.sum);
    std::fprintf(out, "%sTotal Number of Tiles:        %d\n", in, stats->tiles_per_band.sum);
    std::fprintf(out, "%sMinimum Raster Number:        %ld\n", in,
                 static_cast<long>(stats->min_raster_id));
    std::fprintf(out, "%sMaximum Raster Number:        %ld\n", in,
                 static_cast<long>(stats->max_raster_id));
    std::fprintf(out, "%sAverage Bands per Image:      %.1f\n", in, stats->bands.mean);
    std::fprintf(out, "%sAverage Band Dimension:       %.0f x %.0f (W x H)\n", in,
                 stats->image_width.mean, stats->image_height.mean);
    std::fprintf(out, "%sAverage Tiles per Band:       %.1f\n", in, stats->tiles_per_band.mean);
    std::fprintf(out, "%sAverage Tile Dimension:       %.0f x %.0f (W x H)\n", in,
                 stats->tile_width.mean, stats->tile_height.mean);
    std::fprintf(out, "%sAverage Tile Size:            %.1f bytes\n", in, stats->tile_bytes_mean);
    std::fprintf(out, "%sAverage Pixel Size:           %.1f bits\n", in,
                 stats->bits_per_pixel.mean);
  }
  if (is_empty(stats->extent)) {
    std::fprintf(out, "%sEnvelope:                     <EMPTY>\n", in);
    return;
  }
  std::fprintf(out, "%sEnvelope:\n", in);
  std::fprintf(out, "%s\t\tminx:%16.5f,\tminy:%16.5f\n", in, stats->extent.minx,
               stats->extent.miny);
  std::fprintf(out, "%s\t\tmaxx:%16.5f,\tmaxy:%16.5f\n", in, stats->extent.maxx,
               stats->extent.maxy);
}
