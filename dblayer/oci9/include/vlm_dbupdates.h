/* Updates of a stream's rows on plain tables: the preparations that name
 * the rows (by a where clause, or one row by its row id), the value slots
 * of the update columns, and the update of the rows a where clause
 * selects. The worker prepares, describes the columns, gives the stream
 * their definitions, then executes as often as it has rows of values;
 * DB_stream_close ends the update. */
#ifndef VLM_DBUPDATES_H
#define VLM_DBUPDATES_H

#include <stdint.h>

#include "vlm_dbstream.h"
#include "vlm_error.h"
#include "vlm_loginfo.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The rows of table ("[owner.]table"; the stream's user without owner)
 * that where selects (every row for a null or empty clause; a leading
 * "where " is skipped, " ?" markers become ":i1", ":i2"...). The stream
 * takes over the heap text where and frees it. registration has id 0 for a
 * table that is not registered. 0; -25 without the insert privilege on the
 * layer; -12; the failures of the describe, the layer, raster and SDO
 * set-ups and the row locks. */
VL_ERROR_CODE DB_stream_init_update_table(DB_STREAM *stream, const VL_REGINFO *registration,
                                          const char *table, int16_t column_count,
                                          const char *const *column_names, char *where);
/* The one row of the registered table whose row query column holds
 * row_id; with row_id -1 each execution names its row by the value of the
 * last column, whose name (a DB_COLUMN_NAME_SIZE slot) becomes the row
 * query column's. 0; -20 and -25 from the layer look-up; -186 without a
 * row query column; -12; the failures of the describe, raster and row-lock
 * set-ups. */
VL_ERROR_CODE DB_stream_init_set_row(DB_STREAM *stream, const VL_REGINFO *registration,
                                     int32_t row_id, int16_t column_count, char **column_names);
/* The value slots of the update columns, in one block; the definitions are
 * kept by pointer. 0; -114 (logged; nothing allocated) for a type outside
 * 1 to 15; -12; the XML set-up's failure. */
VL_ERROR_CODE DB_stream_init_update_buffer(DB_STREAM *stream, int16_t column_count,
                                           const VL_COLUMN_DEF *columns);
/* Updates the rows the where clause selects with the row (indicator 1 for
 * NULL, else a value); a descriptor above 0 logs the rows written into
 * that open log file. 0; -1005 when no row matched; -38 for a where clause
 * naming a column the table lacks; -51 (recorded on the stream); the
 * failures of logging, row locks, features and XML documents. */
VL_ERROR_CODE DB_stream_execute_update_table(DB_STREAM *stream, const int16_t *indicators,
                                             void *const *values, VL_LOG descriptor);

/* One row of a stream prepared by DB_stream_init_set_row with row id -1:
 * the last value is the row id (row_id_flag 1: the table has the
 * registered row-id column row_id_column) or, in a layer table without
 * one (0), the row's feature id. The business row is written with its
 * feature and its XML documents; a row without a feature or a document
 * gets a new one. A descriptor above 0 logs the row into that log file (a
 * layer log its feature id, any other its row id); row locking that is on
 * adds or removes the user's lock on the row. 0; -1005 when no row has the
 * id (nothing logged or locked); -12; the failures of the writes, the log
 * and the row lock. */
VL_ERROR_CODE DB_stream_execute_update_row(DB_STREAM *stream, const int16_t *indicators,
                                           void *const *values, int32_t row_id_flag,
                                           const char *row_id_column, VL_LOG descriptor);

#ifdef __cplusplus
}
#endif

#endif
