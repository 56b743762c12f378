/* The public operations on streams: making one (or taking an idle one
 * from the connection's pool), freeing it back to the pool, closing its
 * current operation, and the connection's stream buffer sizes. Each VL_x
 * calls its implementation VL_x_API. A stream's operations are serialised
 * by its connection's lock. */
#ifndef VLM_STREAM_API_H
#define VLM_STREAM_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_stream.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A stream of the connection: an idle one of its pool when it has one (no
 * request), else a new one from the worker, with a read row buffer and a
 * tile buffer from the pool. 0 with *stream set; -65 for a null cell; on
 * any failure *stream is NULL: -1 when the worker gives no stream id, the
 * worker's status, -10, -13. */
VL_ERROR_CODE VL_stream_create(VL_CONNECTION *handle, VL_STREAM **stream);
VL_ERROR_CODE VL_stream_create_API(VL_CONNECTION *handle, VL_STREAM **stream);

/* Closes the stream and keeps it idle in the pool while no more idle
 * streams than the pool size exist (without reset when bit 30 of the
 * pool size is set); otherwise, and for a stream marked by
 * VL_connection_set_stream_spec, deletes it on the worker. The handle is
 * gone afterwards: using it gives -107. */
VL_ERROR_CODE VL_stream_free(VL_STREAM *stream);
VL_ERROR_CODE VL_stream_free_API(VL_STREAM *stream);

/* Ends the stream's current operation and gives its buffers back to the
 * pool; `reset` also clears its settings (spatial constraints, log-file
 * and row-locking settings, output coordinate reference). The worker's
 * status. A pooled handle gives -107, recorded in its last error. */
VL_ERROR_CODE VL_stream_close(VL_STREAM *stream, int32_t reset);
VL_ERROR_CODE VL_stream_close_API(VL_STREAM *stream, int32_t reset);

/* *stream_handle gets the stream's connection. -65 for a null cell. */
VL_ERROR_CODE VL_stream_get_connection(VL_STREAM *stream, VL_CONNECTION **stream_handle);
VL_ERROR_CODE VL_stream_get_connection_API(VL_STREAM *stream, VL_CONNECTION **stream_handle);

/* *in_progress gets 1 while an operation is set up, executed or
 * fetching, else 0. -65 for a null cell. */
VL_ERROR_CODE VL_stream_in_progress(VL_STREAM *stream, int32_t *in_progress);
VL_ERROR_CODE VL_stream_in_progress_API(VL_STREAM *stream, int32_t *in_progress);

/* Sends the buffer sizes (a field of 0 keeps the worker's value, except
 * the pool size) and keeps the pool size; idle streams are deleted and
 * busy ones are deleted when freed, their buffers having the old sizes. A
 * 3.0 peer takes neither pool size nor raster buffer size, and the pool
 * size becomes 0. -65 for a null spec; -10; the worker's status. */
VL_ERROR_CODE VL_connection_set_stream_spec(VL_CONNECTION *handle, const VL_STREAM_SPEC *spec);
VL_ERROR_CODE VL_connection_set_stream_spec_API(VL_CONNECTION *handle, const VL_STREAM_SPEC *spec);
/* The worker's current sizes, all ten. -65 for a null spec; -10. */
VL_ERROR_CODE VL_connection_get_stream_spec(VL_CONNECTION *handle, VL_STREAM_SPEC *spec);
VL_ERROR_CODE VL_connection_get_stream_spec_API(VL_CONNECTION *handle, VL_STREAM_SPEC *spec);

#ifdef __cplusplus
}
#endif

#endif
