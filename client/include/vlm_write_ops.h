/* The steps of a stream's row writes that the write operations share:
 * row ids from reserved ranges, the checks of bound values, packing rows
 * into the row buffer, large objects sent in segments, and the flush of
 * buffered rows. As in vlm_stream_ops.h, none checks a handle or takes a
 * lock. */
#ifndef VLM_WRITE_OPS_H
#define VLM_WRITE_OPS_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_stream.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct VL_SHAPE;

/* Reads the column description that follows a set-up's status 0 and
 * makes the stream ready for `operation`: columns, the raster column id,
 * the fill row buffer, per shape column its mask and coordinate
 * reference, the row with every column NULL, zeroed binds, then state 2. 0;
 * -10; -13; a mapped geometry status; the buffer pool's failure. After
 * a failure the stream keeps its state and operation, and what was built
 * stays for the close (or the next set-up) to free. */
VL_ERROR_CODE VLS_stream_init_insert_update(VL_STREAM *stream, int32_t operation);

/* Reserves a range of row ids for the stream's registration (request
 * 83). 0; the worker's status; -10. */
VL_ERROR_CODE VLS_stream_get_rowid_range(VL_STREAM *stream);
/* Gives the next reserved id to column `index` (a set value for this
 * row); nothing when no id is left. */
void VLS_stream_assign_rowid(VL_STREAM *stream, int16_t index);

/* Takes the value of bound column `index` into the row and checks it.
 * 0; -91, -65, -41, -80, -128, -13; a shape's or raster's failure. */
VL_ERROR_CODE VLS_stream_take_bound_value(VL_STREAM *stream, int16_t index);

/* Packs the current row into the row buffer, sending a full buffer
 * first (`retry` marks the attempt after such a send). 0; -1 for a row
 * that does not fit a freshly sent buffer; -10; -13; the worker's
 * status. */
VL_ERROR_CODE VLS_stream_buffer_row(VL_STREAM *stream, int32_t retry);
/* Sends the row's large objects from `first_column` on as direct
 * segments. 0; -10; -66. */
VL_ERROR_CODE VLS_stream_send_blobs(VL_STREAM *stream, int16_t first_column);

/* Sends the stream's buffered rows (request 68) and reads the worker's
 * final status. The caller has checked the operation and the state. 0;
 * -10; the worker's status. */
VL_ERROR_CODE VLS_stream_flush(VL_STREAM *stream);
/* 1 when the stream holds buffered rows a close must send first:
 * `operation` insert or update by id (or, with `plugin_calls`, a
 * plug-in call), write mode 1, state 3 and a row buffer that is not
 * empty. */
int32_t VLS_stream_has_pending_rows(const VL_STREAM *stream, int32_t plugin_calls);
/* For each buffered insert or update by id that was executed: its flush
 * and, with `return_rowids`, its unused row ids given back. With
 * `stop_on_error` the first failure is returned, else failures are
 * passed over. */
VL_ERROR_CODE VLS_flush_all_streams(VL_CONNECTION *connection, int32_t stop_on_error,
                                    int32_t return_rowids);
/* Drops the rows buffered and not yet sent by those streams. 0. */
VL_ERROR_CODE VLS_discard_all_streams(VL_CONNECTION *connection);

/* Checks the shape bound or set for column `index` (a shape handle -134,
 * the column's coordinate reference -138, a kind the column's mask allows
 * unless the stream calls a plug-in, coordinates within 32 bits unless
 * the mask has 0x80 -139) and stores its compressed form, with the
 * annotation and CAD data the mask allows, in the column's storage. 0;
 * -13; a mapped geometry status. */
VL_ERROR_CODE VLS_process_input_shape(VL_STREAM *stream, int16_t index, struct VL_SHAPE *shape);
/* Sizes `target`'s point arrays and compressed buffer for `shape` under
 * the shape-type mask `flags`, the annotation's leader line and placement
 * included when the mask allows annotation. 0; -13; a mapped geometry
 * status. */
VL_ERROR_CODE VLS_allocate_for_compression(const struct VL_SHAPE *shape, int32_t flags,
                                           struct VL_SHAPE *target);
/* The entity flags a shape's compressed form carries: z values, measures,
 * annotation, and CAD data when it holds any. */
int32_t VLS_shape_compression_flags(const struct VL_SHAPE *shape);

#ifdef __cplusplus
}
#endif

#endif
