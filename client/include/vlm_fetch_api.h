/* The public operations that take the rows of an executed stream: fetch
 * the next row, fetch one row by its id, bind program variables to result
 * columns, read the current row's values column by column (columns count
 * from 1), and the row's spatial filter masks. Each VL_x calls VL_x_API.
 * A getter gives -1004 for a NULL value and leaves its output as it was;
 * -113 unless a row is current, -66 for a column outside the result,
 * -114 for a getter of another type, -32 for a bound column. */
#ifndef VLM_FETCH_API_H
#define VLM_FETCH_API_H

#include "vlm_error.h"
#include "vlm_lob_info.h"
#include "vlm_raster_records.h"
#include "vlm_row.h"
#include "vlm_shape.h"
#include "vlm_stream.h"
#include "vlm_xmldoc.h"

#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the next row current; -4 after the last one (the stream is then
 * finished and its buffers go back to the pool). Any failure finishes the
 * stream. */
VL_ERROR_CODE VL_stream_fetch(VL_STREAM *stream);
VL_ERROR_CODE VL_stream_fetch_API(VL_STREAM *stream);
/* Request 57: the row `feature_id` of `table` (at most 226 characters)
 * with `num_attributes` columns (1-256) becomes current on an idle
 * stream; with the log-file-only setting, or row-locking actions that only
 * lock, no row is read. */
VL_ERROR_CODE VL_stream_fetch_row(VL_STREAM *stream, const char *table, int32_t feature_id,
                                  int16_t num_attributes, char **columns);
VL_ERROR_CODE VL_stream_fetch_row_API(VL_STREAM *stream, const char *table, int32_t feature_id,
                                      int16_t num_attributes, char **columns);
/* From the next fetch on, each row's value of `column` is copied into
 * `data` (for a shape column a live VL_SHAPE, -134 otherwise) and
 * *indicator set to 1 (NULL: `data` keeps its value) or 2. A string
 * variable needs room for the column's size and a NUL. Needs a defined or
 * executed read (-113, -128 for a stream that writes). */
VL_ERROR_CODE VL_stream_bind_output_column(VL_STREAM *stream, int16_t column, void *data,
                                           int16_t *indicator);
VL_ERROR_CODE VL_stream_bind_output_column_API(VL_STREAM *stream, int16_t column, void *data,
                                               int16_t *indicator);

VL_ERROR_CODE VL_stream_get_smallint(VL_STREAM *stream, int16_t column, int16_t *short_val);
VL_ERROR_CODE VL_stream_get_smallint_API(VL_STREAM *stream, int16_t column, int16_t *short_val);
VL_ERROR_CODE VL_stream_get_integer(VL_STREAM *stream, int16_t column, int32_t *int_val);
VL_ERROR_CODE VL_stream_get_integer_API(VL_STREAM *stream, int16_t column, int32_t *int_val);
VL_ERROR_CODE VL_stream_get_float(VL_STREAM *stream, int16_t column, float *float_val);
VL_ERROR_CODE VL_stream_get_float_API(VL_STREAM *stream, int16_t column, float *float_val);
VL_ERROR_CODE VL_stream_get_double(VL_STREAM *stream, int16_t column, double *double_val);
VL_ERROR_CODE VL_stream_get_double_API(VL_STREAM *stream, int16_t column, double *double_val);
VL_ERROR_CODE VL_stream_get_int64(VL_STREAM *stream, int16_t column, int64_t *int64_val);
VL_ERROR_CODE VL_stream_get_int64_API(VL_STREAM *stream, int16_t column, int64_t *int64_val);
/* The text and its NUL; `char_val` needs room for the column's size + 1. */
VL_ERROR_CODE VL_stream_get_string(VL_STREAM *stream, int16_t column, char *char_val);
VL_ERROR_CODE VL_stream_get_string_API(VL_STREAM *stream, int16_t column, char *char_val);
/* 16-bit units and their terminator; room for the column's size + 1. */
VL_ERROR_CODE VL_stream_get_nstring(VL_STREAM *stream, int16_t column, uint16_t *wchar_val);
VL_ERROR_CODE VL_stream_get_nstring_API(VL_STREAM *stream, int16_t column, uint16_t *wchar_val);
/* The whole broken-down time of the host. */
VL_ERROR_CODE VL_stream_get_date(VL_STREAM *stream, int16_t column, struct tm *date_val);
VL_ERROR_CODE VL_stream_get_date_API(VL_STREAM *stream, int16_t column, struct tm *date_val);
/* Exactly 39 bytes: the 38-character form and a NUL. */
VL_ERROR_CODE VL_stream_get_uuid(VL_STREAM *stream, int16_t column, char *uuid_val);
VL_ERROR_CODE VL_stream_get_uuid_API(VL_STREAM *stream, int16_t column, char *uuid_val);
/* Large objects: once per row (-113 the second time); an empty value is
 * -1004. A NULL buffer gets a new one the caller frees. */
VL_ERROR_CODE VL_stream_get_blob(VL_STREAM *stream, int16_t column, VL_BLOB_INFO *blob);
VL_ERROR_CODE VL_stream_get_blob_API(VL_STREAM *stream, int16_t column, VL_BLOB_INFO *blob);
VL_ERROR_CODE VL_stream_get_clob(VL_STREAM *stream, int16_t column, VL_CLOB_INFO *clob);
VL_ERROR_CODE VL_stream_get_clob_API(VL_STREAM *stream, int16_t column, VL_CLOB_INFO *clob);
VL_ERROR_CODE VL_stream_get_nclob(VL_STREAM *stream, int16_t column, VL_NCLOB_INFO *nclob);
VL_ERROR_CODE VL_stream_get_nclob_API(VL_STREAM *stream, int16_t column, VL_NCLOB_INFO *nclob);
/* The document's text (no NUL added); its buffer grows as needed. */
VL_ERROR_CODE VL_stream_get_xml(VL_STREAM *stream, int16_t column, VL_XMLDOC *xml_val);
VL_ERROR_CODE VL_stream_get_xml_API(VL_STREAM *stream, int16_t column, VL_XMLDOC *xml_val);
/* The decoded shape, projected into the output coordinate reference when
 * the stream has one; -27 for a kind above 999 (the shape is filled). */
VL_ERROR_CODE VL_stream_get_shape(VL_STREAM *stream, int16_t column, VL_SHAPE *shape);
VL_ERROR_CODE VL_stream_get_shape_API(VL_STREAM *stream, int16_t column, VL_SHAPE *shape);
/* One entry per spatial filter of the query; -130 when it set none. */
VL_ERROR_CODE VL_stream_get_spatial_masks(VL_STREAM *stream, int32_t *masks);
VL_ERROR_CODE VL_stream_get_spatial_masks_API(VL_STREAM *stream, int32_t *masks);

#ifdef __cplusplus
}
#endif

#endif
