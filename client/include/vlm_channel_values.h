/* Values on a channel: each operation logs the value when interception is
 * on (a write before the transfer, a read after a successful one) and
 * hands it to the transport of the channel's kind. 0 on success, -1 for a
 * failed transfer or a channel of unknown kind, or the transport's own
 * status (-999 when a read cannot allocate). Nothing is flushed: see
 * CH_flush. Bounds are those of vlm_native_values.h and vlm_xdr_values.h. */
#ifndef VLM_CHANNEL_VALUES_H
#define VLM_CHANNEL_VALUES_H

#include "gk_types.h"
#include "vlm_channel.h"
#include "vlm_error.h"

#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Buffer sizes of the reads that fill a caller's buffer. */
#define CH_STRING_BUFFER_SIZE 4097 /* a text of up to 4096 characters and its NUL */
#define CH_UUID_BUFFER_SIZE   39

/* Largest wide text, in units with its terminator (the count is 16-bit). */
#define CH_MAX_NSTRING_UNITS 32767

VL_ERROR_CODE CH_write_long(CHANLSYS *channel, int32_t value);
VL_ERROR_CODE CH_read_long(CHANLSYS *channel, int32_t *value);
VL_ERROR_CODE CH_write_ulong(CHANLSYS *channel, uint32_t value);
VL_ERROR_CODE CH_read_ulong(CHANLSYS *channel, uint32_t *value);
VL_ERROR_CODE CH_write_int64(CHANLSYS *channel, int64_t value);
VL_ERROR_CODE CH_read_int64(CHANLSYS *channel, int64_t *value);
VL_ERROR_CODE CH_write_float(CHANLSYS *channel, float value);
VL_ERROR_CODE CH_read_float(CHANLSYS *channel, float *value);
VL_ERROR_CODE CH_write_lfloat(CHANLSYS *channel, double value);
VL_ERROR_CODE CH_read_lfloat(CHANLSYS *channel, double *value);
VL_ERROR_CODE CH_write_short(CHANLSYS *channel, int16_t value);
VL_ERROR_CODE CH_read_short(CHANLSYS *channel, int16_t *value);

/* The read's `buffer` holds CH_STRING_BUFFER_SIZE bytes; a longer text is
 * refused (-1) before anything is sent, and NULL travels as an empty text. */
VL_ERROR_CODE CH_write_string(CHANLSYS *channel, const char *text);
VL_ERROR_CODE CH_read_string(CHANLSYS *channel, char *buffer);
/* A password or scrambled password: a string on the wire, masked in the
 * intercept log. */
VL_ERROR_CODE CH_write_password(CHANLSYS *channel, const char *secret);
VL_ERROR_CODE CH_read_password(CHANLSYS *channel, char *buffer);
/* NULL may travel; the read allocates the text (free()), NULL when the
 * peer sent none. */
VL_ERROR_CODE CH_write_dynamic_string(CHANLSYS *channel, const char *text);
VL_ERROR_CODE CH_read_dynamic_string(CHANLSYS *channel, char **text);
/* A wide text travels as a 16-bit array counting its terminator; a text
 * of CH_MAX_NSTRING_UNITS units or more (terminator not counted) is
 * refused (-1) before anything is sent. The read takes the room of `buffer` in units and always
 * ends the text inside it; a longer text is refused. */
VL_ERROR_CODE CH_write_nstring(CHANLSYS *channel, const uint16_t *text);
VL_ERROR_CODE CH_read_nstring(CHANLSYS *channel, uint16_t *buffer, int32_t room);
VL_ERROR_CODE CH_write_date(CHANLSYS *channel, const struct tm *date);
VL_ERROR_CODE CH_read_date(CHANLSYS *channel, struct tm *date);
/* 38 characters; `buffer` holds CH_UUID_BUFFER_SIZE bytes. */
VL_ERROR_CODE CH_write_uuid(CHANLSYS *channel, const char *uuid);
VL_ERROR_CODE CH_read_uuid(CHANLSYS *channel, char *buffer);
VL_ERROR_CODE CH_write_envp(CHANLSYS *channel, const VL_ENVELOPE *envelope);
VL_ERROR_CODE CH_read_envp(CHANLSYS *channel, VL_ENVELOPE *envelope);
struct VL_SHAPE;
VL_ERROR_CODE CH_write_compressed_feature(CHANLSYS *channel, const struct VL_SHAPE *shape);
VL_ERROR_CODE CH_read_compressed_feature(CHANLSYS *channel, struct VL_SHAPE *shape);

/* Raw bytes of a length both sides know. */
VL_ERROR_CODE CH_write_block(CHANLSYS *channel, const void *bytes, int32_t length);
VL_ERROR_CODE CH_read_block(CHANLSYS *channel, void *buffer, int32_t length);
VL_ERROR_CODE CH_write_lfloat_array(CHANLSYS *channel, const double *array, int32_t count);
VL_ERROR_CODE CH_read_lfloat_array(CHANLSYS *channel, double *array, int32_t count);
/* A 16-bit count, then the values; the read takes the room of `array` in
 * *count and stores the count received. */
VL_ERROR_CODE CH_write_short_array(CHANLSYS *channel, int16_t count, const int16_t *array);
VL_ERROR_CODE CH_read_short_array(CHANLSYS *channel, int16_t *count, int16_t *array);
/* Feature ids; an XDR peer above release 83001 gets them in chunks. */
VL_ERROR_CODE CH_write_fid_array(CHANLSYS *channel, const int32_t *array, int32_t count);
VL_ERROR_CODE CH_read_fid_array(CHANLSYS *channel, int32_t *array, int32_t count);

/* One segment of a large object. The read refuses a segment longer than
 * `room` before reading any of its bytes. */
VL_ERROR_CODE CH_write_blob_seg(CHANLSYS *channel, const void *bytes, int32_t length, int32_t last);
VL_ERROR_CODE CH_read_blob_seg(CHANLSYS *channel, void *buffer, int32_t room, int32_t *length,
                               int32_t *last);
/* The end of a segmented object of `total` bytes: XDR pads it to a
 * multiple of 4 (and sends the record when `flush` is set); the native
 * kinds move nothing. */
VL_ERROR_CODE CH_write_blob_end(CHANLSYS *channel, int32_t total, int32_t flush);
VL_ERROR_CODE CH_read_blob_end(CHANLSYS *channel, int32_t total, int32_t flag);

#ifdef __cplusplus
}
#endif

#endif
