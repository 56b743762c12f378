/* Filling a stream's row buffer from its query (or its plug-in) and the
 * pieces of large objects that travel with the rows. */
#ifndef WORKER_STREAMS_QUERIES_ROW_FILL_H
#define WORKER_STREAMS_QUERIES_ROW_FILL_H

#include <stdint.h>

#include "streams/server_stream.h"
#include "vlm_channel.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Phases of a query's rows through a plug-in (Server_Stream.ssa_row_phase). */
#define SV_SSA_ROWS_SOURCE  0 /* the next source row goes to the plug-in */
#define SV_SSA_ROWS_RESULTS 1 /* the plug-in holds result rows of a source row */
#define SV_SSA_ROWS_FINAL   2 /* the source ended; the plug-in's last rows follow */
#define SV_SSA_ROWS_DONE    3

/* Fills the row buffer: the first buffer of an execution (and any buffer
 * filled while the client already waits) is cut at min_size bytes or
 * min_objects rows, others fill to max_size. A row that did not fit the
 * previous buffer comes first. 0 when the buffer is full or out of band;
 * -4 at the end of the rows (the buffer marked last); another failure is
 * stored in the buffer, which is marked last. */
VL_ERROR_CODE load_buffer(CHANLSYS *channel, Server_Stream *stream, int32_t first);

/* Writes the locks (or unlocks) of the rows fetched since the last call
 * and, out of a user's transaction, commits them: other connections meet
 * them at once and never wait on them. */
VL_ERROR_CODE stream_write_fetched_locks(Server_Stream *stream);

/* The large-object piece of `column` held in the row values: its length
 * (-1 none held, read the next piece from the DBMS stream). */
VL_ERROR_CODE stream_read_blob_piece(Server_Stream *stream, int16_t column);

#ifdef __cplusplus
}
#endif

#endif
