/* The street table the example's locator matches addresses against: its
 * table and layer, loaded from the data file. */
#ifndef GEOCODE_STREETS_H
#define GEOCODE_STREETS_H

#include "step_report.h"
#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_stream.h"

#define STREETS_TABLE "GEOCODE_STREETS"

/* The table (OBJECTID, FL, TL, FR, TR, PREDIR, STNAME, STTYPE, SUFDIR)
 * with its layer of lines on SHAPE, an earlier run's removed first. */
VL_ERROR_CODE make_streets_layer(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE]);
/* Inserts the segments of the data file at `path` on `stream`: lines of
 * FL;TL;FR;TR;PREDIR;STNAME;STTYPE;SUFDIR;shape. -79 for a file that
 * cannot be read or a line of another form. */
VL_ERROR_CODE load_streets(VL_STREAM *stream, const char *path, char result[STEP_RESULT_SIZE]);

/* The names of the table's columns in their order, and how many. */
extern const char *const street_columns[];
extern const int street_column_count;

#endif
