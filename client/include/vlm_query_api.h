/* The public operations that define what a stream reads and run it: a
 * query over tables, a query from a query description, a query over the
 * rows of a log file, a prepared SQL statement; the description of the
 * result; execute; the settings of later reads (log file, state, output
 * coordinate reference); row ids by UUID. Each VL_x calls VL_x_API.
 * Defining a read needs an idle stream (-52 otherwise) and leaves it
 * defined (state 2); execute leaves it executed (state 3), or finished
 * (5) when its rows go only into a log file. */
#ifndef VLM_QUERY_API_H
#define VLM_QUERY_API_H

#include "kpproj.h"
#include "vlm_error.h"
#include "vlm_filter.h"
#include "vlm_loginfo.h"
#include "vlm_queryinfo_api.h"
#include "vlm_stream.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Largest column count of a query, and longest log file name. */
#define VLS_QUERY_MAX_COLUMNS     256
#define VLS_LOGFILE_NAME_MAX_SIZE 256

/* Request 53 over the tables of `construct` with `num_attributes` columns
 * (1-256; -66), no column or table name null (-65) or empty (-66); a peer
 * from release 90000 also receives the stream's dynamic binds. */
VL_ERROR_CODE VL_stream_query(VL_STREAM *stream, int16_t num_attributes, char **columns,
                              const VL_SQL_CONSTRUCT *construct);
VL_ERROR_CODE VL_stream_query_API(VL_STREAM *stream, int16_t num_attributes, char **columns,
                                  const VL_SQL_CONSTRUCT *construct);
/* Request 214 with the whole description (-259 a bad record, -260 one not
 * prepared); a peer below 81000 gets request 56 or 53 built from its log
 * file, columns and construct. The description's dynamic binds go to the
 * stream (their values stay the program's). */
VL_ERROR_CODE VL_stream_query_with_info(VL_STREAM *stream, const VL_QUERYINFO *query_info);
VL_ERROR_CODE VL_stream_query_with_info_API(VL_STREAM *stream, const VL_QUERYINFO *query_info);
/* Request 56: the query restricted to the rows of the log file `logfile`
 * (1-256 characters). */
VL_ERROR_CODE VL_stream_query_logfile(VL_STREAM *stream, const char *logfile,
                                      int16_t num_attributes, char **columns,
                                      const VL_SQL_CONSTRUCT *construct);
VL_ERROR_CODE VL_stream_query_logfile_API(VL_STREAM *stream, const char *logfile,
                                          int16_t num_attributes, char **columns,
                                          const VL_SQL_CONSTRUCT *construct);
/* Request 49: the program's own statement; a statement that is no query
 * has no result columns. */
VL_ERROR_CODE VL_stream_prepare_sql(VL_STREAM *stream, const char *sql_stmt);
VL_ERROR_CODE VL_stream_prepare_sql_API(VL_STREAM *stream, const char *sql_stmt);

/* The result's column count; -113 before a read is defined and -112 for a
 * result without columns, both storing 0. */
VL_ERROR_CODE VL_stream_num_result_columns(VL_STREAM *stream, int16_t *num_columns);
VL_ERROR_CODE VL_stream_num_result_columns_API(VL_STREAM *stream, int16_t *num_columns);
/* A copy of the definition of result column `column` (1-based; -66). */
VL_ERROR_CODE VL_stream_describe_column(VL_STREAM *stream, int16_t column,
                                        VL_COLUMN_DEF *column_def);
VL_ERROR_CODE VL_stream_describe_column_API(VL_STREAM *stream, int16_t column,
                                            VL_COLUMN_DEF *column_def);

/* Runs what the stream holds. -113 for a state the operation cannot run
 * in (a query runs again from a peer of release 90000 on), -107 for an
 * operation the stream does not hold; the worker's status, warnings
 * -1005 and -1002 of updates and table deletes included. */
VL_ERROR_CODE VL_stream_execute(VL_STREAM *stream);
VL_ERROR_CODE VL_stream_execute_API(VL_STREAM *stream);

/* Request 58: the ids of the rows later read go into the open log file
 * `fdes`; with `logfile_only` no rows are sent. */
