// The shape table's life: creation with 256 free slots, the check and
// lock, the policy, size, extent and count, the box of an envelope, and the
// free with every stored copy.
#include "gk_coordref.h"
#include "schema/shapes/shape_frame.h"
#include "schema/tables/memory/stable_internal.h"
#include "schema/tables/memory/table_geometry.h"
#include "vlm_anno_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_table_api.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vls::memory_tables
{

int32_t stable_check_and_lock(VL_STABLE *table)
{
  if (table == nullptr || std::memcmp(table->tag, kStableTag, sizeof kStableTag) != 0)
    return -65;
  return lock_table(table, LockRefusals{-117, -118});
}

std::array<uint8_t, 4> stable_box(const VL_STABLE *table, const GkSysEnvelope &envelope)
{
  auto low = [](double product) {
    return product > 0 ? static_cast<uint8_t>(static_cast<int64_t>(std::trunc(product)) & 0xff)
                       : uint8_t{0};
  };
  auto high = [](double product) {
    return product >= 255 ? uint8_t{255}
                          : static_cast<uint8_t>(static_cast<int64_t>(std::trunc(product)) & 0xff);
  };
  const double dx0 = static_cast<double>(envelope.minx - table->extent.minx);
  const double dy0 = static_cast<double>(envelope.miny - table->extent.miny);
  const double dx1 = static_cast<double>(envelope.maxx - table->extent.minx);
  const double dy1 = static_cast<double>(envelope.maxy - table->extent.miny);
  return {low(dx0 * table->x_factor), low(dy0 * table->y_factor), high(dx1 * table->x_factor),
          high(dy1 * table->y_factor)};
}

int32_t stable_accounted_size(const VL_SHAPE *copy)
{
  const GkShape &g = copy->geometry;
  int32_t size = kStableAccountedShape + 16 * g.numPoints;
  if (g.zValues != nullptr)
    size += 8 * g.numPoints;
  if (g.mValues != nullptr)
    size += 8 * g.numPoints;
  if (copy->anno != nullptr)
    size += VLS_anno_size(copy->anno);
  if (copy->cad != nullptr)
    size += copy->cad->cad_length + 16;
  return size;
}

void stable_free_copy(VL_SHAPE *copy)
{
  VL_anno_free_API(copy->anno);
  VL_cad_free_API(copy->cad);
  std::free(copy);
}

} // namespace vls::memory_tables

using namespace vls::memory_tables;

extern "C" {

VL_ERROR_CODE VL_stable_create_API(const VL_ENVELOPE *extent, const VL_COORDREF *coord_ref,
                                   VL_STABLE **sHandle)
{
  if (extent == nullptr || sHandle == nullptr)
    return -65;
  if (!(extent->maxx > extent->minx) || !(extent->maxy > extent->miny))
    return -58;
  if (!GksCoordRefIsActive(coord_ref))
    return -141;
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  GkSysEnvelope system{};
  if (const GK_ERROR_CODE status = GksEnvelopeToSystem(coord_ref, extent, &system);
      status != GK_SUCCESS)
    return vls::shapes::mapped(status);
  if (system.maxx <= system.minx || system.maxy <= system.miny)
    return -58;
  auto *table = static_cast<VL_STABLE *>(std::calloc(1, sizeof(VL_STABLE)));
  auto *slots = static_cast<VL_STABLE_SLOT *>(std::calloc(1, stable_slot_bytes(kStableGrowth)));
  if (table == nullptr || slots == nullptr) {
    std::free(table);
    std::free(slots);
    return -13;
  }
  if (const GK_ERROR_CODE status = GkCoordRefCreate(&table->coordref); status != GK_SUCCESS) {
    std::free(slots);
    std::free(table);
    *sHandle = nullptr;
    return vls::shapes::mapped(status);
  }
  std::memcpy(table->tag, kStableTag, sizeof kStableTag);
  table->extent = system;
  table->x_factor = static_cast<float>(255.0 / static_cast<double>(system.maxx - system.minx));
  table->y_factor = static_cast<float>(255.0 / static_cast<double>(system.maxy - system.miny));
  table->slots = slots;
  table->capacity = kStableGrowth;
  table->free_hint = 0;
  table->highest = -1;
  table->size = kStableAccountedRecord + kStableAccountedSlot * kStableGrowth;
  table->current = -1;
  GksCoordRefMemcpy(table->coordref, coord_ref);
  *sHandle = table;
  return 0;
}

void VL_stable_free_API(VL_STABLE *sHandle)
{
  if (stable_check_and_lock(sHandle) != 0)
    return;
  unlock_table(sHandle);
  for (int32_t s = 0; s <= sHandle->highest; ++s)
    if (sHandle->slots[s].id != 0)
      stable_free_copy(sHandle->slots[s].shape);
  std::free(sHandle->slots);
  std::memcpy(sHandle->tag, "aTs", 4);
  destroy_lock(sHandle);
  GkCoordRefFree(sHandle->coordref);
  std::free(sHandle);
}

VL_ERROR_CODE VL_stable_set_concurrency_API(VL_STABLE *sHandle, int32_t policy)
{
  if (const int32_t status = stable_check_and_lock(sHandle); status != 0)
    return status;
  return change_policy(sHandle, policy);
}

int32_t VL_stable_size_API(VL_STABLE *sHandle)
{
  if (const int32_t status = stable_check_and_lock(sHandle); status != 0)
    return status;
  TableGuard guard(sHandle);
  return sHandle->size;
}

int32_t VL_stable_get_num_shapes_API(VL_STABLE *sHandle)
{
  if (const int32_t status = stable_check_and_lock(sHandle); status != 0)
    return status;
  TableGuard guard(sHandle);
  return sHandle->num_shapes;
}

VL_ERROR_CODE VL_stable_get_extent_API(VL_STABLE *sHandle, VL_ENVELOPE *extent)
{
  if (const int32_t status = stable_check_and_lock(sHandle); status != 0)
    return status;
  TableGuard guard(sHandle);
  if (extent == nullptr)
    return -65;
  return vls::shapes::mapped(GksEnvelopeToPlane(sHandle->coordref, &sHandle->extent, extent));
}

} // extern "C"
