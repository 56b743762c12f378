// Statistics of a whole file: every record read, listed as the flags ask,
// its shape counted by kind and measured.
#include "export/handle/vlmx_handle.h"
#include "export/helpers/column_types.h"
#include "export/helpers/vlmx_helpers.h"
#include "export/listing/vlmx_listing.h"
#include "export/rasters/vlmx_rasters.h"
#include "export/volumes/vlx_volume.h"

#include "util/geometry/geometry_services.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

constexpr VL_ERROR_CODE kFinished = -4;
constexpr VL_ERROR_CODE kMissingColumn = -38;
constexpr int16_t kNull = 1;

struct Sums {
  double points = 0, area = 0, length = 0;
  uint32_t nulls = 0;
};

void start(VL_VLMXSTATS *stats)
{
  *stats = {};
  stats->min_fid = INT32_MAX;
  stats->min_points = INT32_MAX;
  stats->minx = stats->miny = DBL_MAX;
  stats->maxx = stats->maxy = -DBL_MAX;
  stats->min_area = stats->min_length = DBL_MAX;
}

// -38 with the handle's error saying that the column is missing.
VL_ERROR_CODE missing_column(VL_VLMXINFO *handle, const char *label, const char *name)
{
  VLS_vlmxinfo_fail(handle, kMissingColumn);
  handle->ext_error_code = -1;
  std::snprintf(handle->error_text, sizeof handle->error_text, "%s Column \"%s\" not found.", label,
                name);
  return kMissingColumn;
}

// The column of that name, or -38 with the handle's error saying so.
VL_ERROR_CODE find_column(VL_VLMXINFO *handle, const char *label, const char *name,
                          int32_t *position)
{
  *position = VLS_get_coldefs_id(name, handle->column_count, handle->column_defs);
  if (*position >= 0)
    return 0;
  return missing_column(handle, label, name);
}

// Adds the record's raster value to the column's statistics and, with
// flag bit 1, lists it with its tile statistics.
VL_ERROR_CODE count_raster(VL_VLMXINFO *handle, int32_t column, int32_t number, int32_t flags,
                           VLS_RASCOLSTATS *rasters)
{
  const bool null = handle->indicators[column] == kNull;
  auto *attr = static_cast<VL_RASTERATTR *>(handle->values[column]);
  const VLS_RASATTRSTATS *tiles =
      handle->raster_state != nullptr ? &handle->raster_state->stats : nullptr;
  const VL_ERROR_CODE rc = VLS_rascolstats_update_rasterattr(rasters, attr, tiles, null ? 1 : 0);
  if (rc != 0 || (flags & 0x2) == 0)
    return rc;
  FILE *out = VLS_vlmxfile_message_stream();
  if (null) {
    if ((flags & 0x8) == 0)
      std::fprintf(out, "RasterAttr Record:    %d   IS_NULL \n\n", number);
    return 0;
  }
  std::fprintf(out, "RasterAttr Record:    %d \n", number);
  VLS_list_raster_attribute(out, attr, "");
  std::fprintf(out, " RasterAttr Stats:\n");
  VLS_list_rasterattr_stats(out, tiles, "  ");
  std::fprintf(out, "\n");
  return 0;
}

uint32_t *kind_count(VL_VLMXSTATS *stats, GK_SHAPE_KIND kind)
{
  switch (kind) {
  case GK_SHAPE_NIL:
    return &stats->nil_count;
  case GK_SHAPE_POINT:
    return &stats->point_count;
  case GK_SHAPE_MULTIPOINT:
    return &stats->multipoint_count;
  case GK_SHAPE_LINE:
    return &stats->line_count;
  case GK_SHAPE_MULTILINE:
    return &stats->multiline_count;
  case GK_SHAPE_SIMPLE_LINE:
    return &stats->simple_line_count;
  case GK_SHAPE_MULTI_SIMPLE_LINE:
    return &stats->multi_simple_line_count;
  case GK_SHAPE_AREA:
    return &stats->area_count;
  case GK_SHAPE_MULTIAREA:
    return &stats->multiarea_count;
  default:
    return nullptr;
  }
}

