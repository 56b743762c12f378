// Where a state scan takes each state's lineage from: the connection's
// held lineage statement (one query per state) or its lineage cache (the
// whole STATE_LINEAGES table read once, sorted by name and id).
//
// A lineage is handed out as a new LineageBuffer (malloc'd): a varLONG with
// the byte length of the rest, then the ancestor ids as varLONGs in
// ascending order, from the root state 0 to the parent; the state's own id
// is not in it.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// The LineageBuffer of `count` ids: 0 or -12.
int32_t db_make_lineage_buffer(const int32_t *ids, int32_t count, unsigned char **lineage);

// True when the `available` bytes of a stored lineage hold its byte length
// and, within that length, `count` ids.
bool db_lineage_block_fits(const unsigned char *lineage, int32_t available, int32_t count);

// Forms of the lineage statement.
constexpr int32_t DB_LINEAGE_BY_NAME = 0;  // lineage_name and lineage_id <= state_id
constexpr int32_t DB_LINEAGE_BY_STATE = 1; // the older per-state table: rows of state_id

// Readies the held lineage statement in the form asked for (a statement of
// the other form is prepared again). 0; -51 (recorded); a failed prepare's
// status.
int32_t db_lineage_stmt_prepare(DB_INSTANCE *instance, int32_t form);
// The lineage of the state: the ids the statement returns, the last one
// (the state itself) dropped. A statement the budget closed is prepared
// again in its form. 0; -172 when no row comes; -12; -51
// (recorded; *lineage freed and null).
int32_t db_lineage_stmt_fetch(DB_INSTANCE *instance, int32_t lineage_name, int32_t state_id,
                              unsigned char **lineage, int32_t *count);
void db_lineage_stmt_free(DB_INSTANCE *instance);

// Reads STATE_LINEAGES whole into the cache (replacing a loaded one). 0;
// -12; -51 (recorded); a failed prepare's status. Needs the connection's
// state scan record.
int32_t db_load_lineage_cache(DB_INSTANCE *instance);
// The lineage of (lineage_name, state_id) from the loaded cache: 0; -1
// when it is not loaded; -172 when the state is not in the lineage; -12.
int32_t db_lineage_cache_get(DB_INSTANCE *instance, int32_t lineage_name, int32_t state_id,
                             unsigned char **lineage, int32_t *count);
bool db_lineage_cache_loaded(const DB_INSTANCE *instance);
// Starts the next look-up at the first entry.
void db_rewind_lineage_cache(DB_INSTANCE *instance);
// Forgets the cache; nothing on a connection that never scanned states.
void db_free_lineage_cache(DB_INSTANCE *instance);
