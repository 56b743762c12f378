// The rows of the state lineages table built from the states: for every
// leaf state, one row per state on its path down to the base state 0.
#pragma once

#include <stdint.h>

#include <vector>

#include "vlm_dbinstance.h"

struct DB_LINEAGE_ROWS {
  std::vector<int32_t> names; // the leaf state of each row
  std::vector<int32_t> ids;   // a state on its path
};

// Reads the states (from their parents, or from the lineages that older
// layouts kept in each state when a parent is missing) and builds the rows,
// the base row (0, 0) first. 0; -12; a scan's failure.
int32_t db_build_lineage_rows(DB_INSTANCE *instance, DB_LINEAGE_ROWS *rows);
