/* Exact-count reads and writes on a raw descriptor. */
#ifndef VLM_FDIO_H
#define VLM_FDIO_H

#include <sys/uio.h>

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
/* Writes the parts one after the other in as few gathered writes as the
 * system allows, resuming after short writes (the parts' records are
 * advanced over what went out). 0 when every byte went out, -1 as
 * CH_writen. */
int CH_writevn(int descriptor, struct iovec *parts, int count);

#ifdef __cplusplus
}
#endif

#endif
