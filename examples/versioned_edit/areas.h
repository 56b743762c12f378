/* The layer of areas the example edits: its table, its layer, the rows of
 * the data file, and the areas a window finds. */
#ifndef VERSIONED_EDIT_AREAS_H
#define VERSIONED_EDIT_AREAS_H

#include "step_report.h"
#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_stream.h"

#define AREAS_TABLE  "VERSIONED_AREAS"
#define AREAS_SHAPE  "SHAPE"
#define AREAS_ROW_ID "OBJECTID"

/* The table (OBJECTID, NAME, KIND), an earlier run's removed first,
 * registered with OBJECTID as the row-id column the system keeps, and
 * multiversioned. */
VL_ERROR_CODE make_versioned_table(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE]);
/* The layer of areas on its SHAPE column. */
VL_ERROR_CODE make_areas_layer(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE]);
/* Inserts the rows of the data file at `path` on `stream`, whose state is
 * set: lines of NAME;KIND;shape as text. -79 for a file that cannot be
 * read or a line of another form, which `result` names. The stream is
 * closed after. */
VL_ERROR_CODE load_areas(VL_STREAM *stream, const char *path, char result[STEP_RESULT_SIZE]);
/* Names the areas whose envelopes meet the window (minx, miny, maxx,
 * maxy), as the stream's state shows them, in the order of their row ids;
 * "none" when there is none. */
VL_ERROR_CODE areas_in_window(VL_STREAM *stream, const double window[4],
                              char result[STEP_RESULT_SIZE]);
/* Sets one area's NAME (new_name) or SHAPE (new_shape text) on `stream`,
 * the row chosen by its present name. */
VL_ERROR_CODE rename_area(VL_STREAM *stream, const char *name, const char *new_name);
VL_ERROR_CODE reshape_area(VL_STREAM *stream, const char *name, const char *new_shape);

#endif
