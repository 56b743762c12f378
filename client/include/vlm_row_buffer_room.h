/* A large-object piece written in place: the caller reads the piece
 * straight into the fill buffer and then hands that place to SB_put_blob,
 * which keeps the bytes where they are. */
#ifndef VLM_ROW_BUFFER_ROOM_H
#define VLM_ROW_BUFFER_ROOM_H

#include "vlm_row_buffer.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Where SB_put_blob would put up to `length` bytes of `column`'s piece:
 * 0 and *room when they fit; SB_FULL when they do not (nothing changed;
 * SB_put_blob may still take a shorter piece); -3006; -66; -999. */
VL_ERROR_CODE SB_blob_room(SB_Buffer *buffer, int16_t column, int32_t length, void **room);

#ifdef __cplusplus
}
#endif

#endif
