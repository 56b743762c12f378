/* The connection's pool of transfer buffers: row buffers reused only when
 * their three sizes equal the asked settings, tile buffers when their
 * capacity does, and at most the stream pool size of idle buffers of each
 * kind kept. */
#ifndef WORKER_STREAMS_STREAM_POOL_H
#define WORKER_STREAMS_STREAM_POOL_H

#include <stdint.h>

#include "streams/server_stream.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Kinds asked of the pool. */
#define SV_POOL_FILL_ROWS 0
#define SV_POOL_READ_ROWS 1
#define SV_POOL_TILES     2

/* A pooled buffer of the kind, in use: 0; -12 when the record cannot be
 * had; -13 when the buffer cannot; another failure of the buffer's making
 * (nothing added). */
VL_ERROR_CODE stream_pool_buffer_get(struct Server_Connection *conn, int32_t kind,
                                     const VL_STREAM_SPEC *settings, SV_POOL_RECORD **record);
/* Gives the buffer back, idle and empty, or frees it when the pool holds
 * enough idle ones of its kind; *record becomes null. */
void stream_pool_buffer_put(struct Server_Connection *conn, SV_POOL_RECORD **record);
/* Frees every record of the pool. */
void stream_pool_destroy(struct Server_Connection *conn);
/* Equips the stream with a row buffer to read (1) or to fill (2) and a
 * tile buffer; the status of the last request made. */
VL_ERROR_CODE stream_get_buffers(Server_Stream *stream, int32_t kind);

#ifdef __cplusplus
}
#endif

#endif
