/* Exact-count reads and writes on a raw descriptor. */
#ifndef VLM_FDIO_H
#define VLM_FDIO_H

#ifdef __cplusplus
extern "C" {
#endif

/* Reads until `count` bytes have arrived. Returns count, the shorter count
 * when the peer ends the stream first, or -1 on failure (a lost peer
 * silently, other errors with a report on standard error). */
int CH_readn(int descriptor, void *buffer, int count);
/* Writes until `count` bytes have gone out; returns count or -1 as
 * CH_readn. A lost peer never raises SIGPIPE on a socket. */
int CH_writen(int descriptor, const void *buffer, int count);

#ifdef __cplusplus
}
#endif

#endif
