// Row arithmetic of the attribute arrays.
#include "query/attribute_arrays/array_rows.h"

#include <algorithm>

int64_t db_attr_row_width(const int32_t *sizes, int32_t count)
{
  int64_t width = 0;
  for (int32_t i = 0; i < count; ++i)
    width += (int64_t{std::max(sizes[i], 0)} + 7) / 8 * 8;
  return width;
}

int32_t db_attr_array_size(int64_t buffer_bytes, int64_t row_width, int32_t max_rows)
{
  max_rows = std::max(max_rows, 1);
  if (row_width <= 0)
    return max_rows;
  return static_cast<int32_t>(std::clamp<int64_t>(buffer_bytes / row_width, 1, max_rows));
}

void db_fill_sort_list(std::vector<DB_ROW_SORT_ENTRY> &list, int32_t capacity, const int32_t *ids,
                       const int16_t *indicators, int32_t rows)
{
  rows = std::clamp(rows, 0, std::max(capacity, 0));
  list.assign(static_cast<size_t>(std::max(capacity, 0)), DB_ROW_SORT_ENTRY{0, 0});
  for (int32_t r = 0; r < rows; ++r) {
    const bool none = (indicators && indicators[r] == -1) || ids[r] < 0;
    list[static_cast<size_t>(r)] = {none ? 0 : ids[r], r};
  }
  std::sort(list.begin(), list.begin() + rows,
            [](const DB_ROW_SORT_ENTRY &a, const DB_ROW_SORT_ENTRY &b) { return a.id < b.id; });
}

void db_group_bands(const std::vector<DB_ROW_SORT_ENTRY> &sorted, int32_t rows,
                    const std::vector<VL_RASBANDINFO> &bands,
                    std::vector<std::vector<VL_RASBANDINFO>> &lists)
{
  for (std::vector<VL_RASBANDINFO> &list : lists)
    list.clear();
  rows = std::min(rows, static_cast<int32_t>(sorted.size()));
  size_t next = 0;
  for (int32_t e = 0; e < rows; ++e) {
    const DB_ROW_SORT_ENTRY &entry = sorted[static_cast<size_t>(e)];
    if (entry.id == 0 || entry.position < 0 || entry.position >= static_cast<int32_t>(lists.size()))
      continue;
    // The group of this raster starts at the first band not below its id; a
    // row naming the raster of the row before takes the same group.
    size_t first = next;
    if (e > 0 && sorted[static_cast<size_t>(e - 1)].id == entry.id) {
      while (first > 0 && bands[first - 1].raster_id == entry.id)
        --first;
    }
    while (first < bands.size() && bands[first].raster_id < entry.id)
      ++first;
    size_t end = first;
    while (end < bands.size() && bands[end].raster_id == entry.id)
      ++end;
    lists[static_cast<size_t>(entry.position)].assign(bands.begin() + first, bands.begin() + end);
    next = end;
  }
}
