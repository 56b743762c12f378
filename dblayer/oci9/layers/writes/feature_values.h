// The column values of one feature-table row, taken from a shape record
// under its layer's coordinate reference, and the merge of a written
// feature's extent into the stream's running extent.
#pragma once

#include <stdint.h>

#include "core/stream/parts/feature_write.h"
#include "vlm_layerinfo.h"
#include "vlm_shape.h"

struct DB_STREAM;

// Plane axes of a coordinate reference.
enum : int32_t {
  DB_AXIS_X = 1,
  DB_AXIS_Y = 2,
  DB_AXIS_Z = 3,
  DB_AXIS_M = 4,
};

// The z and measure ranges a written feature adds to the stream extent;
// empty ranges (minimum above maximum) add nothing.
struct DB_FEATURE_RANGES {
  double minz, minm, maxz, maxm;
};

// One system value of an axis in plane units (NaN for a missing value).
// 0 or a mapped geometry status.
int32_t S_value_to_plane(int64_t value, double *coordinate, const VL_COORDREF *coordref,
                         int32_t axis);

// Fills the row from the shape under the layer (the shape record itself is
// not changed): envelope, z range of a 3D layer (else 0.0), measures of a
// measured layer (else null), area and length in plane units, the
// annotation text of an annotation layer copied within its field. The
// ranges for the extent merge go to *ranges. 0 or a mapped geometry status.
int32_t db_feature_row_fill(const VL_LAYERINFO *layer, const VL_SHAPE *shape, DB_FEATURE_ROW *row,
                            DB_FEATURE_RANGES *ranges);

// Merges one feature's envelope and ranges into the stream's extent. A z
// range ending at 0.0 merges like any other; NaN values never enter. 0.
int32_t db_layer_update_extent(DB_STREAM *stream, double minx, double miny, double maxx,
                               double maxy, const DB_FEATURE_RANGES &ranges);
