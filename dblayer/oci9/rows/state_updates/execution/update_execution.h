// The steps of DB_stream_execute_update_state: the first call's set-up of
// the select over the state's view, the describe of its select list, and
// the copy of rows seen through the lineage into the adds and deletes
// tables.
#pragma once

#include <stdint.h>

#include "vlm_loginfo.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

struct DB_STREAM;
struct DB_STATE_UPDATE;
struct StateFilter;

// Makes the context's table names from the stream's owner and table and the
// registration id of the filter's first table (once per operation).
void db_state_update_make_names(DB_STREAM *stream, const StateFilter *filter,
                                DB_STATE_UPDATE *context);

// The first call's set-up: the table's columns, the layer, lists A and B,
// the where text, the SELECT over the filter's state prepared and bound on
// the context's select stream, its select list described and the fetch row
// allocated. 0; -12; -20 for a layer not stored; the
// failures of the describes, the prepare and the binds (the select stream's
// error copied into the caller's stream).
int32_t db_state_update_set_up(DB_STREAM *stream, const VL_REGINFO *registration,
                               StateFilter *filter, DB_STATE_UPDATE *context);

// Describes the named columns as the adds table holds them ("SELECT names
// FROM adds_table" on a fresh statement of the select stream) and gives a
// column that the table's registered columns know, unless it is a shape,
// raster or XML column there, the registered type and size. New arrays of
// count definitions, fetch sizes and fetch types. 0; -12; the describe's
// failure (recorded on the select stream).
int32_t db_describe_state_select_list(DB_STREAM *select, const char *table, const char *adds_table,
                                      int16_t count, const char *const *names,
                                      VL_COLUMN_DEF **definitions, int32_t **fetch_sizes,
                                      int32_t **fetch_types);

// Copies the fetched row (its id and the state it lives in) into the adds
// table with the caller's new values under the filter's state, and records
// the replaced version in the deletes table. The inserts are prepared on
// the first copy of the operation. 0; the failures of the preparations and
// inserts (the deletes stream's error copied into the caller's stream).
int32_t db_state_update_copy_row(DB_STREAM *stream, const VL_REGINFO *registration,
                                 const StateFilter *filter, const int16_t *indicators,
                                 void *const *values, VL_LOG log, DB_STATE_UPDATE *context,
                                 int32_t row_id, int32_t fetched_state_id);

// Writes the copies still buffered in the adds and deletes inserts. 0 or the
// first failure (a failed adds insert drops the buffered deletes rows).
int32_t db_state_update_flush_copies(DB_STREAM *stream, DB_STATE_UPDATE *context);
// Drops the copies still buffered, so that no deletes-table row outlives
// the adds row of a failed insert.
void db_state_update_discard_copies(DB_STREAM *stream, DB_STATE_UPDATE *context);
