/* In-process transport: two threads of one process hand each other the
 * bytes of the native form. A writer gathers a message and hands it over
 * whole (one wake-up of the reader) when it flushes, reads or is
 * destroyed; the reader takes it in parts. */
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
/* Hands over what was written, then frees the end; a peer that waits on it
 * gives up once it has read what was handed over. NULL does nothing. */
void CMEM_destroy(CMEM_IO *io);
/* Hands over what was written as one piece, after waiting while the peer
 * has much left unread: 0; -1 for NULL or when the peer went meanwhile. */
int CMEM_flush(CMEM_IO *io);
/* 1 when the peer has handed bytes over, else 0 (a hint, read without lock). */
int CMEM_data_waiting(CMEM_IO *io);
/* Adds the bytes to the message (a long message is handed over in pieces
 * of whole writes). count; 0 for a count below 1, without a peer, or when
 * the peer is gone as the message starts. */
int CMEM_writen(CMEM_IO *io, const void *bytes, int count);
/* Hands over this end's message, then takes count bytes from the peer's
 * current piece: count; 0 when the request is larger than the rest of the
 * piece (the rest is consumed), for a count below 1, without a peer, or
 * when the peer is gone with nothing left to read. */
int CMEM_readn(CMEM_IO *io, void *destination, int count);

#ifdef __cplusplus
}
#endif

#endif
