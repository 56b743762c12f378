// The run of a spatial search over an Oracle Spatial column: the window
// bound as a geometry, each row's geometry and row id fetched an array at a
// time, a row's geometry read into the stream's SDO section for its tests
// and its hand-out.
#pragma once

#include <stdint.h>

#include "vlm_shape.h"

struct DB_STREAM;

// True for a stream whose layer keeps its shapes in an Oracle Spatial
// column.
bool db_sdo_search(const DB_STREAM *stream);
// Prepares the stream's search statement, binds the window (the first
// filter that must hold, reduced as filters are) and defines the geometry
// and row-id columns for the array size. 0; -127 without a filter that
// must hold; -12; the prepare's, bind's and define's failures.
int32_t db_prepare_sdo_search(DB_STREAM *stream);
// Reads fetched row `row` into the section: *shape its feature (null for a
// row without geometry), envelope its extent. 0; the read's failures.
int32_t db_read_sdo_row(DB_STREAM *stream, int32_t row, VL_SHAPE **shape, int64_t envelope[4]);
