/* The worker's streams: one Server_Stream per client stream, on the
 * connection's `streams` list. Only what the handlers of connection
 * requests use is here yet: the stream id, its connection, its last error. */
#ifndef WORKER_STREAMS_SERVER_STREAM_H
#define WORKER_STREAMS_SERVER_STREAM_H

#include <stdint.h>

#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

struct Server_Connection;

typedef struct Server_Stream {
  int32_t stream_id;
  struct Server_Connection *connection;
  VL_ERROR error;
  struct Server_Stream *next;
} Server_Stream;

/* The connection's stream of that id: 0, or -107 with *stream null. */
VL_ERROR_CODE get_stream_handle(int32_t stream_id, struct Server_Connection *conn,
                                Server_Stream **stream);

#ifdef __cplusplus
}
#endif

#endif
