// What the shape table's files share: its tag, the accounted sizes, the
// check and lock, the 0-255 box of an envelope, and the release of a
// stored copy.
#ifndef VLM_SCHEMA_TABLES_MEMORY_STABLE_INTERNAL_H
#define VLM_SCHEMA_TABLES_MEMORY_STABLE_INTERNAL_H

#include "schema/tables/memory/table_lock.h"
#include "vlm_shape_tables.h"

#include <array>
#include <cstdint>

namespace vls::memory_tables
{

constexpr char kStableTag[4] = {'S', 't', 'A', '\0'};
constexpr int32_t kStableGrowth = 256;
// The sizes a table reports: its record with the first slots, each further
// slot, and each stored shape's record before its arrays.
constexpr int32_t kStableAccountedRecord = 216;
constexpr int32_t kStableAccountedSlot = 16;
constexpr int32_t kStableAccountedShape = 140;

// -65 NULL or not a shape table, or the policy's refusal; 0 with the table
// locked.
int32_t stable_check_and_lock(VL_STABLE *table);

// The envelope (system units) on the table's 0-255 scale: x0, y0, x1, y1.
std::array<uint8_t, 4> stable_box(const VL_STABLE *table, const GkSysEnvelope &envelope);

// The slot array's allocation holds, after its `capacity` slots, a packed
// copy of their boxes (4 bytes a slot), so that a search scans a quarter
// of a slot's size per shape before it looks at a slot.
using PackedBox = std::array<uint8_t, 4>;
inline size_t stable_slot_bytes(int32_t capacity)
{
  return (sizeof(VL_STABLE_SLOT) + sizeof(PackedBox)) * static_cast<size_t>(capacity);
}
inline PackedBox *stable_packed_boxes(const VL_STABLE *table)
{
  return reinterpret_cast<PackedBox *>(table->slots + table->capacity);
}

// The bytes a stored copy accounts for in the table's size.
int32_t stable_accounted_size(const VL_SHAPE *copy);

// Frees a stored copy with its annotation and CAD record.
void stable_free_copy(VL_SHAPE *copy);

} // namespace vls::memory_tables

#endif
