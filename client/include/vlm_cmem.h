/* In-process transport: two threads of one process hand each other the
 * bytes of the native form without a buffer. A writer posts the address of
 * its own bytes and waits until the reader has copied all of them. */
#ifndef VLM_CMEM_H
#define VLM_CMEM_H

#include "vlm_errlog.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CMEM_IO CMEM_IO;

/* A new, unlinked end, or NULL when memory runs out. `log` (may be NULL) is
 * kept for diagnostics. */
CMEM_IO *CMEM_create(VLS_ERROR_LOG *log);
/* Makes each end the other's peer. `served` is the end of the thread that
 * makes the call and keeps serving it (the worker's end): readers and
 * writers on `other` give up once that thread has ended. */
void CMEM_readjust_chanlsys(CMEM_IO *served, CMEM_IO *other);
/* Frees the end; a peer that waits on it gives up. NULL does nothing. */
void CMEM_destroy(CMEM_IO *io);
/* Always 0: nothing is ever buffered. */
int CMEM_flush(CMEM_IO *io);
/* 1 when the peer has bytes posted, else 0 (a hint, read without lock). */
int CMEM_data_waiting(CMEM_IO *io);
/* Posts the bytes and waits until the peer has read all of them. count;
 * 0 for a count below 1, without a peer, or when the peer is gone. */
int CMEM_writen(CMEM_IO *io, const void *bytes, int count);
/* Takes count bytes from the peer's current piece: count; 0 when the
 * request is larger than the rest of the piece (the rest is consumed),
 * for a count below 1, without a peer, or when the peer is gone. */
int CMEM_readn(CMEM_IO *io, void *destination, int count);

#ifdef __cplusplus
}
#endif

#endif
