/* The stream operations that the stream requests call: settings,
 * executions, row buffers and deletes (creation, closing and freeing are
 * in server_stream.h, state selection in state_selection.h). Executions of
 * queries and the transfer of their rows are built in streams/queries/,
 * those of inserts, updates and deletes in streams/writes/. */
#ifndef WORKER_STREAMS_STREAM_REQUESTS_H
#define WORKER_STREAMS_STREAM_REQUESTS_H

#include <stdint.h>

#include "streams/server_stream.h"
#include "streams/state_selection.h"
#include "vlm_channel.h"
#include "vlm_loginfo.h"
#include "vlm_stream.h"

#ifdef __cplusplus
extern "C" {
#endif

struct Server_Connection;

/* Merges the client's settings into the connection's (0 keeps a
 * field, the pool size is taken as given) for streams and buffers made
 * later. 0; -66 for a negative size or a threshold above the maximum; -159
 * above the server's MAXARRAYSIZE, ATTRBUFSIZE or SHAPEPTSBUFSIZE. The
 * obsolete blob fields outside 0..their setting are stored 0 with a
 * warning. */
VL_ERROR_CODE set_stream_spec(struct Server_Connection *conn, const VL_STREAM_SPEC *settings);
VL_ERROR_CODE set_write_mode(Server_Stream *stream, int32_t buffered);
/* Writes its whole reply: for a buffered insert or row update the stored
 * failure (which ends it) or 0, the last buffer, then its outcome; for
 * any other stream the stream's error code alone. */
VL_ERROR_CODE flush_buffered_writes(CHANLSYS *channel, Server_Stream *stream);
VL_ERROR_CODE row_lock_set_stream(Server_Stream *stream, int32_t actions);
VL_ERROR_CODE set_invalidshape_mode(Server_Stream *stream, int32_t fetch_invalid);
VL_ERROR_CODE set_logfile(Server_Stream *stream, VL_LOG descriptor, int32_t logfile_only);

/* Executions whose reply the operation writes (status, then rows); -83
 * from the DBMS layer (a spatial search) is returned unanswered for the
 * handler to answer. execute_stream returns the first buffer's status,
 * -4 when it holds the last rows. Row buffers travel whole; a large
 * object travels in pieces of 60000 bytes, those that do not fit a
 * buffer on SendBlob, ending with an end mark of the total. */
VL_ERROR_CODE execute_stream(CHANLSYS *channel, Server_Stream *stream);
VL_ERROR_CODE next_buffer(CHANLSYS *channel, Server_Stream *stream);
VL_ERROR_CODE send_blob_on_socket(Server_Stream *stream, CHANLSYS *channel, int16_t column);
VL_ERROR_CODE execute_buffered_insert_table(CHANLSYS *channel, Server_Stream *stream,
                                            int32_t flags);
VL_ERROR_CODE execute_buffered_update_row(CHANLSYS *channel, Server_Stream *stream, int32_t flags);
VL_ERROR_CODE execute_buffered_insert_ssa(CHANLSYS *channel, Server_Stream *stream, int32_t flags);
/* Executions answered by the handler; -128 for a stream not set up for
 * them, before any row is read. */
VL_ERROR_CODE execute_insert_table(CHANLSYS *channel, Server_Stream *stream);
VL_ERROR_CODE execute_insert_ssa(CHANLSYS *channel, Server_Stream *stream);
VL_ERROR_CODE execute_update_row(CHANLSYS *channel, Server_Stream *stream);
VL_ERROR_CODE execute_update_table(CHANLSYS *channel, Server_Stream *stream);
VL_ERROR_CODE execute_delete_table(CHANLSYS *channel, Server_Stream *stream);

VL_ERROR_CODE delete_row(Server_Stream *stream, const char *table, int32_t row_id);
VL_ERROR_CODE delete_from_table_by_ids(Server_Stream *stream, const char *table, const int32_t *ids,
                                       int32_t count);
VL_ERROR_CODE delete_from_table_where(Server_Stream *stream, const char *table, const char *where);
VL_ERROR_CODE init_delete_table(Server_Stream *stream, const char *table, const char *where);
VL_ERROR_CODE copy_state_rows(Server_Stream *stream, const char *table, const int32_t *ids,
                              int32_t count);
VL_ERROR_CODE restore_rows(Server_Stream *stream, const char *table, const int32_t *ids,
                           int32_t count);
VL_ERROR_CODE restore_rows_from_lineage_by_rowid(Server_Stream *stream, const char *table,
                                                 const int32_t *ids, int32_t count);

#ifdef __cplusplus
}
#endif

#endif
