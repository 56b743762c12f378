// A rectangle of boxes of a grid and the order in which it is walked: row
// by row from its first (north-west) box, each row from the first column
// eastward to the last column, wrapping from the grid's last column to
// its first.
#ifndef QRAN_GRID_BOX_RECT_H
#define QRAN_GRID_BOX_RECT_H

#include <cstdint>

class CQRANBaseSize;

class CBoxRect
{
public:
  CBoxRect(const CQRANBaseSize &grid, int32_t first, int32_t last_column, int32_t last_row);

  int32_t First() const
  {
    return m_first;
  }
  int32_t LastColumn() const
  {
    return m_last_column;
  }
  int32_t LastRow() const
  {
    return m_last_row;
  }

  // The box after `box` in the walk, or -1 when the walk is over.
  int32_t Next(int32_t box) const;
  // The box in the first box's column one row below the row of `box`, or
  // -1 past the rectangle's last row or the grid's last row.
  int32_t NextRow(int32_t box) const;

private:
  const CQRANBaseSize &m_grid;
  int32_t m_first;
  int32_t m_last_column;
  int32_t m_last_row;
};

#endif
