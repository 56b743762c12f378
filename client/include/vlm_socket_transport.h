/* The buffered byte stream under native socket channels: a send area that
 * gathers small values and a receive area that reads ahead. */
#ifndef VLM_SOCKET_TRANSPORT_H
#define VLM_SOCKET_TRANSPORT_H

#include "vlm_errlog.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SO_IO SO_IO;

/* Area sizes of the native channels. */
#define SO_SEND_SIZE    4096
#define SO_RECEIVE_SIZE 8192

/* A transport over *descriptor (copied; never closed by the transport).
 * Sizes of 0 mean unbuffered. NULL when memory runs out or a size is
 * negative. `log` (may be NULL) receives read diagnostics. */
SO_IO *SO_create(const int *descriptor, int send_size, int receive_size, VLS_ERROR_LOG *log);
/* Sends what is pending (ignoring failure) and frees the transport. */
void SO_destroy(SO_IO *io);
/* Sends the pending bytes. 0, or -1 when they could not all go out (they
 * stay pending). */
int SO_flush(SO_IO *io);
/* count on success, 0 for a count below 1, -1 when the socket fails. */
int SO_writen(SO_IO *io, const void *bytes, int count);
/* Sends what is pending, then reads exactly `count` bytes. count on
 * success, -1 when the socket fails or the peer ends the stream first. */
int SO_readn(SO_IO *io, void *destination, int count);
/* Above 0 when the socket has input, 0 when not, -1 on error. Bytes read
 * ahead into the receive area are not counted. */
int SO_data_waiting(SO_IO *io);
/* Reads at least `minimum` and at most `maximum` bytes into destination.
 * The count stored (fewer when the peer ended the stream), or -1. */
int SO_read_at_least(int descriptor, void *destination, int minimum, int maximum,
                     VLS_ERROR_LOG *log);

#ifdef __cplusplus
}
#endif

#endif
