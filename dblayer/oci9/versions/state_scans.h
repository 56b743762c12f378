// Scans of the states table used when the state lineages are rebuilt: every
// (state, parent) pair in id order, and the states of the older layouts
// with the lineage each row carried.
#pragma once

#include <stdint.h>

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

// The states of an older layout with their lineages: the record's lineage
// points into the scan (valid until its next call). Not built yet: -83.
int32_t db_old_state_scan(DB_INSTANCE *instance, int32_t step, const char *where,
                          int32_t per_state_table, VL_STATEINFO *state);
