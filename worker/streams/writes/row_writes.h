/* The row routines that a stream's inserts and updates share: the target
 * columns, one row received outside a buffer with its large objects, the
 * shapes checked, the rest of a failed buffer drained, the automatic
 * layer lock around a write and the modified flag of a versioned table in
 * the stream's state. */
#ifndef WORKER_STREAMS_WRITES_ROW_WRITES_H
#define WORKER_STREAMS_WRITES_ROW_WRITES_H

#include <stdint.h>

#include "gk_types.h"
#include "streams/raster_load/raster_update.h"
#include "streams/server_stream.h"
#include "vlm_channel.h"
#include "vlm_errlog.h"
#include "vlm_row_buffer.h"
#include "vlm_shape.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Registration permission bits of the caller. */
#define SV_RIGHT_SELECT 0x02
#define SV_RIGHT_UPDATE 0x04
#define SV_RIGHT_INSERT 0x08
#define SV_RIGHT_DELETE 0x10

/* Describes the named columns of the table (the registered types when the
 * stream holds a registration) onto the stream: definitions, row storage,
 * per-column layer and layer flags. With last_is_row_id the last column
 * is the row id and reads as a 32-bit integer. 0; -38 for a name the
 * table lacks; -37; -12; the describe's failure. */
VL_ERROR_CODE S_setup_stream_columns(Server_Stream *stream, const char *table, int16_t count,
                                     char **names, int32_t last_is_row_id);

/* -83 for a raster column among the stream's: the raster loads of
 * ordered updates and of updates in a state, which would replace the
 * bands of a raster that other rows or states still show. */
VL_ERROR_CODE S_refuse_raster_columns(const Server_Stream *stream);

/* The XML column id of each XML column of the stream's row, looked up in
 * the table's ("[owner.]table") XML columns; nothing kept without one.
 * 0; -12; the look-up's failure (-343 for a column that is not an XML
 * column), stored on the stream. */
VL_ERROR_CODE S_setup_xml_columns(Server_Stream *stream, const char *table);
/* A new document id for each XML value of the row that travels; 0 for one
 * that does not. 0, or the failure of drawing an id (stored on the
 * stream). */
VL_ERROR_CODE S_new_xml_ids(Server_Stream *stream);

/* One row sent outside a buffer, then its large objects. The out flags
 * tell whether the row has large-object, XML and (when asked for) raster
 * columns. A failed row read is answered to the client at once. */
VL_ERROR_CODE S_receive_row(CHANLSYS *channel, Server_Stream *stream, int32_t *has_lob,
                            int32_t *has_xml, int32_t *has_raster);
/* The large objects of the row's columns from `first` on that are not
 * null, in column order, each its length then its segments. One longer
 * than the connection's blob memory is spooled through a file of its own
 * in the temporary folder, unlinked as soon as it is made. Every object
 * is read to its end whatever fails, so that the channel stays in step.
 * 0; -10; -12; -79 for a file that refused bytes or could not be read
 * back (the stream's error records it); the row's objects are freed on
 * failure. */
VL_ERROR_CODE S_receive_direct_blobs(CHANLSYS *channel, Server_Stream *stream, int16_t first);
/* The values of the row SB_get_row took from the buffer: shapes
 * checked, large objects from the buffer and, from the one that continues
 * outside it on, from the channel. The first failure is stored on the
 * stream. */
VL_ERROR_CODE S_take_buffered_row(CHANLSYS *channel, Server_Stream *stream, SB_Buffer *buffer,
                                  int32_t *has_lob, int32_t *has_xml);
/* Reads and drops the rest of the stream's received buffer, with the
 * large objects of its rows that follow on the channel. */
void S_drain_buffered_rows(CHANLSYS *channel, Server_Stream *stream);
/* Unpacks the shape and, when it asks for it, verifies it and packs it
 * again. 0; -12; a mapped geometry status. */
VL_ERROR_CODE S_verify_row_shape(VL_SHAPE *shape, VLS_ERROR_LOG *log);
/* Frees the row's large-object values, and with free_xml the texts of its
 * XML documents. */
void S_free_row_lobs(int32_t free_xml, Row_Pointers *row);

/* The raster cell of a buffered row, which no raster load follows: the
 * raster its band records name, which must be a raster of the stream's
 * raster column that no other row holds (rows of another row id through
 * row_column, when one is given), put into *cell as the DBMS layer stores
 * it; *index is its column, -1 for a null cell or none. 0; -229 for a
 * value that names no raster, or one of another raster column; -235 for
 * a raster that does not exist; -234 for one another row holds; the
 * look-ups' failures. */
VL_ERROR_CODE S_buffered_raster_cell(Server_Stream *stream, const char *row_column, int32_t row_id,
                                     VL_RASTERATTR *cell, int16_t *index);
/* The same for a buffered row update by row id; a null cell puts the
 * raster the row holds now into *former, marked cleared, for
 * S_raster_update_commit to delete once the row is written. (The raster
 * column's trigger refuses a row that holds a raster naming another.) */
VL_ERROR_CODE S_buffered_update_raster(Server_Stream *stream, VL_RASTERATTR *cell, int16_t *index,
                                       SV_RASTER_UPDATE *former);

/* Flags the stream's multiversioned table as modified in its state at
 * most once per state and connection; 0 or the flag call's failure. */
VL_ERROR_CODE S_mark_table_modified(Server_Stream *stream);

/* A state the connection made has no table flagged yet: its node starts
 * empty, without a look-up. */
void S_note_new_state(struct Server_Connection *conn, int32_t state_id);

