// The point table's life: creation in one allocation with its first 1000
// entries, the check and lock, the policy, and the free.
#include "gk_coordref.h"
#include "schema/shapes/shape_frame.h"
#include "schema/tables/memory/ptable_internal.h"
#include "schema/tables/memory/table_geometry.h"
#include "vlm_shape_table_api.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vls::memory_tables
{

int32_t ptable_check_and_lock(VL_PTABLE *table)
{
  if (table == nullptr)
    return -65;
  if (std::memcmp(table->tag, kPtableTag, sizeof kPtableTag) != 0)
    return -1;
  return lock_table(table, LockRefusals{-115, -116});
}

} // namespace vls::memory_tables

using namespace vls::memory_tables;

extern "C" {

VL_ERROR_CODE VL_ptable_create_API(const VL_ENVELOPE *window, const VL_COORDREF *coord_ref,
                                   VL_PTABLE **table)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (window == nullptr || table == nullptr)
    return -65;
  if (!GksCoordRefIsActive(coord_ref))
    return -141;
  GkSysEnvelope system{};
  if (const GK_ERROR_CODE status = GksEnvelopeToSystem(coord_ref, window, &system);
      status != GK_SUCCESS)
    return vls::shapes::mapped(status);
  const int64_t width = system.maxx - system.minx;
  const int64_t height = system.maxy - system.miny;
  if (width <= 0 || height <= 0)
    return -58;
  const int64_t n = std::min<int64_t>({width, height, 20});

  // The record, the block list, the cell heads and the first block.
  const size_t cells = static_cast<size_t>(n * n);
  const size_t bytes = sizeof(VL_PTABLE) + sizeof(VL_PTABLE_ENTRY *) * kPtableMaxExtraBlocks +
                       sizeof(VL_PTABLE_ENTRY *) * cells +
                       sizeof(VL_PTABLE_ENTRY) * kPtableBlockEntries;
  auto *record = static_cast<VL_PTABLE *>(std::calloc(1, bytes));
  if (record == nullptr)
    return -13;
  if (const GK_ERROR_CODE status = GkCoordRefCreate(&record->coordref); status != GK_SUCCESS) {
    std::free(record);
    *table = nullptr;
    return vls::shapes::mapped(status);
  }
  auto *after = reinterpret_cast<VL_PTABLE_ENTRY **>(record + 1);
  record->block_list = after;
  record->cells = after + kPtableMaxExtraBlocks;
  record->next_entry = reinterpret_cast<VL_PTABLE_ENTRY *>(record->cells + cells);
  record->block_end = record->next_entry + kPtableBlockEntries;
  record->grid_size = n;
  record->cell_width = width / n + 1;
  record->cell_height = height / n + 1;
  record->window = system;
  std::memcpy(record->tag, kPtableTag, sizeof kPtableTag);
  GksCoordRefMemcpy(record->coordref, coord_ref);
  *table = record;
  return 0;
}

void VL_ptable_free_API(VL_PTABLE *table)
{
  if (ptable_check_and_lock(table) != 0)
    return;
  unlock_table(table);
  std::memset(table->tag, 0, sizeof table->tag);
  for (int32_t i = 0; i < table->extra_blocks; ++i)
    std::free(table->block_list[i]);
  destroy_lock(table);
  GkCoordRefFree(table->coordref);
  std::free(table);
}

VL_ERROR_CODE VL_ptable_set_concurrency_API(VL_PTABLE *table, int32_t policy)
{
  if (const int32_t status = ptable_check_and_lock(table); status != 0)
    return status;
  return change_policy(table, policy);
}

} // extern "C"
