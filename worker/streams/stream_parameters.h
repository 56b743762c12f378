/* The parameter markers of a stream's query: their descriptions, value
 * storage and the DBMS stream's view of them. */
#ifndef WORKER_STREAMS_STREAM_PARAMETERS_H
#define WORKER_STREAMS_STREAM_PARAMETERS_H

#include <stdint.h>

#include "streams/server_stream.h"
#include "vlm_query_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Replaces the stream's parameters by copies of `count` descriptions with
 * new zeroed value storage, handed to the DBMS stream when there is one.
 * 0; -12 without memory (the stream then has none); -66 for a negative
 * count or a type without value storage. */
VL_ERROR_CODE stream_set_parameters(Server_Stream *stream, int16_t count,
                                    const VL_INPUT_DESC *descriptions);
/* Frees the stream's parameters. */
void stream_release_parameters(Server_Stream *stream);

#ifdef __cplusplus
}
#endif

#endif
