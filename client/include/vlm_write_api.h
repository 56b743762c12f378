/* Buffered writes of a stream: the write mode, the flush of buffered
 * rows, and the ids the last inserted row and raster were given. */
#ifndef VLM_WRITE_API_H
#define VLM_WRITE_API_H

#include "vlm_error.h"
#include "vlm_stream.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* `buffered` non-zero packs the rows of an insert, an update by row id
 * or a plug-in call into the row buffer; 0 sends each row at once. Only
 * before the first execute (-113); other operations -128. */
VL_ERROR_CODE VL_stream_set_write_mode(VL_STREAM *stream, int32_t buffered);
VL_ERROR_CODE VL_stream_set_write_mode_API(VL_STREAM *stream, int32_t buffered);
/* Sends the rows buffered so far and returns the worker's status for
 * them. 0 without a request before the first execute; -128 for a stream
 * that does not buffer. */
VL_ERROR_CODE VL_stream_flush_buffered_writes(VL_STREAM *stream);
VL_ERROR_CODE VL_stream_flush_buffered_writes_API(VL_STREAM *stream);
/* The row id given to the insert's last row. -113 before any; -128 not
 * an insert; -220 no registration; -169 no system-maintained row id. */
VL_ERROR_CODE VL_stream_last_inserted_row_id(VL_STREAM *stream, int32_t *last_row_id);
VL_ERROR_CODE VL_stream_last_inserted_row_id_API(VL_STREAM *stream, int32_t *last_row_id);
/* The raster id the last raster load created. -65 null output; -113
 * before any; -128 not an insert; -296 no raster column in the row. */
VL_ERROR_CODE VL_stream_last_inserted_raster_id(VL_STREAM *stream, int32_t *last_raster_id);
VL_ERROR_CODE VL_stream_last_inserted_raster_id_API(VL_STREAM *stream, int32_t *last_raster_id);

#ifdef __cplusplus
}
#endif

#endif
