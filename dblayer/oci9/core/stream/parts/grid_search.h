// The spatial search of a stream over a layer's grid index
// (query/search/): the window's cells on every level, the statement that
// reads the index, and what its generation decided.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "core/grid_levels.h"

// The window's cells, filled at the set-up of a search.
struct DB_GRID_SEARCH {
  int32_t layer_id;
  int64_t current_x_cell; // the minimum x cell of the level the cursor names
  uint8_t current_x_cell_varnum[DB_VARNUM_SLOT_SIZE];
  int32_t level;                      // the level cursor; 0 after the set-up
  int64_t grid_sizes[DB_GRID_LEVELS]; // in system units
  int64_t cells[DB_GRID_LEVELS][4];   // gminx, gminy, gmaxx, gmaxy
  int32_t offsets[DB_GRID_LEVELS];    // 0, 0x1000000, 0x2000000
  uint8_t cell_varnums[DB_GRID_LEVELS][4][DB_VARNUM_SLOT_SIZE];
};

// The stream's search: the cells, the statement text's facts the set-up
// reads, the prepared statement and the values its defines receive.
struct DB_STREAM_SEARCH {
  DB_GRID_SEARCH grid;
  int32_t grid_range_binds; // cell-range binds of the filter text: 4, 8 or 12
  int32_t promoted;         // the plan moved from 3 to 4 or from 6 to 7
  int32_t base_filter;      // the business table joins the index subquery
  int32_t multi_table;      // the query reads other than exactly one table
  int32_t versioned_binds;  // ":state_id1" and ":lineage_name" are bound
  int32_t state_id;
  int32_t lineage_name;
  int32_t attribute_columns; // the select list's columns before the spatial ones
  DB_SDA statement;
  // Defines of the index plans 6 and 7: the feature id with its indicator,
  // length and return code, and the envelope maxima as VARNUM, per row.
  int32_t array_size;
  int32_t *fids;
  int16_t *fid_indicators;
  uint16_t *fid_lengths;
  uint16_t *fid_codes;
  uint8_t *emaxx;
  uint8_t *emaxy;
  // The run of an executed search (query/search/search_run.h), owned.
  struct DB_SEARCH_RUN *run;
};