void measure_length(VL_VLMXSTATS *stats, Sums *sums, double length)
{
  stats->min_length = std::min(stats->min_length, length);
  stats->max_length = std::max(stats->max_length, length);
  sums->length += length;
}

// Counts and measures one shape; -27 or -13 when it fails its check.
VL_ERROR_CODE count_shape(VL_SHAPE *shape, VL_VLMXSTATS *stats, Sums *sums)
{
  GkShape &g = shape->geometry;
  const GK_ERROR_CODE verified = GksShapeVerify(&g);
  if (verified == -999)
    return -13;
  if (verified != GK_SUCCESS)
    return -27;
  const uint32_t fid = g.reserved[1];
  stats->min_fid = std::min(stats->min_fid, fid);
  stats->max_fid = std::max(stats->max_fid, fid);
  ++stats->feature_count;
  uint32_t *count = kind_count(stats, g.kind);
  if (count == nullptr)
    return 0;
  ++*count;
  if (g.kind != GK_SHAPE_NIL) {
    stats->minx = std::min(stats->minx, static_cast<double>(g.envelope.minx));
    stats->miny = std::min(stats->miny, static_cast<double>(g.envelope.miny));
    stats->maxx = std::max(stats->maxx, static_cast<double>(g.envelope.maxx));
    stats->maxy = std::max(stats->maxy, static_cast<double>(g.envelope.maxy));
  }
  stats->min_points = std::min(stats->min_points, g.numPoints);
  stats->max_points = std::max(stats->max_points, g.numPoints);
  sums->points += g.numPoints;
  const int32_t basic = g.kind & 0xff;
  if (basic == GK_SHAPE_AREA) {
    stats->min_area = std::min(stats->min_area, g.area);
    stats->max_area = std::max(stats->max_area, g.area);
    sums->area += g.area;
    measure_length(stats, sums, g.length);
  } else if (basic == GK_SHAPE_LINE || basic == GK_SHAPE_SIMPLE_LINE) {
    measure_length(stats, sums, g.length);
  }
  return 0;
}

// Averages, then areas, lengths and the envelope from system units into
// coordinates.
void finish(const VL_LAYERINFO &layer, const Sums &sums, VL_VLMXSTATS *stats)
{
  if (stats->feature_count == 0) {
    stats->min_fid = stats->max_fid = 0;
    stats->min_points = stats->max_points = 0;
    stats->min_area = stats->max_area = stats->min_length = stats->max_length = 0;
    stats->minx = stats->miny = stats->maxx = stats->maxy = 0;
    return;
  }
  if (stats->area_count + stats->multiarea_count == 0)
    stats->min_area = 0;
  if (stats->max_length == 0 && stats->min_length == DBL_MAX)
    stats->min_length = 0;
  const double count = stats->feature_count;
  stats->avg_points = sums.points / count;
  stats->avg_area = sums.area / count;
  stats->avg_length = sums.length / count;
  const VL_COORDREF *c = layer.coordref;
  const double units = c != nullptr && c->xyUnits > 0 ? c->xyUnits : 1;
  const double x0 = c != nullptr ? c->falseX : 0, y0 = c != nullptr ? c->falseY : 0;
  for (double *area : {&stats->min_area, &stats->max_area, &stats->avg_area})
    *area /= units * units;
  for (double *length : {&stats->min_length, &stats->max_length, &stats->avg_length})
    *length /= units;
  if (stats->minx <= stats->maxx) {
    stats->minx = stats->minx / units + x0;
    stats->maxx = stats->maxx / units + x0;
    stats->miny = stats->miny / units + y0;
    stats->maxy = stats->maxy / units + y0;
  }
}

} // namespace

