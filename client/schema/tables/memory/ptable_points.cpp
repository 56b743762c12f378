// Points into and out of the point table's grid: system-unit points, the
// points of a shape, and plane points converted with the table's
// coordinate reference.
#include "gk_coordref.h"
#include "schema/shapes/shape_frame.h"
#include "schema/tables/memory/ptable_internal.h"
#include "schema/tables/memory/table_geometry.h"
#include "vlm_shape_api.h"
#include "vlm_shape_table_api.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace vls::memory_tables
{
namespace
{

// The entry of the cell with the same x, y and z, or null.
VL_PTABLE_ENTRY *find_entry(VL_PTABLE_ENTRY *head, int64_t x, int64_t y, int64_t z,
                            VL_PTABLE_ENTRY **previous)
{
  *previous = nullptr;
  for (VL_PTABLE_ENTRY *entry = head; entry != nullptr; entry = entry->next) {
    if (entry->x == x && entry->y == y && entry->z == z)
      return entry;
    *previous = entry;
  }
  return nullptr;
}

// A free entry: one released before, or the next of the current block,
// opening a new block when it is used up. Null when the table is full.
VL_PTABLE_ENTRY *take_entry(VL_PTABLE *table)
{
  if (VL_PTABLE_ENTRY *entry = table->free_list; entry != nullptr) {
    table->free_list = entry->next;
    return entry;
  }
  if (table->next_entry == table->block_end) {
    if (table->extra_blocks >= kPtableMaxExtraBlocks)
      return nullptr;
    auto *block = static_cast<VL_PTABLE_ENTRY *>(
        std::calloc(kPtableBlockEntries, sizeof(VL_PTABLE_ENTRY)));
    if (block == nullptr)
      return nullptr;
    table->block_list[table->extra_blocks++] = block;
    table->next_entry = block;
    table->block_end = block + kPtableBlockEntries;
  }
  return table->next_entry++;
}

} // namespace

int32_t ptable_insert(VL_PTABLE *table, const GkSysPoint *points, const int64_t *z, int32_t count,
                      uint32_t mask)
{
  if (mask == 0)
    mask = 1;
  for (int32_t k = 0; k < count; ++k) {
    const int64_t x = points[k].x;
    const int64_t y = points[k].y;
    if (!inside(table->window, x, y))
      continue;
    const int64_t zk = z != nullptr ? z[k] : 0;
    VL_PTABLE_ENTRY **head = &table->cells[ptable_cell(table, x, y)];
    VL_PTABLE_ENTRY *last = nullptr;
    if (VL_PTABLE_ENTRY *same = find_entry(*head, x, y, zk, &last); same != nullptr) {
      same->mask |= mask;
      continue;
    }
    VL_PTABLE_ENTRY *entry = take_entry(table);
    if (entry == nullptr)
      return -13;
    *entry = VL_PTABLE_ENTRY{x, y, zk, mask, nullptr};
    (last != nullptr ? last->next : *head) = entry;
  }
  return 0;
}

void ptable_remove(VL_PTABLE *table, const GkSysPoint *points, const int64_t *z, int32_t count,
                   uint32_t mask)
{
  for (int32_t k = 0; k < count; ++k) {
    const int64_t x = points[k].x;
    const int64_t y = points[k].y;
    if (!inside(table->window, x, y))
      continue;
    VL_PTABLE_ENTRY **head = &table->cells[ptable_cell(table, x, y)];
    VL_PTABLE_ENTRY *previous = nullptr;
    VL_PTABLE_ENTRY *entry = find_entry(*head, x, y, z != nullptr ? z[k] : 0, &previous);
    if (entry == nullptr)
      continue;
    entry->mask = mask == 0 ? 0 : entry->mask & ~mask;
    if (entry->mask != 0)
      continue;
    (previous != nullptr ? previous->next : *head) = entry->next;
    entry->next = table->free_list;
    table->free_list = entry;
  }
}

} // namespace vls::memory_tables

namespace
{

using namespace vls::memory_tables;

// The shape's points through grid insertion or removal.
template <typename Apply> VL_ERROR_CODE shape_points(VL_PTABLE *table, VL_SHAPE *shape, Apply apply)
{
  if (const int32_t status = ptable_check_and_lock(table); status != 0)
    return status;
  TableGuard guard(table);
  if (!VLS_shape_is_live(shape))
    return -134;
  GkShape &g = shape->geometry;
  if (!GkCoordRefIsEqual(g.coordRef, table->coordref))
    return -138;
  if ((g.flags & GK_EXTENT_FLAG) == 0) {
    if (const GK_ERROR_CODE status = GksNvelop(&g); status != GK_SUCCESS)
      return vls::shapes::mapped(status);
    g.flags |= GK_EXTENT_FLAG;
  }
  if (!envelopes_meet(g.envelope, table->window))
    return 0;
  return apply(g.points, g.zValues, g.numPoints);
}

// Plane points through grid insertion or removal.
template <typename Apply>
VL_ERROR_CODE plane_points(VL_PTABLE *table, const VL_POINT *pt, const LFLOAT *zed, int32_t count,
                           Apply apply)
{
  if (const int32_t status = ptable_check_and_lock(table); status != 0)
    return status;
  TableGuard guard(table);
  if (count < 1)
    return -66;
  if (pt == nullptr)
    return -65;
  std::unique_ptr<GkSysPoint[]> points(new (std::nothrow) GkSysPoint[static_cast<size_t>(count)]);
  std::unique_ptr<int64_t[]> z(zed != nullptr ? new (std::nothrow) int64_t[static_cast<size_t>(count)]
                                              : nullptr);
  if (points == nullptr || (zed != nullptr && z == nullptr))
    return -13;
  if (const GK_ERROR_CODE status = GksSimplePointsToSystem(table->coordref, count, pt, zed, nullptr,
                                                           points.get(), z.get(), nullptr);
      status != GK_SUCCESS)
    return vls::shapes::mapped(status);
  return apply(points.get(), z.get(), count);
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_ptable_add_shape_API(VL_PTABLE *table, VL_SHAPE *shape, uint32_t mask)
{
  return shape_points(table, shape, [&](const GkSysPoint *p, const int64_t *z, int32_t n) {
    return ptable_insert(table, p, z, n, mask);
  });
}

VL_ERROR_CODE VL_ptable_delete_shape_API(VL_PTABLE *table, VL_SHAPE *shape, uint32_t mask)
{
  return shape_points(table, shape, [&](const GkSysPoint *p, const int64_t *z, int32_t n) {
    ptable_remove(table, p, z, n, mask);
    return 0;
  });
}

VL_ERROR_CODE VL_ptable_add_point_API(VL_PTABLE *table, const VL_POINT *pt, const LFLOAT *zed,
                                      int32_t count, uint32_t mask)
{
  return plane_points(table, pt, zed, count, [&](const GkSysPoint *p, const int64_t *z, int32_t n) {
    return ptable_insert(table, p, z, n, mask);
  });
}

VL_ERROR_CODE VL_ptable_delete_point_API(VL_PTABLE *table, const VL_POINT *pt, const LFLOAT *zed,
                                         int32_t count, uint32_t mask)
{
  return plane_points(table, pt, zed, count, [&](const GkSysPoint *p, const int64_t *z, int32_t n) {
    ptable_remove(table, p, z, n, mask);
    return 0;
  });
}

} // extern "C"
