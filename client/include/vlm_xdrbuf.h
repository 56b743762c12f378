/* Buffered XDR stream: a fixed-size memory XDR stream drained into, or
 * refilled from, caller callbacks whenever it runs full or empty, so long
 * sequences of XDR values pass through a small buffer. */
#ifndef VLM_XDRBUF_H
#define VLM_XDRBUF_H

#include <rpc/xdr.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct XDRBUF XDRBUF;

/* Reads up to length bytes into buffer; the count, or 0 or less at end of
 * data or on failure. */
typedef int (*XDRBUF_READ_CALLBACK)(void *context, char *buffer, int length);
/* Takes length bytes; anything but length is a failure. */
typedef int (*XDRBUF_WRITE_CALLBACK)(void *context, char *buffer, int length);
/* The end-of-file mark reaches a callback as a NULL buffer and length -1;
 * the callback returns 0 when it accepted it. */

#define XDRBUF_ENCODE 0
#define XDRBUF_DECODE 1
#define XDRBUF_MIN_SIZE 4096

/* size > 0: rounded up to a multiple of 4, at least XDRBUF_MIN_SIZE;
 * size < -63: exactly -size rounded up to a multiple of 4. Returns 0; -65
 * for a NULL handle pointer or a missing callback of the mode; -66 for a
 * size in -63..0 or a mode other than encode/decode; -13 out of memory. */
int XDRBUF_create(XDRBUF **handle, int size, int mode, void *context,
                  XDRBUF_READ_CALLBACK read_callback, XDRBUF_WRITE_CALLBACK write_callback,
                  int reserve_size);
/* Sends the end-of-file mark, then releases everything. When the mark
 * fails its code is returned and nothing is released. NULL gives -65. */
int XDRBUF_destroy(XDRBUF *handle);
/* Encoding: flush, then the write callback's mark; decoding: the read
 * callback's mark. 0, or the first failure. */
int XDRBUF_send_end_of_file(XDRBUF *handle);
/* Encoding: hands the pending bytes to the write callback. 0, or -1 with
 * the bytes kept when the callback takes fewer. */
int XDRBUF_flush(XDRBUF *handle);
/* Decoding: reads at least `needed` more bytes, or until the buffer is
 * full. 0, or -1 when the callback reports end of data or failure. */
int XDRBUF_load(XDRBUF *handle, int needed);
/* Drops the buffered bytes. */
int XDRBUF_trash(XDRBUF *handle);

/* Decoding: the bytes loaded and not yet decoded (0 when encoding). 0, or
 * -65 for a NULL argument. */
int XDRBUF_get_unread(XDRBUF *handle, int32_t *count);

/* 0 with *mode set; -1 with *mode 0 for an unknown mode. */
int XDRBUF_get_operation_code(XDRBUF *handle, int *mode);
int XDRBUF_is_encode(XDRBUF *handle);
int XDRBUF_is_decode(XDRBUF *handle);

/* Value codecs: 1 on success, 0 on failure; a NULL value fails. */
bool_t XDRBUF_double(XDRBUF *handle, double *value);
bool_t XDRBUF_float(XDRBUF *handle, float *value);
bool_t XDRBUF_int64(XDRBUF *handle, int64_t *value);
bool_t XDRBUF_long(XDRBUF *handle, int32_t *value);
bool_t XDRBUF_u_long(XDRBUF *handle, uint32_t *value);
bool_t XDRBUF_int(XDRBUF *handle, int32_t *value);
bool_t XDRBUF_u_int(XDRBUF *handle, uint32_t *value);
bool_t XDRBUF_short(XDRBUF *handle, int16_t *value);
/* Writes 1 for any non-zero value; reads 0 or 1. */
bool_t XDRBUF_bool(XDRBUF *handle, bool_t *value);
/* *text points to the caller's buffer of maximum + 1 bytes when decoding;
 * a length above maximum fails and leaves an empty string. */
bool_t XDRBUF_string(XDRBUF *handle, char **text, uint32_t maximum);
/* count bytes and zero padding to a multiple of 4; decoding stores exactly
 * count bytes and skips the padding. */
bool_t XDRBUF_opaque(XDRBUF *handle, char *bytes, uint32_t count);

/* size + 4 bytes; NULL (or the pointer unchanged) when size + 4 is below 1. */
void *XDRBUF_mem_alloc(int size);
void *XDRBUF_mem_realloc(void *pointer, int size);

#ifdef __cplusplus
}
#endif

#endif
