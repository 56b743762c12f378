// Raster column records: the tag test, creation, copy and release.
#include "raster/records/record_access.h"
#include "vlm_raster_column_api.h"

#include "gk_coordref.h"

#include <cstdlib>

using namespace raster_record;

namespace
{

constexpr char kLiveTag[4] = {'R', 'a', 'S', '\0'};
constexpr char kFreedTag[4] = {'s', 'A', 'r', '\0'};
constexpr VL_ERROR_CODE kNotInitialized = -244;

} // namespace

extern "C" VL_ERROR_CODE VLS_rastercolumn_info_ok(const VL_RASCOLINFO *column)
{
  return column != nullptr && has_tag(column->tag, kLiveTag) ? 0 : kNotInitialized;
}

extern "C" VL_ERROR_CODE VLS_initialize_rascolinfo(VL_RASCOLINFO *column)
{
  std::memcpy(column->tag, kLiveTag, sizeof kLiveTag);
  column->minimum_id = 1;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_rascolinfo_duplicate(const VL_RASCOLINFO *source,
                                                  VL_RASCOLINFO *target)
{
  if (VLS_rastercolumn_info_ok(source) != 0 || VLS_rastercolumn_info_ok(target) != 0)
    return kNotInitialized;
  if (source == target)
    return 0;
  VL_COORDREF *copy = nullptr;
  if (source->coordref != nullptr) {
    if (const GK_ERROR_CODE rc = GkCoordRefCreate(&copy); rc != 0)
      return VLS_map_shape_error_to_client(rc);
    if (const GK_ERROR_CODE rc = GkCoordRefDuplicate(source->coordref, copy); rc != 0) {
      GkCoordRefFree(copy);
      return VLS_map_shape_error_to_client(rc);
    }
  }
  GkCoordRefFree(target->coordref);
  *target = *source;
  target->coordref = copy;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rascolinfo_create_API(VL_RASCOLINFO **column)
{
  if (column == nullptr)
    return kInvalidPointer;
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  *column = nullptr;
  auto *record = static_cast<VL_RASCOLINFO *>(std::calloc(1, sizeof(VL_RASCOLINFO)));
  if (record == nullptr)
    return kClientMemory;
  VLS_initialize_rascolinfo(record);
  *column = record;
  return 0;
}

extern "C" void VL_rascolinfo_free_API(VL_RASCOLINFO *column)
{
  if (column == nullptr)
    return;
  std::memcpy(column->tag, kFreedTag, sizeof kFreedTag);
  GkCoordRefFree(column->coordref);
  std::free(column);
}
