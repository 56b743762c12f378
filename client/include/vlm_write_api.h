/* Writing rows through a stream: the set-ups of inserts, updates and the
 * table delete, the row operations done in one request, buffered writes
 * (the write mode, the flush of buffered rows), and the ids the last
 * inserted row and raster were given. Column values are given with
 * vlm_column_values_api.h, and rows sent with VL_stream_execute. */
#ifndef VLM_WRITE_API_H
#define VLM_WRITE_API_H

#include "vlm_error.h"
#include "vlm_stream.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Set-ups, on a stream that carries no operation (state 0 or 1, else
 * -52). Null names -65; empty names, counts and ids not positive -66. */
/* Rows with `num_attributes` named columns; a table of at most 193
 * characters. */
VL_ERROR_CODE VL_stream_insert_table(VL_STREAM *stream, const char *table, int16_t num_attributes,
                                     char **columns);
VL_ERROR_CODE VL_stream_insert_table_API(VL_STREAM *stream, const char *table,
                                         int16_t num_attributes, char **columns);
/* The named columns of the rows matching `where` (NULL: every row); one
 * execute updates them all. */
VL_ERROR_CODE VL_stream_update_table(VL_STREAM *stream, const char *table, int16_t num_attributes,
                                     char **columns, const char *where);
VL_ERROR_CODE VL_stream_update_table_API(VL_STREAM *stream, const char *table,
                                         int16_t num_attributes, char **columns, const char *where);
/* The named columns of row `feature_id`. The execute gives -22 when the
 * row does not exist. Tables of at most 226 characters, column names of
 * 1 to 259 here and in the updates by row id. */
VL_ERROR_CODE VL_stream_set_row(VL_STREAM *stream, const char *table, int32_t feature_id,
                                int16_t num_attributes, char **columns);
VL_ERROR_CODE VL_stream_set_row_API(VL_STREAM *stream, const char *table, int32_t feature_id,
                                    int16_t num_attributes, char **columns);
/* One row per execute, the row whose id *feature_id holds then: the
 * stream gets one column more than named, bound to *feature_id. */
VL_ERROR_CODE VL_stream_update_row(VL_STREAM *stream, const char *table, int32_t *feature_id,
                                   int16_t num_attributes, char **columns);
VL_ERROR_CODE VL_stream_update_row_API(VL_STREAM *stream, const char *table, int32_t *feature_id,
                                       int16_t num_attributes, char **columns);
/* As the update by row id, the ids to come sent first in their order. */
VL_ERROR_CODE VL_stream_update_ordered(VL_STREAM *stream, const char *table, int32_t *feature_id,
                                       const int32_t *id_list, int32_t id_count,
                                       int16_t num_attributes, char **columns);
VL_ERROR_CODE VL_stream_update_ordered_API(VL_STREAM *stream, const char *table,
                                           int32_t *feature_id, const int32_t *id_list,
                                           int32_t id_count, int16_t num_attributes,
                                           char **columns);
/* Prepares the delete of the rows matching `where_clause` (NULL: all),
 * which the execute runs; -88 for a worker below release 9.0. The stream
 * is prepared even when the worker refuses (its status is returned). */
VL_ERROR_CODE VL_stream_delete_table(VL_STREAM *stream, const char *table,
                                     const char *where_clause);
VL_ERROR_CODE VL_stream_delete_table_API(VL_STREAM *stream, const char *table,
                                         const char *where_clause);

/* Row operations of one request, on a stream in state 0 or 1 (else -52);
 * tables of 1 to 226 characters. */
VL_ERROR_CODE VL_stream_delete_row(VL_STREAM *stream, const char *table, int32_t feature_id);
VL_ERROR_CODE VL_stream_delete_row_API(VL_STREAM *stream, const char *table, int32_t feature_id);
/* `where_clause` NULL deletes every row. */
VL_ERROR_CODE VL_stream_delete_from_table(VL_STREAM *stream, const char *table,
                                          const char *where_clause);
VL_ERROR_CODE VL_stream_delete_from_table_API(VL_STREAM *stream, const char *table,
                                              const char *where_clause);
VL_ERROR_CODE VL_stream_delete_by_id_list(VL_STREAM *stream, const char *table,
                                          const int32_t *id_list, int32_t id_count);
VL_ERROR_CODE VL_stream_delete_by_id_list_API(VL_STREAM *stream, const char *table,
                                              const int32_t *id_list, int32_t id_count);
/* Listed rows of a versioned table, every id positive: restored in the
 * stream's state, restored from the state's lineage (release 9.0 on,
 * else -88), copied into the stream's state. */
VL_ERROR_CODE VL_stream_restore_rows(VL_STREAM *stream, const char *table,
                                     const int32_t *row_id_list, int32_t row_id_count);
VL_ERROR_CODE VL_stream_restore_rows_API(VL_STREAM *stream, const char *table,
                                         const int32_t *row_id_list, int32_t row_id_count);
VL_ERROR_CODE VL_stream_restore_rows_from_lineage_by_rowid(VL_STREAM *stream, const char *table,
                                                           const int32_t *row_id_list,
                                                           int32_t row_id_count);
VL_ERROR_CODE VL_stream_restore_rows_from_lineage_by_rowid_API(VL_STREAM *stream, const char *table,
                                                               const int32_t *row_id_list,
                                                               int32_t row_id_count);
VL_ERROR_CODE VL_stream_copy_state_rows(VL_STREAM *stream, const char *table,
                                        const int32_t *row_id_list, int32_t row_id_count);
VL_ERROR_CODE VL_stream_copy_state_rows_API(VL_STREAM *stream, const char *table,
                                            const int32_t *row_id_list, int32_t row_id_count);
/* The Oracle Spatial dimension metadata of a table (-20 for an empty
 * name), on a stream in any state; clears the connection's error. */
VL_ERROR_CODE VL_stream_update_sdodim_table(VL_STREAM *stream, const char *table_name);
VL_ERROR_CODE VL_stream_update_sdodim_table_API(VL_STREAM *stream, const char *table_name);

/* `buffered` non-zero packs the rows of an insert, an update by row id
 * or a plug-in call into the row buffer; 0 sends each row at once. Only
 * before the first execute (-113); other operations -128. */
VL_ERROR_CODE VL_stream_set_write_mode(VL_STREAM *stream, int32_t buffered);
VL_ERROR_CODE VL_stream_set_write_mode_API(VL_STREAM *stream, int32_t buffered);
/* Sends the rows buffered so far and returns the worker's status for
 * them. 0 without a request before the first execute; -128 for a stream
 * that does not buffer. */
VL_ERROR_CODE VL_stream_flush_buffered_writes(VL_STREAM *stream);
VL_ERROR_CODE VL_stream_flush_buffered_writes_API(VL_STREAM *stream);
/* The row id given to the insert's last row. -113 before any; -128 not
 * an insert; -220 no registration; -169 no system-maintained row id. */
VL_ERROR_CODE VL_stream_last_inserted_row_id(VL_STREAM *stream, int32_t *last_row_id);
VL_ERROR_CODE VL_stream_last_inserted_row_id_API(VL_STREAM *stream, int32_t *last_row_id);
/* The raster id the last raster load created. -65 null output; -113
 * before any; -128 not an insert; -296 no raster column in the row. */
VL_ERROR_CODE VL_stream_last_inserted_raster_id(VL_STREAM *stream, int32_t *last_raster_id);
VL_ERROR_CODE VL_stream_last_inserted_raster_id_API(VL_STREAM *stream, int32_t *last_raster_id);

#ifdef __cplusplus
}
#endif

#endif
