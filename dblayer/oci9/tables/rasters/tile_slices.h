// What the tile statements share: the block table's index hint and the
// slices in which a row of tiles is worked through.
#pragma once

#include <stdint.h>

#include <algorithm>
#include <string>

#include "tables/raster_tables/raster_table_names.h"

// "/*+ INDEX (<block table> <its unique index>) */".
std::string db_block_index_hint(const DB_RASTER_TABLE_NAMES &names);

// Calls execute(last) for last = first + step, first + 2 x step, ...
// capped at last_column, up to the first value that reaches last_column:
// windows that each take at most step + 1 more tiles of a row. Stops at
// the first status other than 0, which it returns.
template <typename Execute>
int32_t db_for_each_column_slice(int64_t first_column, int64_t last_column, int64_t step,
                                 Execute execute)
{
  for (int64_t uncapped = first_column + step;; uncapped += step) {
    if (int32_t status = execute(std::min(uncapped, last_column)); status != 0)
      return status;
    if (uncapped >= last_column)
      return 0;
  }
}
