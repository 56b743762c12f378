// What a stream keeps of an SDO layer's geometry column while it writes
// (query/sdo_stream_columns.h sets it up).
#pragma once

#include <stdint.h>

#include "vlm_shape.h"

struct DB_STREAM_SDO {
  int32_t on;
  int32_t column;          // index among the written columns
  int32_t point_form;      // the update writes the point form
  void *buffers;           // the geometry bind buffers, owned by the SDO code
  VL_SHAPE *current_shape; // the feature being written, not owned
};
