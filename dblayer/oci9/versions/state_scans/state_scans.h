// Scans of the states table: every (state, parent) pair in id order, the
// states with their lineages, and the states of the older layouts with the
// lineage each row carried (read when the state lineages are rebuilt).
#pragma once

#include <stdint.h>

#include "versions/state_scans/state_scan_record.h"
#include "vlm_dbinstance.h"
#include "vlm_table_records.h"

// Steps of a scan; any other step reads the next row.
constexpr int32_t DB_SCAN_OPEN = 1;
constexpr int32_t DB_SCAN_NEXT = 2;
constexpr int32_t DB_SCAN_CLOSE = 3;
// "Stream finished": the scan is past its last row.
constexpr int32_t DB_SCAN_END = -4;

// The connection's scan of (state_id, parent_state_id) in state id order,
// 100 rows a fetch. 0 per row; -4 after the last (the scan then closed); -14
// when no scan is open; -12; -51 (recorded; the scan closed); a failed
// prepare's status.
int32_t db_state_parentage_scan(DB_INSTANCE *instance, int32_t step, int32_t *state_id,
                                int32_t *parent_state_id);
// Releases the connection's parentage scan (at the instance's close).
void db_state_parentage_scan_free(DB_INSTANCE *instance);

// The connection's scan of STATES (the one DB_state_scan runs): the rows
// the where clause selects (all without one), in state id order unless the
// clause orders them, 100 a fetch. With `with_lineage` each row comes with
// its lineage, which belongs to the scan: valid until its next call, never
// freed by the caller. The older layout (`older_layout` 1) has no
// lineage_name (the records carry 0) and takes lineages from the
// per-state lineage table, rows in database order without a where clause.
// The current layout with exactly "1 = 1 ORDER BY state_id" loads the
// lineage cache, which later scans then use. 0 per row; -4 after the last
// (the scan then closed); -14 when no scan is open; -172 for a row whose
// lineage is not found (the row consumed); -250 for a where clause that
// makes the query longer than 4 KB; -12; -51 (recorded; the scan closed);
// a failed prepare's status.
int32_t S_state_scan(DB_INSTANCE *instance, int32_t step, const char *where, int32_t with_lineage,
                     int32_t older_layout, VL_STATEINFO *state);
// One STATES row by the kind's condition on `id`, with its lineage (a new
// buffer for the caller) when asked. The lineage cache is not used. 0;
// -172 no such row or no lineage rows for it; -37 no STATES table; -12;
// -51 (recorded); a failed prepare's status. The record is filled only on
// success.
int32_t db_state_get_by_where(DB_INSTANCE *instance, enum StateWhereKind kind, int32_t id,
                              int32_t with_lineage, VL_STATEINFO *state);

// Releases the connection's state scans, their held queries and the
// lineage cache.
void db_state_scan_free(DB_INSTANCE *instance);

// The states of an older layout with their lineages, as S_state_scan hands
// them out. With `per_state_table` set: STATES without lineage_name and the
// lineages of the per-state lineage table (S_state_scan's older layout).
// Else the lineage kept inside each STATES row with its length, as LONG
// RAW (S_old_state_scan, tried first at the open) or as a BLOB
// (S_old_state_scan81); the later steps go to the variant that opened.
int32_t db_old_state_scan(DB_INSTANCE *instance, int32_t step, const char *where,
                          int32_t per_state_table, VL_STATEINFO *state);
// The two variants: -51 (logged) also for a lineage whose stored length
// does not fit the bytes read.
int32_t S_old_state_scan(DB_INSTANCE *instance, int32_t step, const char *where,
                         VL_STATEINFO *state);
int32_t S_old_state_scan81(DB_INSTANCE *instance, int32_t step, const char *where,
                           VL_STATEINFO *state);
// Releases the connection's older-layout scan.
void db_old_state_scan_free(DB_INSTANCE *instance);
