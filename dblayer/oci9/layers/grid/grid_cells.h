// The grid spatial index of feature-table layers: the cell numbering of its
// three levels, the level a feature's envelope lives on and the rows it
// gets. Everything is in system units of the layer's coordinate reference.
#pragma once

#include <stdint.h>
#include <vector>

#include "core/grid_levels.h"
#include "gk_types.h"

// The first cell number of each level; a stored cell number tells its level.
constexpr int64_t DB_GRID_LEVEL2_OFFSET = 0x1000000;
constexpr int64_t DB_GRID_LEVEL3_OFFSET = 0x2000000;
// The most rows one feature may have in the index.
constexpr int64_t DB_GRID_MAX_FEATURE_CELLS = 1000;
// "Spatial index grid is too small"
constexpr int32_t DB_GRID_TOO_SMALL = -60;

// A cell rectangle: gminx, gminy, gmaxx, gmaxy, the level's offset included.
struct DB_GRID_CELLS {
  int64_t gminx, gminy, gmaxx, gmaxy;
};

// One row of a feature in the index table, in the table's column order.
struct DB_SPIX_ROW {
  int64_t sp_fid, gx, gy, eminx, eminy, emaxx, emaxy;
};

// The cells of the rectangle, or INT64_MAX when the count does not fit a
// signed 64-bit number.
int64_t db_grid_cell_count(const DB_GRID_CELLS &cells);
// The level of a stored cell number: 1, 2 or 3.
int32_t db_grid_level_of_cell(int64_t cell);
// The feature's cell rectangle: level 1 when it covers at most 4 cells or
// there is no second size, level 2 when it covers at most 4 there or there
// is no third size, else level 3.
void db_compute_feature_grid_cells(int64_t g1, int64_t g2, int64_t g3, int64_t eminx, int64_t eminy,
                                   int64_t emaxx, int64_t emaxy, int64_t *gminx, int64_t *gminy,
                                   int64_t *gmaxx, int64_t *gmaxy);
// The window's offsets (0, 0x1000000, 0x2000000) and its cell rectangle on
// every level up to the first zero size; the rectangles of missing levels
// stay as the caller set them.
void db_compute_grid_envps(const int64_t grid_sizes[DB_GRID_LEVELS], const int64_t envelope[4],
                           int32_t offsets[DB_GRID_LEVELS], int64_t rectangles[DB_GRID_LEVELS][4]);
// The rectangles of db_compute_grid_envps as VARNUM slots, level by level
// up to the first zero size.
void db_grid_envps_to_varnums(const int64_t rectangles[DB_GRID_LEVELS][4],
                              const int64_t grid_sizes[DB_GRID_LEVELS],
                              uint8_t varnums[DB_GRID_LEVELS][4][DB_VARNUM_SLOT_SIZE]);
// Appends the feature's rows, gx outer and gy inner. 0; -60 for more than
// 1000 cells, with nothing appended.
int32_t db_grid_feature_rows(const int64_t grid_sizes[DB_GRID_LEVELS], int64_t fid,
                             const int64_t envelope[4], std::vector<DB_SPIX_ROW> *rows);
// The layer's grid sizes in system units, truncate(size * xy units + 0.5);
// a size of 0 stays 0. 0; the mapped status of a coordinate out of range
// for a size beyond 2^53 system units or negative.
int32_t db_grid_sizes_to_system(const double sizes[DB_GRID_LEVELS], const VL_COORDREF *coordref,
                                int64_t system_sizes[DB_GRID_LEVELS]);
