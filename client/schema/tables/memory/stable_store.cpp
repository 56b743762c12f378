// Shapes into and out of the shape table: read-only copies in one block
// with their own annotation and CAD data, slots chosen by the free hint,
// and the shape a running search is handing to its callback.
#include "gk_coordref.h"
#include "schema/shapes/shape_frame.h"
#include "schema/tables/memory/stable_internal.h"
#include "schema/tables/memory/table_geometry.h"
#include "vlm_anno_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_table_api.h"

#include <cstdlib>
#include <cstring>

namespace
{

using namespace vls::memory_tables;

// The table's read-only copy of a shape, its arrays after its record in one
// block, its annotation and CAD record its own.
VL_ERROR_CODE make_copy(VL_STABLE *table, const VL_SHAPE *source, VL_SHAPE **out)
{
  const GkShape &g = source->geometry;
  const size_t n = g.numPoints > 0 ? static_cast<size_t>(g.numPoints) : 0;
  const bool with_z = g.zValues != nullptr;
  const bool with_m = g.mValues != nullptr;
  const size_t bytes = sizeof(VL_SHAPE) + sizeof(GkSysPoint) * n + (with_z ? 8 * n : 0) +
                       (with_m ? 8 * n : 0);
  auto *copy = static_cast<VL_SHAPE *>(std::calloc(1, bytes));
  if (copy == nullptr)
    return -13;
  GkShape &c = copy->geometry;
  std::memcpy(&c, &g, sizeof(GkShape));
  c.points = reinterpret_cast<GkSysPoint *>(copy + 1);
  auto *values = reinterpret_cast<int64_t *>(c.points + n);
  c.zValues = with_z ? values : nullptr;
  c.mValues = with_m ? values + (with_z ? n : 0) : nullptr;
  c.capacity = static_cast<int32_t>(n);
  if (n > 0) {
    std::memcpy(c.points, g.points, sizeof(GkSysPoint) * n);
    if (with_z)
      std::memcpy(c.zValues, g.zValues, 8 * n);
    if (with_m)
      std::memcpy(c.mValues, g.mValues, 8 * n);
  }
  c.coordRef = table->coordref; // shared, not owned
  c.flags |= GK_READ_ONLY_FLAG;

  if (source->anno != nullptr) {
    if (VLS_anno_create(&copy->anno) != 0) {
      std::free(copy);
      return -13;
    }
    if (const VL_ERROR_CODE status = VLS_anno_copy(source->anno, copy->anno); status != 0) {
      stable_free_copy(copy);
      return vls::shapes::public_status(status);
    }
  }
  if (const VL_CAD *cad = source->cad; cad != nullptr) {
    VL_ERROR_CODE status = VL_cad_create_API(&copy->cad);
    if (status == 0)
      status = VLS_cad_allocate_buffer(copy->cad, cad->cad_length);
    if (status != 0) {
      stable_free_copy(copy);
      return status;
    }
    if (cad->cad_length > 0)
      std::memcpy(copy->cad->cad_buffer, cad->cad_buffer, static_cast<size_t>(cad->cad_length));
    copy->cad->cad_length = cad->cad_length;
  }
  *out = copy;
  return 0;
}

// A free slot by the hint, growing the slot array when every slot is in
// use; -13 when it cannot grow.
VL_ERROR_CODE choose_slot(VL_STABLE *table, int32_t *slot)
{
  auto is_free = [&](int32_t s) { return s < table->capacity && table->slots[s].id == 0; };
  if (table->free_hint >= 0) {
    *slot = table->free_hint;
    table->free_hint = is_free(*slot + 1) ? *slot + 1 : -1;
    return 0;
  }
  for (int32_t s = 0; s < table->capacity; ++s)
    if (table->slots[s].id == 0) {
      *slot = s;
      table->free_hint = is_free(s + 1) ? s + 1 : -1;
      return 0;
    }
  const int32_t capacity = table->capacity + kStableGrowth;
  auto *slots = static_cast<VL_STABLE_SLOT *>(std::realloc(table->slots, stable_slot_bytes(capacity)));
  if (slots == nullptr)
    return -13;
  // The packed boxes move up past the new slots.
  auto *old_boxes = reinterpret_cast<PackedBox *>(slots + table->capacity);
  auto *new_boxes = reinterpret_cast<PackedBox *>(slots + capacity);
  std::memmove(new_boxes, old_boxes, sizeof(PackedBox) * static_cast<size_t>(table->capacity));
  std::memset(new_boxes + table->capacity, 0, sizeof(PackedBox) * kStableGrowth);
  std::memset(slots + table->capacity, 0, sizeof(VL_STABLE_SLOT) * kStableGrowth);
  *slot = table->capacity;
  table->slots = slots;
  table->capacity = capacity;
  table->size += kStableAccountedSlot * kStableGrowth;
  table->free_hint = *slot + 1;
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_stable_add_shape_API(VL_STABLE *sHandle, VL_SHAPE *shape, int32_t user_id,
                                      void *associated)
{
  if (const int32_t status = stable_check_and_lock(sHandle); status != 0)
    return status;
  TableGuard guard(sHandle);
  if (!VLS_shape_is_live(shape))
    return -134;
  if (user_id < 1)
    return -66;
  if (shape->anno != nullptr)
    if (const VL_ERROR_CODE status = VLS_anno_info_ok(shape->anno); status != 0)
      return status;
  if (shape->cad != nullptr)
    if (const VL_ERROR_CODE status = VLS_cad_info_ok(shape->cad); status != 0)
      return status;
  GkShape &g = shape->geometry;
  if (!GkCoordRefIsEqual(g.coordRef, sHandle->coordref))
    return -138;
  if ((g.flags & GK_EXTENT_FLAG) == 0) {
    if (const GK_ERROR_CODE status = GksNvelop(&g); status != GK_SUCCESS)
      return vls::shapes::mapped(status);
    g.flags |= GK_EXTENT_FLAG;
  }
  const GkSysEnvelope &e = sHandle->extent;
  if (g.envelope.minx < e.minx || g.envelope.miny < e.miny || g.envelope.maxx > e.maxx ||
      g.envelope.maxy > e.maxy)
    return -58;
  int32_t slot = -1;
  if (const VL_ERROR_CODE status = choose_slot(sHandle, &slot); status != 0)
    return status;
  VL_SHAPE *copy = nullptr;
  if (const VL_ERROR_CODE status = make_copy(sHandle, shape, &copy); status != 0)
    return status;
  VL_STABLE_SLOT &s = sHandle->slots[slot];
  const auto box = stable_box(sHandle, g.envelope);
  std::memcpy(s.box, box.data(), sizeof s.box);
  stable_packed_boxes(sHandle)[slot] = box;
  s.id = user_id;
  s.shape = copy;
  s.user_data = associated;
  ++sHandle->num_shapes;
  if (slot > sHandle->highest)
    sHandle->highest = slot;
  sHandle->size += stable_accounted_size(copy);
  return 0;
}

VL_ERROR_CODE VL_stable_delete_shape_API(VL_STABLE *sHandle, int32_t user_id)
{
  if (const int32_t status = stable_check_and_lock(sHandle); status != 0)
    return status;
  TableGuard guard(sHandle);
  if (user_id < 0)
    return -22;
  int32_t slot = -1;
  if (user_id == 0) {
    if (sHandle->current < 0)
      return -14;
    slot = sHandle->current;
  } else {
    for (int32_t s = 0; s <= sHandle->highest && slot < 0; ++s)
      if (sHandle->slots[s].id == user_id)
        slot = s;
  }
  if (slot < 0 || sHandle->slots[slot].id == 0)
    return -22;
  VL_STABLE_SLOT &s = sHandle->slots[slot];
  sHandle->size -= stable_accounted_size(s.shape);
  stable_free_copy(s.shape);
  s = VL_STABLE_SLOT{};
  --sHandle->num_shapes;
  if (sHandle->free_hint == -1 || sHandle->free_hint > slot)
    sHandle->free_hint = slot;
  if (slot == sHandle->highest) {
    int32_t lower = slot - 1;
    while (lower >= 0 && sHandle->slots[lower].id == 0)
      --lower;
    sHandle->highest = lower;
  }
  return 0;
}

VL_ERROR_CODE VL_stable_get_shape_API(VL_STABLE *sHandle, int32_t user_id, VL_SHAPE **shape_ptr,
                                      void **associatedptr)
{
  if (const int32_t status = stable_check_and_lock(sHandle); status != 0)
    return status;
  TableGuard guard(sHandle);
  if (user_id < 1)
    return -22;
  if (shape_ptr == nullptr)
    return -65;
  for (int32_t s = 0; s <= sHandle->highest; ++s) {
    if (sHandle->slots[s].id != user_id)
      continue;
    *shape_ptr = sHandle->slots[s].shape;
    if (associatedptr != nullptr)
      *associatedptr = sHandle->slots[s].user_data;
    return 0;
  }
  return -22;
}

} // extern "C"
