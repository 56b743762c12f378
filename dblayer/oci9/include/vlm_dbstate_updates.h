/* Updates of a versioned table under a state: the preparations that name
 * the rows to update, and the execution. Each preparation ends any earlier
 * versioned update of the stream and gives it a new update-state context;
 * DB_stream_close ends it. */
#ifndef VLM_DBSTATE_UPDATES_H
#define VLM_DBSTATE_UPDATES_H

#include <stdint.h>

#include "vlm_dbstream.h"
#include "vlm_error.h"
#include "vlm_loginfo.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct StateFilter StateFilter;

/* The rows the caller's condition selects (every row of the state's view
 * of the table for a null or empty one). The condition is first prepared
 * against the adds table; the stream then takes the heap text where and
 * frees it when its operation ends (on a failed check it stays the
 * caller's). The columns are kept by pointer until the operation ends.
 * 0; -66 without columns; -12; the check's prepare status; the raster
 * (-25: no update privilege) and XML set-up failures. */
VL_ERROR_CODE DB_stream_update_state_init(DB_STREAM *stream, const VL_REGINFO *registration,
                                          int16_t column_count, const VL_COLUMN_DEF *columns,
                                          char *where);
/* The one row whose row-id column holds row_id. */
VL_ERROR_CODE DB_stream_set_row_state_init(DB_STREAM *stream, const VL_REGINFO *registration,
                                           int16_t column_count, const VL_COLUMN_DEF *columns,
                                           int32_t row_id);
/* One row per execution, named by the value of the last column, which is
 * the table's row-id column. */
VL_ERROR_CODE DB_stream_update_row_state_init(DB_STREAM *stream, const VL_REGINFO *registration,
                                              int16_t column_count, const VL_COLUMN_DEF *columns);
/* One row per execution out of ids, which the executions take in
 * ascending order. Up to 150 ids go into an IN list; more go into a
 * temporary log file that filter->logfile names until the operation ends
 * (the filter must live that long). -66 also for no ids; the failures of
 * the log file's name, open, id writes and close. */
VL_ERROR_CODE DB_stream_update_ordered_state_init(DB_STREAM *stream, const VL_REGINFO *registration,
                                                  const int32_t *ids, int32_t id_count,
                                                  int16_t column_count,
                                                  const VL_COLUMN_DEF *columns,
                                                  StateFilter *filter);

/* Updates the prepared rows as the filter's state sees them (the filter's
 * kind 2 or 3, its first table the stream's). A row whose visible version
 * lives in another state is copied into the adds table with the new values
 * under the state, and the version it replaces is recorded in the deletes
 * table as deleted at the state; a row of the state itself is changed in
 * place in the adds table. indicators (1 NULL, 2 a value) and values hold
 * the update columns; in row mode the last is the row-id column, and the
 * caller passes the same arrays on every call of the operation. A
 * positive log descriptor switches automatic logging on. The first call
 * prepares what every later call reuses: a row-mode call runs the select
 * again for its row id, an ordered call takes the next row of the select
 * its first call ran. 0 (in row mode also when no row matched); -1005 when
 * a where-clause update found no row; -301 when an ordered update fetches
 * another row than the one the caller names (logged); -66 for a stream
 * without a prepared versioned update or a missing argument, and for an
 * update of the row-id column outside row mode; -20 for a layer that is
 * not stored; -12; -51 and the failures of the
 * select, the inserts and the in-place update (the failing stream's error
 * is copied into the caller's stream). Rows already written stay written;
 * the copies of a failed insert are dropped. */
VL_ERROR_CODE DB_stream_execute_update_state(DB_STREAM *stream, const VL_REGINFO *registration,
                                             StateFilter *filter, int16_t *indicators,
                                             void **values, VL_LOG log);

#ifdef __cplusplus
}
#endif

#endif
