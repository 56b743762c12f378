// The tile grid of a band: its level-0 tile range, the ranges of its
// pyramid levels and how many tiles one statement may take.
#pragma once

#include <stdint.h>

#include "vlm_raster_records.h"

// Inclusive tile indexes, in the order of a caller's range array.
struct TileRange {
  int64_t first_column, first_row, last_column, last_row;
};

// The caller's array {first column, first row, last column, last row}.
TileRange db_tile_range(const int64_t *range);

// True when eminx <= emaxx and eminy <= emaxy.
bool db_band_extent_valid(const VL_RASBANDINFO &band);
// The level-0 tiles of the band: from its extent, block origin, cell size
// and tile size when the extent is valid (moved to start at 0 with
// `shift` unless the band gives an image origin), else 0 to
// (size - 1) / tile size.
TileRange db_band_tile_grid(const VL_RASBANDINFO &band, bool shift);
// The range of the next pyramid level: every bound halved, rounding down.
TileRange db_next_level(const TileRange &range);
// True when the two ranges share a tile.
bool db_ranges_meet(const TileRange &a, const TileRange &b);

// How many tiles with their validity masks fit in 1 MiB; at least 1.
int64_t db_tiles_per_statement(const VL_RASBANDINFO &band);
