/* The steps of fetching that the stream requests share. Columns count
 * from 0. None checks a handle or takes a lock; each returns a status and
 * leaves the status return to its caller. */
#ifndef VLM_FETCH_OPS_H
#define VLM_FETCH_OPS_H

#include "vlm_error.h"
#include "vlm_raster_records.h"
#include "vlm_row.h"
#include "vlm_shape.h"
#include "vlm_stream.h"
#include "vlm_xmldoc.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The next row from the row buffer, a new batch (request 52) or out of
 * band, then the bound columns. -4 at the end of the rows. */
VL_ERROR_CODE VLS_stream_next_buffer(VL_STREAM *stream);
/* Copies each bound column of the current row into its variable. */
VL_ERROR_CODE VLS_stream_fill_bound_columns(VL_STREAM *stream);
/* The getters' checks of column `index` for type `type`; marks the column
 * read. 0; -1004 for a NULL value; -65, -113, -66, -114, -32. */
VL_ERROR_CODE VLS_stream_check_get_column(VL_STREAM *stream, int32_t index, int32_t type,
                                          const void *output);
/* Decodes the row's shape value (compact form) into `target` with the
 * column's shape-type mask `flags`, lending it the target's point arrays. */
VL_ERROR_CODE VLS_stream_unpack_shape(VL_STREAM *stream, VL_SHAPE *value, int32_t flags,
                                      VL_SHAPE *target);
/* The large object of column `index` into `lob` (buffer grown or made),
 * from the row buffer or, when it stayed behind, from the worker (request
 * 51); an empty value marks the row's indicator NULL. */
VL_ERROR_CODE VLS_stream_get_lob(VL_STREAM *stream, int32_t index, VL_BLOB_INFO *lob);
/* The XML value of column `index` into `document`. */
VL_ERROR_CODE VLS_stream_get_xml_value(VL_STREAM *stream, int32_t index, VL_XMLDOC *document);
/* The raster value of column `index` (peer release 90000 on) into a
 * read-mode raster attribute. */
VL_ERROR_CODE VLS_stream_fill_rasterattr(VL_STREAM *stream, int32_t index,
                                         VL_RASTERATTR *attribute);

#ifdef __cplusplus
}
#endif

#endif
