// What the point table's files share: its tag, the check and lock every
// operation but the creation begins with, and the grid's insertion and
// removal of system-unit points.
#ifndef VLM_SCHEMA_TABLES_MEMORY_PTABLE_INTERNAL_H
#define VLM_SCHEMA_TABLES_MEMORY_PTABLE_INTERNAL_H

#include "schema/tables/memory/table_lock.h"
#include "vlm_shape_tables.h"

#include <cstdint>

namespace vls::memory_tables
{

constexpr unsigned char kPtableTag[4] = {0x85, 'I', 'f', 'T'};
constexpr int32_t kPtableBlockEntries = 1000;
constexpr int32_t kPtableMaxExtraBlocks = 1000;
constexpr int32_t kPtableBatch = 1000;

// -65 NULL, -1 not a point table, or the policy's refusal; 0 with the table
// locked.
int32_t ptable_check_and_lock(VL_PTABLE *table);

// The cell of a point inside the window.
inline int64_t ptable_cell(const VL_PTABLE *table, int64_t x, int64_t y)
{
  const int64_t i = (x - table->window.minx) / table->cell_width;
  const int64_t j = (y - table->window.miny) / table->cell_height;
  return i * table->grid_size + j;
}

// Points in system units; z may be NULL. 0, or -13 when the table is full
// (the points before stay).
int32_t ptable_insert(VL_PTABLE *table, const GkSysPoint *points, const int64_t *z, int32_t count,
                      uint32_t mask);
void ptable_remove(VL_PTABLE *table, const GkSysPoint *points, const int64_t *z, int32_t count,
                   uint32_t mask);

} // namespace vls::memory_tables

#endif
