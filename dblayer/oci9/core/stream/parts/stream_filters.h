// A stream's spatial filters and the shape of its current row
// (query/filters/stream_filters.h tests rows against them).
#pragma once

#include "core/stream/parts/filter_set.h"
#include "vlm_shape.h"

struct DB_STREAM_FILTERS {
  FilterSet set;  // the worker's filters; the specs are the stream's
  VL_SHAPE shape; // the current row's shape, as the fetch delivers it
};
