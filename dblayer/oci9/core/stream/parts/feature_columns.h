// The special columns of a stream's query (query/filters/feature_columns.h
// finds them).
#pragma once

#include <stdint.h>

// Positions of special columns in a query's select list, and the hidden
// columns added behind the user's.
struct DB_FEATURE_COLUMNS {
  int32_t cad_position;         // of VL_ANNO_CAD_DATA; -1 none
  int32_t text_position;        // of VL_ANNO_TEXT; -1 none
  int16_t hidden_count;         // columns added behind the user's
  int32_t cad_added;            // the CAD data column is one of them
  int32_t anno_columns;         // CAD or annotation columns belong to the query
  int32_t hidden_built;         // the hidden columns are built for this statement
  int32_t separate_shape_query; // shapes read by a query of their own
};
