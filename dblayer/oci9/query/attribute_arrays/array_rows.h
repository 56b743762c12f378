// The row arithmetic of the attribute arrays, free of statements: the
// array size a buffer holds, the sort lists of a batch and the grouping of
// band records by raster.
#pragma once

#include <stdint.h>

#include <vector>

#include "vlm_raster_records.h"

// One fetched row: an id (feature or raster, 0 for none) and its row.
struct DB_ROW_SORT_ENTRY {
  int32_t id;
  int32_t position;
};

// The bytes one row takes in the attribute buffer: each size rounded up
// to 8.
int64_t db_attr_row_width(const int32_t *sizes, int32_t count);
// Rows an array holds: buffer_bytes / row_width, at least 1, at most
// max_rows (row_width 0: max_rows).
int32_t db_attr_array_size(int64_t buffer_bytes, int64_t row_width, int32_t max_rows);

// Fills `list` (resized to `capacity`, all cleared) with the batch's rows:
// each row's id from `ids` (0 where the indicator is -1 or the id is
// negative), sorted by id; ties keep no fixed order.
void db_fill_sort_list(std::vector<DB_ROW_SORT_ENTRY> &list, int32_t capacity, const int32_t *ids,
                       const int16_t *indicators, int32_t rows);

// Hands each row of the sorted list its raster's bands: `bands` ordered by
// raster id, `lists` one per array row, every list emptied first; rows
// naming the same raster all get its bands; bands of a raster no row names
// are passed over.
void db_group_bands(const std::vector<DB_ROW_SORT_ENTRY> &sorted, int32_t rows,
                    const std::vector<VL_RASBANDINFO> &bands,
                    std::vector<std::vector<VL_RASBANDINFO>> &lists);
