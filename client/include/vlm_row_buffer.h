/* The stream row buffer: the producing side packs many rows into one
 * block, sends it in one exchange, and the other side unpacks the rows one
 * at a time. Rows are native images (little-endian, packed) or XDR images
 * in the same block; the mode is fixed at creation.
 *
 * Row image: one indicator per column, one int32 per row id, then each
 * present value (indicator 2) that is not a large object by type, then the
 * large-object pieces of the row (int32 length and the bytes, XDR padded
 * to a multiple of 4).
 *
 * Everything read from a peer is checked before use: the header's bytes
 * used against the capacity, its row count and partial-blob column, and
 * every count inside a row against the bytes left and the room of the
 * value it fills; a damaged buffer gives -10. */
#ifndef VLM_ROW_BUFFER_H
#define VLM_ROW_BUFFER_H

#include "gk_types.h"
#include "vlm_error.h"
#include "vlm_row.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CHANLSYS CHANLSYS;
typedef struct SB_Buffer SB_Buffer;

/* Statuses of the row buffer; they never reach a public caller. */
#define SB_FULL          (-3001) /* the row or piece does not fit, or a limit is reached */
#define SB_EMPTY         (-3002) /* no more rows, and more buffers follow */
#define SB_OUT_OF_BAND   (-3003) /* the row is larger than an empty buffer */
#define SB_BLOBS_FOLLOW  (-3004) /* row stored; its large objects must be added */
#define SB_BLOB_NOT_HERE (-3005) /* the large object is not, or not wholly, here */
#define SB_WRONG_TYPE    (-3006) /* the operation does not suit the buffer's type */

/* Buffer types. */
#define SB_TYPE_READ 1
#define SB_TYPE_FILL 2

/* Encodings. */
#define SB_NATIVE 0
#define SB_XDR    1

/* Columns of large objects in XDR rows have indexes below this. */
#define SB_MAX_XDR_BLOB_COLUMNS 256
/* The partial-blob column of a buffer that has none. */
#define SB_NO_COLUMN (-1)

/* Bit of the coordinate-reference prefix word: a reference follows. */
#define SB_COORDREF_FOLLOWS 0x10000000

/* A buffer of `max_size` bytes taking the channel's peer release (0
 * without a channel). 0; -66 (a size or limit negative, size below the
 * threshold, no out pointer, type not 1 or 2); -999. */
VL_ERROR_CODE SB_init(int16_t type, int32_t fill_threshold, int32_t max_size, int32_t row_limit,
                      int32_t encoding, CHANLSYS *channel, SB_Buffer **buffer);
void SB_free(SB_Buffer *buffer);
void SB_reset(SB_Buffer *buffer);
/* 0; -66 null buffer or another type; -1 the buffer holds bytes; -999. */
VL_ERROR_CODE SB_set_type(SB_Buffer *buffer, int16_t type);
/* -66 null buffer, -3006 unless a fill buffer. */
VL_ERROR_CODE SB_set_last_buffer(SB_Buffer *buffer);
VL_ERROR_CODE SB_set_error(SB_Buffer *buffer, VL_ERROR_CODE status);
void SB_info(const SB_Buffer *buffer, int32_t *fill_threshold, int32_t *max_size,
             int32_t *row_limit, int32_t *encoding);
int32_t SB_is_out_of_band(const SB_Buffer *buffer);
int32_t SB_is_empty(const SB_Buffer *buffer);
int32_t SB_is_last(const SB_Buffer *buffer);
int32_t SB_get_partial_blob_column_id(const SB_Buffer *buffer);
int32_t SB_get_object_count(const SB_Buffer *buffer);
int32_t SB_get_bytes_used(const SB_Buffer *buffer);
/* The read or write position (native: offset in the block; XDR: stream
 * position). The get stores it in *position too. */
int32_t SB_get_position(const SB_Buffer *buffer, int32_t *position);
/* 0; -66 for a null buffer or a position outside the block. */
VL_ERROR_CODE SB_set_position(SB_Buffer *buffer, int32_t position);

/* Where a fill buffer stands between two rows, to drop what was packed
 * after it. */
typedef struct SB_Mark {
  int32_t bytes_used;
  int32_t row_count;
  int32_t position;
} SB_Mark;
void SB_mark(const SB_Buffer *buffer, SB_Mark *mark);
/* Drops the rows and pieces packed after `mark`, the rows before it kept.
 * 0; -66 for a null argument or a mark past what the buffer holds. */
VL_ERROR_CODE SB_rewind(SB_Buffer *buffer, const SB_Mark *mark);

/* Packs a row into a fill buffer; with `check`, a buffer past its fill
 * threshold or at its row limit is full. 0; -3004 (the row has
 * large-object columns); -3001; -3003 (out-of-band flag set, nothing
 * written); -3006; -66; -999; -10 a value that cannot be written; -1 a
 * column type outside 1-15; -114 a large-object column at index 256 or
 * above in XDR mode. */
VL_ERROR_CODE SB_put_row(const Row_Pointers *row, int32_t check, SB_Buffer *buffer);
/* Writes the prefix word and, with SB_COORDREF_FOLLOWS, the coordinate
 * reference and its text, before the row that SB_put_row then adds. */
VL_ERROR_CODE SB_put_coordref(const Row_Pointers *row, int32_t prefix, const VL_COORDREF *coordref,
                              int32_t check, SB_Buffer *buffer);
/* Appends `length` bytes of the large object of `column`; piece flag 3
 * ends the value. 0; -3001 (nothing written, an open piece of the column
 * is closed); -3006; -66; -10; -1. */
VL_ERROR_CODE SB_put_blob(int32_t length, const void *bytes, int16_t column, int16_t piece_flag,
                          SB_Buffer *buffer);
#define SB_LAST_PIECE 3

/* Unpacks the next row. 0; -4 (no more rows, last buffer); -3002; -3003;
 * -3006; -66; -10 (a damaged buffer); -999; -1 (a type outside 1-15).
 * After a failure the read position stays at the start of the row. */
VL_ERROR_CODE SB_get_row(SB_Buffer *buffer, Row_Pointers *row);
/* Reads the prefix word and, when it says so, the coordinate reference,
 * whose text goes into a 1024-byte buffer of its own. 0; -4; -3002;
 * -3003; -3006; -66; -10; -13. */
VL_ERROR_CODE SB_get_coordref(int32_t *prefix, VL_COORDREF *coordref, SB_Buffer *buffer);
/* Copies the current row's piece of a large object into `value`; its
 * blob_buffer (heap memory or NULL) is reallocated to the piece, and at
 * least VLS_BLOB_SEGMENT_SIZE bytes, when blob_length is below the piece.
 * 0; -3005 (value's length 0 when nothing is here; the piece when it is
 * only the start); -1004 NULL value; -114 not a large object; -3006; -66;
 * -10; -999. */
VL_ERROR_CODE SB_get_blob(SB_Buffer *buffer, const Row_Pointers *row, int16_t column,
                          VL_BLOB_INFO *value);

/* Sends the buffer and flushes the channel. 0 or -10. */
VL_ERROR_CODE SB_send_buffer(CHANLSYS *channel, SB_Buffer *buffer);
/* Resets the buffer and reads one: 0; the peer's status when not 0; -999;
 * -10 (also for a header the buffer cannot hold). */
VL_ERROR_CODE SB_receive_buffer(CHANLSYS *channel, SB_Buffer *buffer);

#ifdef __cplusplus
}
#endif

#endif
