/* Operations on streams and the connection's buffer pool that the stream
 * requests share. None checks a handle or takes a lock: the caller has
 * checked the stream (VLS_stream_ok) or the connection and holds its
 * lock, and ends its request through VLS_stream_return or
 * VLS_connection_return. */
#ifndef VLM_STREAM_OPS_H
#define VLM_STREAM_OPS_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_stream.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bit 30 of the pool size word: a stream going back to the pool keeps its
 * settings (it is closed without reset). The limit of idle streams and of
 * idle buffers of each kind is the word without it. */
#define VLS_POOL_KEEP_SETTINGS    0x40000000
#define VLS_pool_limit(pool_size) ((int32_t)((pool_size) & ~VLS_POOL_KEEP_SETTINGS))

/* Streams of the connection with in_use 0. 0; -65 for a null count. */
VL_ERROR_CODE VLS_num_streams_in_pool(const VL_CONNECTION *connection, int32_t *count);

/* Ends the stream's operation with request 46: gives the unused row ids
 * back, frees the per-column records, the row and its binds, returns both
 * buffers to the pool; with `reset` state 1 and operation 6 and the
 * settings cleared, without it state 0 (unless 1) and the settings kept.
 * The worker's status, or -10 (the local clean-up is done whatever the
 * worker says). */
VL_ERROR_CODE VLS_stream_close(VL_STREAM *stream, int32_t reset);
/* Deletes the stream on the worker (request 45) and, when it agrees,
 * unlinks and frees it with everything it owns (its buffers go back to
 * the pool). -107 when the stream is not in its connection's list; -10;
 * the worker's status (the stream then stays whole and listed). */
VL_ERROR_CODE VLS_stream_delete(VL_STREAM *stream);
/* Gives the rest of an insert's reserved row-id range back (request 84)
 * when the stream holds one for a table with a system-maintained row-id
 * column; does nothing otherwise. 0; the command's failure; -10. */
VL_ERROR_CODE VLS_stream_return_rowids(VL_STREAM *stream);
/* Frees every stream from `first` on along `next` with everything it owns,
 * and the whole buffer pool of their connection, without any request. For
 * the connection's destruction. */
void VLS_destroy_streams(VL_STREAM *first);

/* Kinds of buffer asked of the pool. */
#define VLS_POOL_ROW_FILL 0
#define VLS_POOL_ROW_READ 1
#define VLS_POOL_TILE     2

/* A free buffer of the pool whose sizes are exactly those of `spec` (row
 * buffers: min_size, max_size and min_objects; tile buffers:
 * raster_buffer_size), switched to the kind's type, or a new one. 0 with
 * *entry set; -13; the buffer's own status (-66 for sizes it refuses). */
VL_ERROR_CODE VLS_pool_buffer_get(VL_CONNECTION *connection, int32_t kind,
                                  const VL_STREAM_SPEC *spec, Pool_Buffer **entry);
/* Gives an entry in use back: it is emptied and kept while fewer free
 * entries of its kind than the pool limit exist, else freed; *entry
 * becomes NULL. A free entry is left as it is. */
void VLS_pool_buffer_put(VL_CONNECTION *connection, Pool_Buffer **entry);
/* Frees every entry of the connection's pool whatever its state. */
void VLS_pool_buffer_free_all(VL_CONNECTION *connection);

/* Modes of VLS_stream_get_buffers. */
#define VLS_BUFFERS_READ 1
#define VLS_BUFFERS_FILL 2
/* Makes sure the stream has a row buffer of the mode's type and, when its
 * tile buffers have a size (not for a 3.0 peer), a tile buffer. 0; -66
 * for another mode; the pool's failure (the first one). */
VL_ERROR_CODE VLS_stream_get_buffers(VL_STREAM *stream, int32_t mode);

/* Reads a query's result description after the worker's status 0: the
 * column definitions, the row buffer (read mode), for each shape column
 * its shape-type mask and coordinate reference, for a raster column its
 * raster column id when `raster_ids` is set, then zeroed binds. The old
 * description is released first; the parameters stay. 0; -1 for column
 * definitions that could not be read; -10; -13; a mapped geometry
 * status; the buffer pool's failure. */
VL_ERROR_CODE VLS_stream_read_result_columns(VL_STREAM *stream, int32_t raster_ids);

/* Sends the stream's dynamic parameters after the stream id of an
 * execute: nothing to a peer below release 90000; the definitions first
 * for an update by where clause, a set row or a table delete being run
 * for the first time; then the values when there are parameters. -128
 * for parameters on another operation than those and the queries; -10. */
VL_ERROR_CODE VLS_stream_write_parameters(VL_STREAM *stream);
/* Before an execute: a query, an update by where clause or a table
 * delete whose dynamic parameters include a position never bound gives
 * -66 (nothing is sent then); 0 otherwise. */
VL_ERROR_CODE VLS_stream_check_parameters(const VL_STREAM *stream);

/* The execute steps of the write operations: the current row sent (or
 * buffered) with request `code` (60 insert, 62 update by where clause or
 * set row, 63 update by id, 128 a plug-in's input row), and the table
 * delete. The worker's status. */
VL_ERROR_CODE VLS_stream_execute_rows(VL_STREAM *stream, int32_t code);
VL_ERROR_CODE VLS_stream_execute_delete_table(VL_STREAM *stream);

/* Zeroes the first `count` column binds (kind, data, indicator). */
void VLS_init_column_bind_info(int16_t count, Column_Bind *binds);

#ifdef __cplusplus
}
#endif

#endif
