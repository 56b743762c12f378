#include "grid/box_rect.h"

#include "grid/base_size.h"

CBoxRect::CBoxRect(const CQRANBaseSize &grid, int32_t first, int32_t last_column,
                   int32_t last_row)
    : m_grid(grid), m_first(first), m_last_column(last_column), m_last_row(last_row)
{
}

int32_t CBoxRect::Next(int32_t box) const
{
  const int32_t columns = m_grid.columns;
  const int32_t first_column = m_first % columns;
  const bool wraps = m_last_column < first_column;
  int32_t next = box + 1;
  if (next % columns == 0) {
    // A row continues at column 0 only when the rectangle crosses the
    // grid's east border; else the row is done.
    if (!wraps)
      return NextRow(box);
    next = box - box % columns;
  }
  const int32_t column = next % columns;
  if (column > m_last_column && (!wraps || column < first_column))
    return NextRow(box);
  return next;
}

int32_t CBoxRect::NextRow(int32_t box) const
{
  const int32_t columns = m_grid.columns;
  const int32_t row = box / columns;
  const int32_t first_row = m_first / columns;
  if (row < first_row)
    return -1;
  if (row + 1 >= m_grid.rows || row + 1 > m_last_row)
    return -1;
  return m_first + (row - first_row + 1) * columns;
}
