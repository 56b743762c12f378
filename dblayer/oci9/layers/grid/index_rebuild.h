// The grid index of a layer rebuilt from its feature table, and the
// statistics of its rows (vlm_dbspatial_index.h), with the pieces their
// tests reach.
#pragma once

#include <stdint.h>

#include <string>

#include "vlm_layerinfo.h"

// The read of the feature envelopes, in fid order so that a read started
// again after the last fid seen (last_fid >= 0) misses no feature.
std::string db_spix_rebuild_read_sql(const char *feature_table, int32_t last_fid);

// Empties both names and sets every count to 0.
void db_si_stats_clear(VL_SI_STATS *statistics);

// Whether an index row is its feature's lowest-left cell on a level of
// grid size g (in system units) and offset, and the feature's cell count
// there (truncated to 32 bits).
int32_t db_spix_row_is_first_cell(int64_t g, int64_t offset, int64_t gx, int64_t gy, int64_t eminx,
                                  int64_t eminy, int64_t emaxx, int64_t emaxy, int32_t *cells);

// Adds one index row in cell order to the statistics. previous holds the
// cell of the row before (-1, -1 at the start) and its level; run counts
// the rows of that cell so far.
struct DB_SI_STATS_SCAN {
  int64_t gx = -1, gy = -1;
  int32_t level = 1;
  int32_t run = 0;
  int64_t sizes[3] = {};
};
void db_si_stats_add_row(VL_SI_STATS *statistics, DB_SI_STATS_SCAN *scan, const int64_t row[6]);
// Closes the last cell's run.
void db_si_stats_finish(VL_SI_STATS *statistics, DB_SI_STATS_SCAN *scan);
