/* Deletes of a versioned table's rows as one state sees them: a row written
 * in the state itself leaves the adds table (with the shape, raster and XML
 * documents that only it referenced); a row seen through the state's
 * lineage (an ancestor state's or a base row) stays and gets a deletes-table
 * row that hides it from the state on. The calls run inside the caller's
 * transaction, which the worker rolls back on a failure.
 *
 * Results: 0; -1002 "No rows were deleted" (a warning) when no row the
 * state sees was selected; -12; -51 with the error recorded on the stream;
 * the failures of the layer, raster, XML and log-file services unchanged. */
#ifndef VLM_DBSTATE_DELETES_H
#define VLM_DBSTATE_DELETES_H

#include <stdint.h>

#include "vlm_dbstream.h"
#include "vlm_error.h"
#include "vlm_reginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct StateFilter StateFilter;

/* The rows of the filter's state that the clause selects (every row for a
 * null or empty clause; a leading "where " is dropped; " ?" markers take
 * the stream's parameter values). The filter's first table names the
 * table's columns the view carries. */
VL_ERROR_CODE DB_stream_delete_state_where(DB_STREAM *stream, const VL_REGINFO *registration,
                                           const char *where, StateFilter *filter);
/* The rows of the listed row ids: up to 150 ids in an IN list, more through
 * a temporary log file that is gone again when the call returns. 0 and
 * nothing sent for no ids. */
VL_ERROR_CODE DB_stream_delete_state_by_ids(DB_STREAM *stream, const VL_REGINFO *registration,
                                            const int32_t *ids, int32_t count, StateFilter *filter);
/* The rows that the clause kept by DB_stream_init_delete_table selects,
 * with the stream's current parameter values. The selection is prepared on
 * the first call and run again by later ones until the stream's operation
 * ends; rows written by one call are not written again. */
VL_ERROR_CODE DB_stream_execute_delete_state(DB_STREAM *stream, const VL_REGINFO *registration,
                                             StateFilter *filter);

#ifdef __cplusplus
}
#endif

#endif
