// The raster column of a written row: which one carries a raster the
// client loads after the row, and the loaded attribute put in its place
// while the row is written (what the DBMS layer stores is the attribute's
// raster id; the received value is a band list).
#pragma once

#include <stdint.h>

#include "vlm_raster_records.h"
#include "vlm_row.h"

namespace raster_cell
{

// The first raster column, -1 for none.
inline int16_t raster_column(const Row_Pointers &row)
{
  for (int16_t i = 0; i < row.num_columns; ++i)
    if (row.columns[i].vlm_type == VL_RASTER_TYPE)
      return i;
  return -1;
}

// The first raster column holding a value, -1 for none.
inline int16_t loaded_column(const Row_Pointers &row)
{
  const int16_t i = raster_column(row);
  return i >= 0 && row.indicators[i] == VL_IND_VALUE ? i : -1;
}

// The raster column made null: a row no raster load follows stores none.
inline void clear(Row_Pointers &row)
{
  if (const int16_t i = raster_column(row); i >= 0)
    row.indicators[i] = VL_IND_NULL;
}

class Swap
{
public:
  Swap(Row_Pointers &row, int16_t column, VL_RASTERATTR *cell)
      : row_(row), column_(column), kept_(column >= 0 ? row.values[column] : nullptr)
  {
    if (column_ >= 0)
      row_.values[column_] = cell;
  }
  ~Swap()
  {
    if (column_ >= 0)
      row_.values[column_] = kept_;
  }
  Swap(const Swap &) = delete;
  Swap &operator=(const Swap &) = delete;

private:
  Row_Pointers &row_;
  int16_t column_;
  void *kept_;
};

} // namespace raster_cell