extern "C" VL_ERROR_CODE VL_vlmxfile_get_statistics(VL_VLMXINFO *handle, int32_t flags,
                                                    VL_VLMXSTATS *stats)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (stats == nullptr)
    return -65;
  XDRBUF *stream = nullptr;
  if (handle->volinfo == nullptr || VLXVOLINFO_get_xdrbufinfo(handle->volinfo, &stream) != 0 ||
      !XDRBUF_is_decode(stream))
    return -1;
  start(stats);
  VLS_vlmxinfo_fail(handle, 0);
  const bool layer = VL_vlmxinfo_has_spatial_col(handle) != 0;
  int32_t spatial = -1, xml = -1;
  if (layer && (rc = find_column(handle, "Spatial", handle->layer.spatial_column, &spatial)) != 0)
    return rc;
  int32_t raster = -1;
  VLS_RASCOLSTATS rasters{};
  if (VL_vlmxinfo_has_raster_col(handle)) {
    // A column of that name of another type holds no raster value.
    if ((rc = find_column(handle, "Raster", handle->rascolinfo->raster_column, &raster)) != 0 ||
        (handle->column_defs[raster].vlm_type != vlmx_type::kRaster &&
         (rc = missing_column(handle, "Raster", handle->rascolinfo->raster_column)) != 0))
      return rc;
    if ((rc = VLS_rascolstats_init(&rasters, handle->rascolinfo)) != 0)
      return VLS_vlmxinfo_fail(handle, rc);
  }
  if (VL_vlmxinfo_has_xml_col(handle) &&
      (rc = find_column(handle, "XML", handle->xmlcolinfo->column, &xml)) != 0)
    return rc;
  rc = VL_vlmxfile_alloc_feature(handle);
  if (rc != 0)
    return rc;

  FILE *out = VLS_vlmxfile_message_stream();
  VLS_list_set_file_ptr(out);
  const bool list_objects = (flags & 0x3) != 0, note_nulls = (flags & 0x2) && !(flags & 0x8);
  Sums sums;
  int32_t number = 0;
  VL_ERROR_CODE read = 0;
  while ((read = VL_vlmxfile_read_record(handle)) == 0) {
    ++number;
    if (spatial >= 0) {
      if (handle->indicators[spatial] == kNull) {
        if (note_nulls)
          std::fprintf(out, "Feature Record:       %d   IS_NULL \n\n", number);
        ++sums.nulls;
      } else {
        if (list_objects) {
          std::fprintf(out, "Feature Record:       %d \n", number);
          VLS_list_feature(handle->shape, &handle->layer);
        }
        rc = count_shape(handle->shape, stats, &sums);
        if (rc != 0)
          return VLS_vlmxinfo_fail(handle, rc);
      }
    }
    if (raster >= 0 && (rc = count_raster(handle, raster, number, flags, &rasters)) != 0)
      return VLS_vlmxinfo_fail(handle, rc);
    if (xml >= 0) {
      if (handle->indicators[xml] == kNull) {
        if (note_nulls)
          std::fprintf(out, "XML Record:           %d   IS_NULL \n\n", number);
      } else if (list_objects) {
        std::fprintf(out, "XML Record:           %d\n%s", number, std::string(63, '-').c_str());
        VLS_list_xmldoc(out, handle->xmldoc, 0, "");
        std::fprintf(out, "\n");
      }
    }
    if ((flags & 0x9) != 0) {
      std::fprintf(out, "Attribute Record:     %d\n", number);
      VLS_list_attr_data_record(handle->column_count, handle->column_defs, handle->values,
                                handle->indicators);
      std::fprintf(out, "\n");
    }
  }
  if (read != kFinished)
    std::fprintf(out, "VL_vlmxfile_get_statistics(): read record error %d\n", read);
  if (layer) {
    finish(handle->layer, sums, stats);
    VLS_list_layer_stats(stats, sums.nulls);
  }
  if (raster >= 0) {
    if ((rc = VLS_rascolstats_calculate(&rasters)) != 0)
      return VLS_vlmxinfo_fail(handle, rc);
    VLS_list_rastercolumn_stats(out, &rasters, "");
  }
  // A pass that stopped early says so, once its statistics are listed.
  return read != kFinished ? VLS_vlmxinfo_fail(handle, read) : 0;
}
