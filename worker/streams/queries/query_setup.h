/* The common set-up of a stream's query, and the steps the set-ups,
 * executions and fetches share. */
#ifndef WORKER_STREAMS_QUERIES_QUERY_SETUP_H
#define WORKER_STREAMS_QUERIES_QUERY_SETUP_H

#include <stdint.h>

#include "streams/server_stream.h"
#include "vlm_layerinfo.h"
#include "vlm_loginfo.h"
#include "vlm_query_records.h"
#include "vlm_reginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Piece size of large objects in the row values and on the wire. */
#define SV_BLOB_PIECE_SIZE 60000

/* Bit of a stream's column flags: a 64-bit integer column read by a
 * client that knows only floats. */
#define SV_COLUMN_INT64_AS_FLOAT 0x1

/* Copies the DBMS stream's extended error into the stream and returns
 * `status` (-999 becomes -12). */
VL_ERROR_CODE stream_dbms_failure(Server_Stream *stream, VL_ERROR_CODE status);
/* Describes the query prepared on the DBMS stream into the stream's own
 * column definitions and per-column layers. 0; -12; the describe's
 * failure. */
VL_ERROR_CODE stream_describe(Server_Stream *stream, const VL_REGINFO *registration);
/* Counts one row read in the process's counters. */
void stream_count_row_read(Server_Stream *stream);

/* -66 for a where clause that is not one condition (a ";" or a comment
 * outside quotes). The state read of a query over the stream's tables, the registration
 * of its one table (none for an unregistered table or several) into the
 * stream and `registration`, and a copy of the query's log file in the
 * state read. A failure frees the state read. */
VL_ERROR_CODE stream_prepare_state_read(Server_Stream *stream, const VL_QUERYINFO *query,
                                        const VL_LOGINFO *loginfo, VL_REGINFO *registration);
/* Sets the stream's query up in the DBMS stream: its state read, the
 * registration of a single table, the select list described into the row
 * record (64-bit and UUID columns as float and string for clients older
 * than release 89000), buffers and row values, operation mode 3. A failure
 * frees the state read; DBMS failures are copied into the stream. */
VL_ERROR_CODE stream_query_setup(Server_Stream *stream, VL_QUERYINFO *query,
                                 const VL_LOGINFO *loginfo, VL_LAYERINFO *layer);

#ifdef __cplusplus
}
#endif

#endif
