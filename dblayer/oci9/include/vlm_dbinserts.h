/* Row inserts of a write stream: the two preparation calls (the target
 * table and its INSERT, then the value slots and their binds) and the
 * insert of one caller row, written at once or buffered for an array
 * insert. */
#ifndef VLM_DBINSERTS_H
#define VLM_DBINSERTS_H

#include <stdint.h>

#include "vlm_dbstream.h"
#include "vlm_loginfo.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The worker's automatic lock of the envelope of a batch of features of a
 * layer (mode 1 takes the lock, 0 drops it): 0 or a status. */
typedef int32_t (*DB_AUTO_LOCK_FUNC)(void *connection, int32_t layer_id, int64_t xmin, int64_t ymin,
                                     int64_t xmax, int64_t ymax, int32_t mode);

/* Prepares the stream's INSERT into table (owner.table, the stream's
 * default owner when none) for the named columns. registration is the
 * table's (reg_id 0: not registered); a state id other than 0 inserts into
 * the registration's adds table under that state. Names are plain
 * identifiers (a column may be qualified). 0; -66 for a missing argument
 * or a name that is no identifier; -25 without the insert privilege on the
 * layer or raster column; -37 for a table that does not exist; -12; the
 * failures of the look-ups, the describe and the prepare. */
VL_ERROR_CODE DB_stream_init_insert_table(DB_STREAM *stream, const char *table,
                                          const VL_REGINFO *registration, int32_t state_id,
                                          int16_t column_count, const char *const *column_names,
                                          DB_AUTO_LOCK_FUNC auto_lock);
/* Lays out the value slots of the prepared insert's columns (the same
 * count as there) and binds them: for one row at a time, or with buffered
 * 1 for array inserts when no column is a LOB, raster or XML column. A
 * second call does nothing until the stream is closed. 0; -66 when the
 * insert is not prepared or the count differs; -114 for a column type
 * outside 1 to 15 (logged); -12; the failures of the binds. */
VL_ERROR_CODE DB_stream_init_array_insert(DB_STREAM *stream, int16_t column_count,
                                          const VL_COLUMN_DEF *columns, int32_t buffered);
/* Inserts one caller row (indicator 1 NULL) through the prepared stream.
 * With buffered 1 a row without LOB, raster or XML columns joins the
 * stream's array buffer, else it is written at once: its feature, its XML
 * documents, the INSERT, its LOB values. Then the connection's autocommit
 * rule applies; the ids reach the automatic log (switched on into the open
 * log file log_id, when above 0, before the first row) and the row locks,
 * for buffered rows once their batch has executed. 0; -66 when the stream
 * is not prepared; -186 when the log or the lock needs the row id and no
 * inserted column is the row-id column (nothing is written); -51 for a
 * failed INSERT (logged, recorded, the statement released) or commit; the
 * failures of the called parts. */
VL_ERROR_CODE DB_stream_execute_insert_table(DB_STREAM *stream, const int16_t *indicators,
                                             void *const *values, int32_t buffered, VL_LOG log_id);

#ifdef __cplusplus
}
#endif

#endif
