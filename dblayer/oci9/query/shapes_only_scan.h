// A shapes-only scan: a layer query of the spatial column alone of one
// table, with nothing else selected, restricted, logged, locked or
// ordered, reads its shapes from one feature query over the whole feature
// table joined to the business table instead of fetching the business
// rows. The rows whose spatial column is NULL follow the shapes (not with
// spatial filters, which drop them). Each row's id is its feature id.
#pragma once

#include <stdint.h>

struct DB_STREAM;

// True when the first execution of the stream's set-up query (the feature
// join of the spatial column) may run as a shapes-only scan: a layer of the
// binary, BLOB or well-known-binary kind, plain names, no log file given
// (log_descriptor) or kept, no row locks, parameters or by-clause, and no
// column added behind the spatial column.
bool db_shapes_only_scan_applies(const DB_STREAM *stream, int32_t log_descriptor);
// Switches the stream to the scan: features-only set, plan 5, the
// attribute statement freed, the feature fetch arrays laid out with the
// shape-only query due; shapes go to shape (null: the row storage's
// value). 0; the arrays' failures.
int32_t db_start_shapes_only_scan(DB_STREAM *stream, struct VL_SHAPE *shape);
// A re-execution: the scan starts again at its next fetch.
void db_restart_shapes_only_scan(DB_STREAM *stream);
// The next row: the shape column's value and indicator (2, or 1 for a
// NULL row), *row_id the feature id (-1 for a NULL row). 0; -4 at the end;
// -51 (recorded on the stream) when the NULL rows cannot be counted; the
// failures of the feature fetch and the filter tests.
int32_t db_fetch_shapes_only_row(DB_STREAM *stream, void *const *values, int16_t *indicators,
                                 int16_t *shape_indicator, int32_t *row_id);
