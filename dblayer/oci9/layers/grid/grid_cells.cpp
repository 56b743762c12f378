#include "layers/grid/grid_cells.h"

#include <limits>

#include "core/value_conversions.h"
#include "vlm_error.h"

namespace
{

constexpr int64_t kOffsets[DB_GRID_LEVELS] = {0, DB_GRID_LEVEL2_OFFSET, DB_GRID_LEVEL3_OFFSET};
constexpr int64_t kAtMostFour = 4;
constexpr double kSystemLimit = 9007199254740992.0; // 2^53

DB_GRID_CELLS cells_at(int32_t level, const int64_t grid_sizes[DB_GRID_LEVELS], int64_t eminx,
                       int64_t eminy, int64_t emaxx, int64_t emaxy)
{
  const int64_t g = grid_sizes[level];
  const int64_t offset = kOffsets[level];
  return {eminx / g + offset, eminy / g + offset, emaxx / g + offset, emaxy / g + offset};
}

int64_t span(int64_t low, int64_t high, bool *overflow)
{
  int64_t difference = 0;
  int64_t count = 0;
  if (__builtin_sub_overflow(high, low, &difference) ||
      __builtin_add_overflow(difference, int64_t{1}, &count)) {
    *overflow = true;
  }
  return count;
}

DB_GRID_CELLS feature_cells(const int64_t grid_sizes[DB_GRID_LEVELS], const int64_t envelope[4])
{
  DB_GRID_CELLS cells{};
  db_compute_feature_grid_cells(grid_sizes[0], grid_sizes[1], grid_sizes[2], envelope[0],
                                envelope[1], envelope[2], envelope[3], &cells.gminx, &cells.gminy,
                                &cells.gmaxx, &cells.gmaxy);
  return cells;
}

} // namespace

int64_t db_grid_cell_count(const DB_GRID_CELLS &cells)
{
  bool overflow = false;
  const int64_t columns = span(cells.gminx, cells.gmaxx, &overflow);
  const int64_t rows = span(cells.gminy, cells.gmaxy, &overflow);
  int64_t count = 0;
  if (overflow || __builtin_mul_overflow(columns, rows, &count) || count < 0)
    return std::numeric_limits<int64_t>::max();
  return count;
}

int32_t db_grid_level_of_cell(int64_t cell)
{
  return cell < DB_GRID_LEVEL2_OFFSET ? 1 : cell < DB_GRID_LEVEL3_OFFSET ? 2 : 3;
}

void db_compute_feature_grid_cells(int64_t g1, int64_t g2, int64_t g3, int64_t eminx, int64_t eminy,
                                   int64_t emaxx, int64_t emaxy, int64_t *gminx, int64_t *gminy,
                                   int64_t *gmaxx, int64_t *gmaxy)
{
  const int64_t sizes[DB_GRID_LEVELS] = {g1, g2, g3};
  DB_GRID_CELLS cells = cells_at(0, sizes, eminx, eminy, emaxx, emaxy);
  if (db_grid_cell_count(cells) > kAtMostFour && g2 != 0) {
    cells = cells_at(1, sizes, eminx, eminy, emaxx, emaxy);
    if (db_grid_cell_count(cells) > kAtMostFour && g3 != 0)
      cells = cells_at(2, sizes, eminx, eminy, emaxx, emaxy);
  }
  *gminx = cells.gminx;
  *gminy = cells.gminy;
  *gmaxx = cells.gmaxx;
  *gmaxy = cells.gmaxy;
}

void db_compute_grid_envps(const int64_t grid_sizes[DB_GRID_LEVELS], const int64_t envelope[4],
                           int32_t offsets[DB_GRID_LEVELS], int64_t rectangles[DB_GRID_LEVELS][4])
{
  for (int32_t level = 0; level < DB_GRID_LEVELS; ++level)
    offsets[level] = static_cast<int32_t>(kOffsets[level]);
  for (int32_t level = 0; level < DB_GRID_LEVELS && grid_sizes[level] != 0; ++level) {
    const DB_GRID_CELLS cells =
        cells_at(level, grid_sizes, envelope[0], envelope[1], envelope[2], envelope[3]);
    rectangles[level][0] = cells.gminx;
    rectangles[level][1] = cells.gminy;
    rectangles[level][2] = cells.gmaxx;
    rectangles[level][3] = cells.gmaxy;
  }
}

void db_grid_envps_to_varnums(const int64_t rectangles[DB_GRID_LEVELS][4],
                              const int64_t grid_sizes[DB_GRID_LEVELS],
                              uint8_t varnums[DB_GRID_LEVELS][4][DB_VARNUM_SLOT_SIZE])
{
  for (int32_t level = 0; level < DB_GRID_LEVELS && grid_sizes[level] != 0; ++level) {
    for (int32_t i = 0; i < 4; ++i)
      db_int64_to_varnumber(rectangles[level][i], varnums[level][i]);
  }
}

int32_t db_grid_feature_rows(const int64_t grid_sizes[DB_GRID_LEVELS], int64_t fid,
                             const int64_t envelope[4], std::vector<DB_SPIX_ROW> *rows)
{
  const DB_GRID_CELLS cells = feature_cells(grid_sizes, envelope);
  if (db_grid_cell_count(cells) > DB_GRID_MAX_FEATURE_CELLS)
    return DB_GRID_TOO_SMALL;
  for (int64_t gx = cells.gminx; gx <= cells.gmaxx; ++gx) {
    for (int64_t gy = cells.gminy; gy <= cells.gmaxy; ++gy)
      rows->push_back({fid, gx, gy, envelope[0], envelope[1], envelope[2], envelope[3]});
  }
  return 0;
}

int32_t db_grid_sizes_to_system(const double sizes[DB_GRID_LEVELS], const VL_COORDREF *coordref,
                                int64_t system_sizes[DB_GRID_LEVELS])
{
  for (int32_t level = 0; level < DB_GRID_LEVELS; ++level) {
    const double system = sizes[level] * coordref->xyUnits + 0.5;
    if (!(system >= 0.0 && system <= kSystemLimit))
      return VLS_map_shape_error_to_vlm(GK_COORD_OUT_OF_RANGE);
    system_sizes[level] = static_cast<int64_t>(system);
  }
  return 0;
}
