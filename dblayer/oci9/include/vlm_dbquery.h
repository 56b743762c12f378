/* Queries of a stream in SQL text: the select list described, the query
 * executed with the stream's parameters, rows fetched into the caller's
 * values and large values read in pieces. A stream's query lives until its
 * operation ends (DB_stream_close). A stream with spatial constraints runs
 * as a spatial search (query/search/) or tests each row's shape. */
#ifndef VLM_DBQUERY_H
#define VLM_DBQUERY_H

#include <stdint.h>

#include "vlm_dbstream.h"
#include "vlm_error.h"
#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct StateFilter StateFilter;

/* Describes the select list of the SQL prepared on the stream: *count
 * columns in *columns, which stay the stream's. With a registration that
 * has a row-id column (flag 0x1), that column is the row-id column of the
 * rows (row_id_type 1 when system-maintained, flag 0x2, else 2) and every
 * other column row_id_type 3. layers (null: not asked) gets a new array of
 * one null pointer per column, which the caller frees. 0 (count 0 for a
 * statement that is no query); -37, -38, -51 (recorded on the stream);
 * -55; -12. */
VL_ERROR_CODE DB_stream_describe_sql(DB_STREAM *stream, const VL_REGINFO *registration,
                                     int16_t *count, VL_COLUMN_DEF **columns,
                                     VL_LAYERINFO ***layers);
/* A numeric column of the described select list read as the numeric type
 * and size that columns[i] asks for (the registered type of a column that
 * the database describes otherwise); columns of other types, and changes
 * between a numeric and another type, stay as described. Each columns[i]
 * comes back as the stream reads the column. 0; -66 for a count above the
 * described one. */
VL_ERROR_CODE DB_stream_retype_numeric_columns(DB_STREAM *stream, int16_t count,
                                               VL_COLUMN_DEF *columns);

/* Executes the stream's described query: the first call binds the
 * parameter values and a pending ":lf_data_id" and executes; a later call
 * re-binds the parameters (and, for a filter naming a lineage,
 * ":lineage_name" and ":state_id1") and leaves the execution to the next
 * fetch. A positive log descriptor switches automatic logging of fetched
 * row ids on. A statement that is no query runs once here. feature_join
 * and shapes serve spatial queries. 0; on a normalized layer -213 for a
 * search and -196 for filters without search envelope; -12; -51 (recorded
 * on the stream); the failures of the binds, the log file and the search. */
VL_ERROR_CODE DB_stream_execute_query(DB_STREAM *stream, int32_t log_descriptor,
                                      int32_t feature_join, const StateFilter *state,
                                      void *const *shapes);

/* The next row of the executed query into values (one per column, laid
 * out as vlm_row.h's row storage: BLOB, CLOB and NCLOB columns as
 * VL_BLOB_INFO) and indicators (1 NULL, 2 a value). A LONG RAW value
 * brings its first 60000 bytes (the buffer must hold them); a LOB value
 * brings length -1 and is read with DB_stream_get_blob_segment. *row_id
 * is the row's id from the row-id column, -1 without one; with log set
 * and automatic logging on, an id above 0 goes into the log file.
 * shape_indicator serves spatial queries. 0; -4 at the end (again on
 * every later call); -55 for a column that cannot be converted; -51
 * (recorded on the stream). */
VL_ERROR_CODE DB_stream_fetch_row(DB_STREAM *stream, int32_t log, void *const *values,
                                  int16_t *indicators, int16_t *shape_indicator, int32_t *row_id);

/* The relation word of each of the first count spatial filters with the
 * row fetched last, when the filters were set with calc_masks (0 for a
 * filter without one). 0. */
VL_ERROR_CODE DB_stream_get_row_masks(DB_STREAM *stream, int16_t count, int32_t *masks);

/* The next piece of at most piece_size bytes of the current row's large
 * value in column (from 0) into buffer; a piece shorter than piece_size
 * (possibly empty) is the last, and the next call starts the value again. CLOB and NCLOB values come as
 * UTF-16. 0; -66 for a column that holds no large value; -51 (recorded
 * on the stream). */
VL_ERROR_CODE DB_stream_get_blob_segment(DB_STREAM *stream, int16_t column, int32_t piece_size,
                                         int32_t *length, void *buffer);

#ifdef __cplusplus
}
#endif

#endif
