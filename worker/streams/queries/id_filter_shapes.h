/* Row-id filters made shape filters: the shape a filter names by a row of
 * another layer's table, read on a DBMS stream of the request's own. */
#ifndef WORKER_STREAMS_QUERIES_ID_FILTER_SHAPES_H
#define WORKER_STREAMS_QUERIES_ID_FILTER_SHAPES_H

#include <stdint.h>

#include "streams/server_stream.h"
#include "vlm_filter.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Turns every row-id filter of the array, in order, into a shape filter
 * holding a copy of its row's shape with a coordinate reference of its
 * own (the array then owns the shape). A multiversioned id table is read
 * in the stream's primary state. 0; -22 for a row that does not exist or
 * has no shape; -25 without select privilege on the id table; -12; the
 * failures of the look-ups and the query (copied into the stream). A
 * failure leaves the filters already made shape filters as they are. */
VL_ERROR_CODE resolve_id_filters(Server_Stream *stream, int16_t count, VL_FILTER *filters);

#ifdef __cplusplus
}
#endif

#endif