VL_ERROR_CODE VL_stream_set_logfile(VL_STREAM *stream, VL_LOG fdes, int32_t logfile_only);
VL_ERROR_CODE VL_stream_set_logfile_API(VL_STREAM *stream, VL_LOG fdes, int32_t logfile_only);
/* Difference types of VL_stream_set_state: which rows a read returns, by
 * what the source state and the differences state each did to them since
 * their common ancestor ("the other" is the differences state). */
#define VL_STATE_DIFF_NONE            0 /* every row the source state holds */
#define VL_STATE_DIFF_NOCHANGE_UPDATE 1 /* unchanged in the source, updated in the other */
#define VL_STATE_DIFF_NOCHANGE_DELETE 2 /* unchanged in the source, deleted in the other */
#define VL_STATE_DIFF_UPDATE_NOCHANGE 3 /* updated in the source, unchanged in the other */
#define VL_STATE_DIFF_UPDATE_UPDATE   4 /* updated in both */
#define VL_STATE_DIFF_UPDATE_DELETE   5 /* updated in the source, deleted in the other */
#define VL_STATE_DIFF_INSERT          6 /* inserted by the source since the states diverged */
#define VL_STATE_DIFF_RESTORE         7 /* deleted before, brought back by the source */
#define VL_STATE_DIFF_INSERT_RESTORE  8 /* inserted or brought back by the source */
#define VL_STATE_DIFF_UPDATE          9 /* updated by the source */
#define VL_STATE_DIFF_DELETE          10 /* deleted by the source, as they were before */

/* Request 119: later reads see state `source_id` (-2 allowed), or with a
 * difference type 1-10 its differences against `differences`. */
VL_ERROR_CODE VL_stream_set_state(VL_STREAM *stream, int32_t source_id, int32_t differences,
                                  int32_t difference_type);
VL_ERROR_CODE VL_stream_set_state_API(VL_STREAM *stream, int32_t source_id, int32_t differences,
                                      int32_t difference_type);
/* Fetched shapes are projected into a copy of `coordref`, through a copy
 * of `geogtran` when one is given. No request. */
VL_ERROR_CODE VL_stream_set_output_coordref(VL_STREAM *stream, const VL_COORDREF *coordref,
                                            KP_GEOGTRAN geogtran);
VL_ERROR_CODE VL_stream_set_output_coordref_API(VL_STREAM *stream, const VL_COORDREF *coordref,
                                                KP_GEOGTRAN geogtran);
/* Request 256: a new log file (described in `loginfo`) of the rows of
 * `table` whose `uuid_column` holds one of the UUIDs; bit i % 32 of word
 * i / 32 of `not_found_bit_array` is set for each UUID not found. */
VL_ERROR_CODE VL_stream_query_rowid_by_uuid(VL_STREAM *stream, const char *table,
                                            const char *uuid_column, int32_t num_uuids,
                                            char **uuid_array, uint32_t *not_found_bit_array,
                                            VL_LOGINFO *loginfo);
VL_ERROR_CODE VL_stream_query_rowid_by_uuid_API(VL_STREAM *stream, const char *table,
                                                const char *uuid_column, int32_t num_uuids,
                                                char **uuid_array, uint32_t *not_found_bit_array,
                                                VL_LOGINFO *loginfo);

/* Request 55: the stream's query keeps only rows that pass every filter
 * (at most one spatial column; table names compared without case).
 * `search_order` 1-3, `calc_masks` 0 or 1: with 1 every fetched row
 * brings one match word per filter. SM_CBM filters give their
 * relation as text in `relation` (not to a 3.0 peer, -88); it is compiled
 * into `cbm_object` for the request and released before the call returns,
 * whatever happened. Allowed before execute (query operations only,
 * -128); -52 once the query has run. */
VL_ERROR_CODE VL_stream_set_spatial_constraints(VL_STREAM *stream, int16_t search_order,
                                                int32_t calc_masks, int16_t num_filters,
                                                VL_FILTER *filters);
VL_ERROR_CODE VL_stream_set_spatial_constraints_API(VL_STREAM *stream, int16_t search_order,
                                                    int32_t calc_masks, int16_t num_filters,
                                                    VL_FILTER *filters);

#ifdef __cplusplus
}
#endif

#endif
