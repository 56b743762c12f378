/* Row data that crosses a channel outside the row buffer, value by value
 * through the channel operations: a row too large for an empty buffer,
 * a large object in segments of at most VLS_BLOB_SEGMENT_SIZE bytes, and
 * the values of a stream's bound parameters. */
#ifndef VLM_ROW_TRANSFER_H
#define VLM_ROW_TRANSFER_H

#include "vlm_error.h"
#include "vlm_row.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CHANLSYS CHANLSYS;

/* Indicators, row ids, then each present value by type; flushes. 0;
 * -3004 (the row has large-object columns, sent next as direct large
 * objects); -10; -66 (a present value without storage); -107 (a type
 * outside 1-15). */
VL_ERROR_CODE VLS_write_out_of_band_row(CHANLSYS *channel, const Row_Pointers *row);
/* Reads what the writer sent into the row's own storage and points each
 * present value at it (a value that pointed into a row buffer no longer
 * does; `reset_pointers` is accepted for callers that ask for it). The
 * indicator count must be the row's column count. 0, -10, -999, -107. */
VL_ERROR_CODE VLS_read_out_of_band_row(CHANLSYS *channel, Row_Pointers *row,
                                       int32_t reset_pointers);

/* Segments of at most VLS_BLOB_SEGMENT_SIZE bytes, the last flagged, then
 * the end with the total. 0, -66 (bytes missing), -10. */
VL_ERROR_CODE VLS_write_direct_blob(CHANLSYS *channel, const VL_BLOB_INFO *blob);
/* Reads a large object's segments to the end, whatever happens to them:
 * - no descriptor, discard 0: appended at blob_length in blob_buffer
 *   (heap memory, grown), or with keep_buffer in the caller's block of
 *   VLS_BLOB_SEGMENT_SIZE bytes;
 * - a descriptor (discard 0): each segment written to it;
 * - discard: dropped.
 * With a descriptor or discard and keep_buffer 0, blob_buffer becomes a
 * new block of VLS_BLOB_SEGMENT_SIZE bytes; blob_length counts every byte
 * received. 0; -79 (the descriptor refused bytes); -1 (keep_buffer and a
 * value longer than the caller's block: the rest is dropped); -10; -999. */
VL_ERROR_CODE VLS_read_direct_blob(CHANLSYS *channel, int32_t keep_buffer, int32_t discard,
                                   int32_t fd, VL_BLOB_INFO *blob);

/* Each parameter's indicator and, when it is 2, its value by type (1-5,
 * 7, 11, 12, 14); the write flushes. 0, -10, -65, -107. */
VL_ERROR_CODE VLS_write_parameter_data(CHANLSYS *channel, const Row_Pointers *row);
VL_ERROR_CODE VLS_read_parameter_data(CHANLSYS *channel, Row_Pointers *row);

#ifdef __cplusplus
}
#endif

#endif
