/* Sizes of the row-id ranges an insert stream asks for: a buffered stream
 * starts small and doubles up to a ceiling drawn from the connection's
 * settings; an unbuffered one takes one id, then a small block each time. */
#ifndef WORKER_STREAMS_STREAM_ID_RANGES_H
#define WORKER_STREAMS_STREAM_ID_RANGES_H

#include <stdint.h>

#include "streams/server_stream.h"
#include "vlm_stream.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Block size used when SMALLIDBLOCK is 0. */
#define SV_DEFAULT_SMALL_ID_BLOCK 16

typedef struct SV_ID_BLOCK_SETTINGS {
  int32_t large_id_block;     /* LARGEIDBLOCK */
  int32_t small_id_block;     /* SMALLIDBLOCK */
  VL_STREAM_SPEC spec;        /* the connection's stream sizes */
  int32_t limits_min_objects; /* MINBUFOBJECTS of the configured limits */
} SV_ID_BLOCK_SETTINGS;

/* The connection's insert stream of that registration (the first from the
 * head), or null. */
Server_Stream *stream_find_insert(Server_Stream *streams, int32_t registration_id);
/* The size of the stream's next range; settles its bounds the first time
 * and records the size. */
uint32_t stream_next_id_range(Server_Stream *stream, const SV_ID_BLOCK_SETTINGS *settings);

#ifdef __cplusplus
}
#endif

#endif