/* Whether the stream's writes take automatic layer locks: a registered
 * layer table neither versioned nor row-locked, a column of a layer that
 * allows them, and automatic locking on. The layer id is set. */
int32_t S_auto_lock_applies(const Server_Stream *stream, int32_t *layer_id);
/* Takes the automatic lock on the envelope (none for an inverted one or
 * layer 0); sets *held. 0 or the lock's failure (the transaction rolled
 * back). */
VL_ERROR_CODE S_auto_lock_take(Server_Stream *stream, int32_t layer_id,
                               const GkSysEnvelope *envelope, int32_t *held);
/* Drops a lock S_auto_lock_take took. */
void S_auto_lock_release(Server_Stream *stream, int32_t layer_id, int32_t *held);
/* The lock call the DBMS layer makes around a batch of inserted features
 * (mode 1 takes, other modes drop; -48 on a drop counts as done). */
int32_t set_auto_lock(void *connection, int32_t layer_id, int64_t minx, int64_t miny, int64_t maxx,
                      int64_t maxy, int32_t mode);

/* Drops what a write set-up holds: the filter-state lock. */
void S_release_write_setup(Server_Stream *stream);
/* Inserts the stream's row at once, with the automatic lock around it. */
VL_ERROR_CODE S_execute_insert_row(CHANLSYS *channel, Server_Stream *stream, int32_t has_lob,
                                   int32_t has_xml, int32_t has_raster);
/* Inserts the row (into the arrays with array_mode); a failure clears
 * *accepted, is stored on the stream and rolls back. */
VL_ERROR_CODE S_execute_buffered_insert_row(Server_Stream *stream, int32_t has_lob, int32_t has_xml,
                                            int32_t *accepted, int32_t array_mode, int32_t flush);
/* The start of a buffered request: the stream's stored error answered,
 * then, while there is none, the next buffer of rows received. nullptr
 * with *answered 1 when the stored error was the whole reply, or with the
 * failure in *status and stored on the stream. */
SB_Buffer *S_receive_write_buffer(CHANLSYS *channel, Server_Stream *stream, int32_t *answered,
                                  VL_ERROR_CODE *status);
/* One buffered request of an insert or a row update: the stream's stored
 * error first, then, while there is none, the buffer. *answered is 1 when
 * the stored error was the whole reply. */
VL_ERROR_CODE S_buffered_insert(CHANLSYS *channel, Server_Stream *stream, int32_t flush,
                                int32_t *answered);
VL_ERROR_CODE S_buffered_update_row(CHANLSYS *channel, Server_Stream *stream, int32_t flush,
                                    int32_t *answered);
/* The row the stream holds handed to its plug-in filter, and each row the
 * plug-in gives back inserted (direct without `accepted`, else buffered
 * with its shapes checked first). The row's large objects stay for the
 * caller to free. A raster sent after the row (has_raster) is loaded for
 * the first row given back with a raster value, the other rows inserted
 * direct hold none; when no row takes it, its exchange is refused with
 * -4, or with the failure that ended the rows.
 * 0 once the plug-in has no more rows; the first failed insert's status;
 * -188 (the plug-in's error text on the stream). */
VL_ERROR_CODE S_insert_plugin_rows(CHANLSYS *channel, Server_Stream *stream, int32_t has_xml,
                                   int32_t has_raster, int32_t *accepted, int32_t array_mode,
                                   int32_t flush);
/* The row the stream holds handed to its plug-in filter; the one row it
 * gives back (shapes checked) takes its place, and *write is set. When
 * the plug-in gives none (0) or fails (-188 with its error text on the
 * stream, or the shape check's status), the row's large objects are
 * freed and a raster sent after the row (raster_index at least 0) has
 * its exchange refused, with -4 when the plug-in gave no row. */
VL_ERROR_CODE S_update_through_plugin(CHANLSYS *channel, Server_Stream *stream,
                                      int16_t raster_index, int32_t has_xml, int32_t *write);
/* The same for rows written to the stream's plug-in. */
VL_ERROR_CODE S_buffered_insert_ssa(CHANLSYS *channel, Server_Stream *stream, int32_t *answered);

/* Writes the row update the stream holds (rows another user locked
 * refused, the automatic lock taken first), then settles it: the modified flag, the counters and
 * the commit rule on success, a rollback on failure (but for a where-clause update that matched no
 * row), the lock dropped either way. */
/* Readies the row locks of an update on a registered table (nothing for
 * an unregistered one); a failure is copied and rolled back. */
VL_ERROR_CODE S_prepare_row_locks(Server_Stream *stream, int32_t buffered, int32_t capacity);
VL_ERROR_CODE S_write_updated_row(Server_Stream *stream, int32_t *layer_id, int32_t *held);
VL_ERROR_CODE S_finish_updated_row(Server_Stream *stream, VL_ERROR_CODE status, int32_t layer_id,
                                   int32_t *held);

/* The where clause's parameters of an execution: their descriptions on
 * the first one (clients of release 89000 on), their values on each. 0;
 * -10; a failed description or value. */
VL_ERROR_CODE S_receive_parameter_info(CHANLSYS *channel, Server_Stream *stream);

/* Copies the DBMS stream's error into the stream's record and sets its
 * code; -999 comes back as -12. */
VL_ERROR_CODE S_write_failure(Server_Stream *stream, VL_ERROR_CODE status);
/* Counts one written row in the process record. */
void S_count_row_written(Server_Stream *stream);

#ifdef __cplusplus
}
#endif

#endif
