/* Loading a data file into a table with a layer: each line a row, its
 * last field the row's shape as text. */
#ifndef EXAMPLES_DATA_LOAD_H
#define EXAMPLES_DATA_LOAD_H

#include <stddef.h>
#include <stdint.h>

#include "step_report.h"
#include "vlm_error.h"
#include "vlm_shape.h"
#include "vlm_stream.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The most fields a line of a loaded file may have. */
#define DATA_LOAD_MAX_FIELDS 16

typedef struct {
  const char *table;
  int16_t column_count;  /* the shape column last */
  char *const *columns;  /* column_count names */
  int field_count;       /* the shape as text last */
  const size_t *longest; /* field_count lengths, as data_file_next takes them */
  /* Sets the columns before the shape from the fields of row `row` (from
   * 1): 0, -79 for a field of another form, or the call's status. */
  VL_ERROR_CODE (*set_columns)(VL_STREAM *stream, char *fields[], int32_t row);
  const char *rows;   /* what the rows are, e.g. "areas" */
  const char *layout; /* the line's form, e.g. "NAME;KIND;shape as text" */
} DataLoad;

/* Inserts the rows of the data file at `path` on `stream` (its state set
 * when it needs one), shapes in a coordinate reference over `extent`, and
 * closes the stream. -79 for a file that cannot be read or a line of
 * another form, which `result` names; else how many rows it wrote. */
VL_ERROR_CODE load_data_file(VL_STREAM *stream, const DataLoad *load, const VL_ENVELOPE *extent,
                             const char *path, char result[STEP_RESULT_SIZE]);

#ifdef __cplusplus
}
#endif

#endif
