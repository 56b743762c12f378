// Raster records: the tag test, creation, copy, release and accessors.
#include "raster/records/record_access.h"
#include "vlm_raster_info_api.h"

#include <cstdlib>

using namespace raster_record;

namespace
{

constexpr char kLiveTag[4] = {'R', 'a', 'T', '\0'};
constexpr char kFreedTag[4] = {'T', 'A', 'r', '\0'};
constexpr VL_ERROR_CODE kNotInitialized = -245;

} // namespace

extern "C" VL_ERROR_CODE VLS_raster_info_ok(const VL_RASTERINFO *raster)
{
  return raster != nullptr && has_tag(raster->tag, kLiveTag) ? 0 : kNotInitialized;
}

extern "C" VL_ERROR_CODE VLS_initialize_rasterinfo(VL_RASTERINFO *raster)
{
  std::memcpy(raster->tag, kLiveTag, sizeof kLiveTag);
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterinfo_create_API(VL_RASTERINFO **raster)
{
  if (raster == nullptr)
    return kInvalidPointer;
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  *raster = nullptr;
  auto *record = static_cast<VL_RASTERINFO *>(std::calloc(1, sizeof(VL_RASTERINFO)));
  if (record == nullptr)
    return kClientMemory;
  VLS_initialize_rasterinfo(record);
  *raster = record;
  return 0;
}

extern "C" void VL_rasterinfo_free_API(VL_RASTERINFO *raster)
{
  if (VLS_raster_info_ok(raster) != 0)
    return;
  std::memcpy(raster->tag, kFreedTag, sizeof kFreedTag);
  std::free(raster);
}

extern "C" VL_ERROR_CODE VL_rasterinfo_duplicate_API(const VL_RASTERINFO *src_raster,
                                                     VL_RASTERINFO *tgt_raster)
{
  if (const VL_ERROR_CODE status = usable(VLS_raster_info_ok, src_raster); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_raster_info_ok(tgt_raster); status != 0)
    return status;
  *tgt_raster = *src_raster;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterinfo_get_description_API(const VL_RASTERINFO *raster,
                                                           char *description)
{
  if (const VL_ERROR_CODE status = usable(VLS_raster_info_ok, raster, description); status != 0)
    return status;
  get_text(description, raster->description);
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterinfo_set_description_API(VL_RASTERINFO *raster,
                                                           const char *description)
{
  if (const VL_ERROR_CODE status = usable(VLS_raster_info_ok, raster, description); status != 0)
    return status;
  return set_text(raster->description, description, true);
}

extern "C" VL_ERROR_CODE VL_rasterinfo_get_rascol_id_API(const VL_RASTERINFO *raster,
                                                         int32_t *rascol_id)
{
  if (const VL_ERROR_CODE status = usable(VLS_raster_info_ok, raster, rascol_id); status != 0)
    return status;
  *rascol_id = raster->rastercolumn_id;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterinfo_set_rascol_id_API(VL_RASTERINFO *raster, int32_t rascol_id)
{
  if (const VL_ERROR_CODE status = usable(VLS_raster_info_ok, raster); status != 0)
    return status;
  if (rascol_id < 1)
    return kInvalidValue;
  raster->rastercolumn_id = rascol_id;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterinfo_get_raster_id_API(const VL_RASTERINFO *raster,
                                                         int32_t *raster_id)
{
  if (const VL_ERROR_CODE status = usable(VLS_raster_info_ok, raster, raster_id); status != 0)
    return status;
  *raster_id = raster->raster_id;
  return 0;
}
