#include "layers/writes/feature_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "shape/gks_units.h"
#include "vlm_error.h"

namespace
{

// Widens [*low, *high] by the incoming pair's non-NaN ends; an empty
// stream range (low above high) is replaced. An incoming pair with no
// finite order (both NaN, or low above high) changes nothing.
void merge_range(double *low, double *high, double in_low, double in_high)
{
  if (std::isnan(in_low))
    in_low = in_high;
  if (std::isnan(in_high))
    in_high = in_low;
  if (std::isnan(in_low) || in_low > in_high)
    return;
  if (*low > *high) {
    *low = in_low;
    *high = in_high;
    return;
  }
  *low = std::min(*low, in_low);
  *high = std::max(*high, in_high);
}

} // namespace

int32_t S_value_to_plane(int64_t value, double *coordinate, const VL_COORDREF *coordref,
                         int32_t axis)
{
  double origin = coordref->falseX, units = coordref->xyUnits;
  double round = coordref->xyRound, half = coordref->xyHalf;
  if (axis == DB_AXIS_Y) {
    origin = coordref->falseY;
  } else if (axis == DB_AXIS_Z) {
    origin = coordref->falseZ, units = coordref->zUnits;
    round = coordref->zRound, half = coordref->zHalf;
  } else if (axis == DB_AXIS_M) {
    origin = coordref->falseM, units = coordref->mUnits;
    round = coordref->mRound, half = coordref->mHalf;
  }
  const GK_ERROR_CODE status = GksValueToPlane(origin, units, round, half, value, coordinate);
  return status == GK_SUCCESS ? 0 : VLS_map_shape_error_to_client(status);
}

int32_t db_feature_row_fill(const VL_LAYERINFO *layer, const VL_SHAPE *shape, DB_FEATURE_ROW *row,
                            DB_FEATURE_RANGES *ranges)
{
  const GkShape &g = shape->geometry;
  const VL_COORDREF *coordref = layer->coordref;
  row->numofpts = g.numPoints;
  row->entity = static_cast<int16_t>(g.kind);
  const struct {
    int64_t value;
    double *target;
    int32_t axis;
  } xy[] = {{g.envelope.minx, &row->eminx, DB_AXIS_X},
            {g.envelope.maxx, &row->emaxx, DB_AXIS_X},
            {g.envelope.miny, &row->eminy, DB_AXIS_Y},
            {g.envelope.maxy, &row->emaxy, DB_AXIS_Y}};
  for (const auto &v : xy) {
    if (int32_t status = S_value_to_plane(v.value, v.target, coordref, v.axis); status != 0)
      return status;
  }
  *ranges = {DB_EXTENT_ZM_START, DB_EXTENT_ZM_START, -DB_EXTENT_ZM_START, -DB_EXTENT_ZM_START};
  row->eminz = row->emaxz = 0.0;
  if (layer->eflags & DB_LAYER_3D) {
    if (int32_t status = S_value_to_plane(g.zRange[0], &row->eminz, coordref, DB_AXIS_Z);
        status != 0) {
      return status;
    }
    if (int32_t status = S_value_to_plane(g.zRange[1], &row->emaxz, coordref, DB_AXIS_Z);
        status != 0) {
      return status;
    }
    ranges->minz = row->eminz;
    ranges->maxz = row->emaxz;
  }
  row->min_measure = row->max_measure = 0.0;
  row->measure_indicator = -1;
  if (layer->eflags & DB_LAYER_MEASURED) {
    if (int32_t status = S_value_to_plane(g.mRange[0], &row->min_measure, coordref, DB_AXIS_M);
        status != 0) {
      return status;
    }
    if (int32_t status = S_value_to_plane(g.mRange[1], &row->max_measure, coordref, DB_AXIS_M);
        status != 0) {
      return status;
    }
    const bool missing = std::isnan(row->min_measure) || std::isnan(row->max_measure);
    row->measure_indicator = missing ? -1 : 0;
    ranges->minm = row->min_measure;
    ranges->maxm = row->max_measure;
  }
  const double units = coordref->xyUnits;
  row->len = g.length / units;
  row->area = g.area / (units * units);
  row->anno_text[0] = '\0';
  if ((layer->eflags & DB_LAYER_ANNOTATION) && shape->anno)
    std::snprintf(row->anno_text, sizeof row->anno_text, "%.*s",
                  static_cast<int>(std::min(sizeof shape->anno->text, sizeof row->anno_text - 1)),
                  shape->anno->text);
  row->anno_length = static_cast<uint16_t>(std::strlen(row->anno_text));
  row->anno_indicator = row->anno_length > 0 ? 0 : -1;
  return 0;
}

int32_t db_layer_update_extent(DB_STREAM *stream, double minx, double miny, double maxx,
                               double maxy, const DB_FEATURE_RANGES &ranges)
{
  DB_STREAM_EXTENT &e = stream->extent;
  merge_range(&e.xmin, &e.xmax, minx, maxx);
  merge_range(&e.ymin, &e.ymax, miny, maxy);
  merge_range(&e.zm.minz, &e.zm.maxz, ranges.minz, ranges.maxz);
  merge_range(&e.zm.minm, &e.zm.maxm, ranges.minm, ranges.maxm);
  return 0;
}
