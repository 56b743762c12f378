/* A growable text buffer: capacity 256 at the first add, doubling, with
 * room for the terminating NUL always kept. Failures are recorded on the
 * active engine instance. */
#ifndef LE_BUFFER_H
#define LE_BUFFER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Buffer {
  char *text; /* NULL until the first add */
  int32_t capacity;
  int32_t length;
} Buffer;

/* A new empty buffer in `*out`. 0; -65 for a NULL `out`; -12. */
int32_t Buffer_create(Buffer **out);
/* Makes `buffer` empty without storage. */
void Buffer_init(Buffer *buffer);
/* Appends `text`. 0; -65 for a NULL buffer or text; -12 when out of memory
 * (the buffer unchanged). */
int32_t Buffer_add(Buffer *buffer, const char *text);
/* Appends the characters from `begin` up to, not including, `end`. */
int32_t Buffer_add_span(Buffer *buffer, const char *begin, const char *end);
/* The text ("" when nothing was added). */
const char *Buffer_get(const Buffer *buffer);
/* Length 0; the storage stays. */
void Buffer_reset(Buffer *buffer);
/* Frees the storage; the buffer is empty. */
void Buffer_done(Buffer *buffer);
/* Buffer_done and frees the buffer; NULL is ignored. */
void Buffer_free(Buffer *buffer);

#ifdef __cplusplus
}
#endif

#endif
