/* The values of the columns a write stream sends: set for the next row
 * with a typed setter (the value is copied into the stream and applies
 * to one row), or bound once to the program's variable and indicator
 * (read at every execute); and the dynamic parameters of a statement. */
#ifndef VLM_COLUMN_VALUES_API_H
#define VLM_COLUMN_VALUES_API_H

#include "vlm_error.h"
#include "vlm_lob_info.h"
#include "vlm_row.h"
#include "vlm_stream.h"
#include "vlm_xmldoc.h"

#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

struct VL_SHAPE;

/* The setters: `column` counts from 1; a NULL value makes the column
 * NULL. -113 the stream is not set up for a write; -128 another
 * operation; -66 no such column; -114 the column has another type; -32
 * the column is bound; -170 the system-maintained row id; -41 a string
 * longer than the column, a large object without buffer or with a
 * negative length (odd for a national CLOB); -80 above the connection's
 * largest BLOB; a large object of length 0 is NULL. A failed setter
 * leaves the column as it was. */
VL_ERROR_CODE VL_stream_set_smallint(VL_STREAM *stream, int16_t column, const int16_t *short_val);
VL_ERROR_CODE VL_stream_set_integer(VL_STREAM *stream, int16_t column, const int32_t *int_val);
VL_ERROR_CODE VL_stream_set_float(VL_STREAM *stream, int16_t column, const float *float_val);
VL_ERROR_CODE VL_stream_set_double(VL_STREAM *stream, int16_t column, const double *double_val);
VL_ERROR_CODE VL_stream_set_string(VL_STREAM *stream, int16_t column, const char *string_val);
VL_ERROR_CODE VL_stream_set_blob(VL_STREAM *stream, int16_t column, const VL_BLOB_INFO *blob_val);
VL_ERROR_CODE VL_stream_set_date(VL_STREAM *stream, int16_t column, const struct tm *date_val);
/* The shape is checked and compressed now (-134, -138, -139, the kind
 * checks); the program's shape is not kept. */
VL_ERROR_CODE VL_stream_set_shape(VL_STREAM *stream, int16_t column, struct VL_SHAPE *shape_val);
VL_ERROR_CODE VL_stream_set_xml(VL_STREAM *stream, int16_t column, const VL_XMLDOC *xml_val);
VL_ERROR_CODE VL_stream_set_int64(VL_STREAM *stream, int16_t column, const int64_t *int64_val);
/* The 38-character text form. */
VL_ERROR_CODE VL_stream_set_uuid(VL_STREAM *stream, int16_t column, const char *uuid_val);
/* The copy holds exactly clob_length bytes: the text up to its NUL, then
 * zeros. */
VL_ERROR_CODE VL_stream_set_clob(VL_STREAM *stream, int16_t column, const VL_CLOB_INFO *clob_val);
VL_ERROR_CODE VL_stream_set_nstring(VL_STREAM *stream, int16_t column, const uint16_t *string_val);
VL_ERROR_CODE VL_stream_set_nclob(VL_STREAM *stream, int16_t column,
                                  const VL_NCLOB_INFO *nclob_val);
VL_ERROR_CODE VL_stream_set_smallint_API(VL_STREAM *stream, int16_t column,
                                         const int16_t *short_val);
VL_ERROR_CODE VL_stream_set_integer_API(VL_STREAM *stream, int16_t column, const int32_t *int_val);
VL_ERROR_CODE VL_stream_set_float_API(VL_STREAM *stream, int16_t column, const float *float_val);
VL_ERROR_CODE VL_stream_set_double_API(VL_STREAM *stream, int16_t column, const double *double_val);
VL_ERROR_CODE VL_stream_set_string_API(VL_STREAM *stream, int16_t column, const char *string_val);
VL_ERROR_CODE VL_stream_set_blob_API(VL_STREAM *stream, int16_t column,
                                     const VL_BLOB_INFO *blob_val);
VL_ERROR_CODE VL_stream_set_date_API(VL_STREAM *stream, int16_t column, const struct tm *date_val);
VL_ERROR_CODE VL_stream_set_shape_API(VL_STREAM *stream, int16_t column,
                                      struct VL_SHAPE *shape_val);
VL_ERROR_CODE VL_stream_set_xml_API(VL_STREAM *stream, int16_t column, const VL_XMLDOC *xml_val);
VL_ERROR_CODE VL_stream_set_int64_API(VL_STREAM *stream, int16_t column, const int64_t *int64_val);
VL_ERROR_CODE VL_stream_set_uuid_API(VL_STREAM *stream, int16_t column, const char *uuid_val);
VL_ERROR_CODE VL_stream_set_clob_API(VL_STREAM *stream, int16_t column,
                                     const VL_CLOB_INFO *clob_val);
VL_ERROR_CODE VL_stream_set_nstring_API(VL_STREAM *stream, int16_t column,
                                        const uint16_t *string_val);
VL_ERROR_CODE VL_stream_set_nclob_API(VL_STREAM *stream, int16_t column,
                                      const VL_NCLOB_INFO *nclob_val);
/* The setters' common road, with the handle check and the stream's
 * return; `type` is the setter's column type. */
VL_ERROR_CODE VLS_stream_set_value(VL_STREAM *stream, int16_t column, int32_t type,
                                   const void *value);

/* Binds `column` (from 1) to the program's `data` and `indicator` (1
 * NULL, 2 a value; `data` may be NULL while the indicator says NULL); the
 * stream reads and checks them at every execute, and the binding lasts
 * for the operation. -113; -128; -66 no such column (the row id of an
 * update by row id is bound already); -65 no indicator; -134 data of a
 * shape column that is not a shape; -32 a column set for this row. */
VL_ERROR_CODE VL_stream_bind_input_column(VL_STREAM *stream, int16_t column, void *data,
                                          int16_t *indicator);
VL_ERROR_CODE VL_stream_bind_input_column_API(VL_STREAM *stream, int16_t column, void *data,
                                              int16_t *indicator);

/* Dynamic parameter `position` (from 1) of the stream's statement (a
 * query, an update by where clause or a table delete, or a fresh stream
 * that will be one): its type and length, the program's value and
 * indicator. Before the first execute the parameter list grows to the
 * position; afterwards only existing positions are taken (-66). Every
 * position up to the highest must be bound before the execute (else it
 * gives -66 and sends nothing). -88 a worker below release 9.0; -113;
 * -128; -66; -65 no indicator; -53 a large object, shape, raster or XML
 * type; -13. */
VL_ERROR_CODE VL_stream_set_dynamic_bind(VL_STREAM *stream, int16_t position, int32_t vlm_type,
                                         int32_t length, void *data, int16_t *indicator);
VL_ERROR_CODE VL_stream_set_dynamic_bind_API(VL_STREAM *stream, int16_t position, int32_t vlm_type,
                                             int32_t length, void *data, int16_t *indicator);

#ifdef __cplusplus
}
#endif

#endif
