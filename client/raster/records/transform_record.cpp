// Transformation records: the tag test, creation, copy, reset and release.
#include "raster/records/record_access.h"
#include "vlm_raster_transforms.h"

#include "kpproj.h"

#include <cstdlib>

using namespace raster_record;

namespace
{

constexpr char kLiveTag[4] = {'X', 'f', 'M', '\0'};
constexpr char kFreedTag[4] = {'M', 'F', 'x', '\0'};
constexpr VL_ERROR_CODE kNotInitialized = -376;

} // namespace

extern "C" VL_ERROR_CODE VLS_transform_info_ok(const VL_TRANSFORMINFO *transform)
{
  return transform != nullptr && has_tag(transform->tag, kLiveTag) ? 0 : kNotInitialized;
}

extern "C" VL_ERROR_CODE VLS_initialize_transforminfo(VL_TRANSFORMINFO *transform)
{
  std::memcpy(transform->tag, kLiveTag, sizeof kLiveTag);
  return 0;
}

extern "C" void VLS_transform_info_reset(VL_TRANSFORMINFO *transform)
{
  if (transform->type == VL_TRANSFORM_PROJECTIVE) {
    kp_coordsys_del(transform->payload.projective.coordsys);
    kp_geogtran_del(transform->payload.projective.geogtran);
  } else if (transform->type == VL_TRANSFORM_CUSTOM) {
    std::free(transform->payload.custom.data);
  }
  std::memset(&transform->payload, 0, sizeof transform->payload);
  transform->type = VL_TRANSFORM_UNKNOWN;
}

extern "C" VL_ERROR_CODE VL_transforminfo_create_API(VL_TRANSFORMINFO **transform)
{
  if (transform == nullptr)
    return kInvalidPointer;
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  *transform = nullptr;
  auto *record = static_cast<VL_TRANSFORMINFO *>(std::calloc(1, sizeof(VL_TRANSFORMINFO)));
  if (record == nullptr)
    return kClientMemory;
  VLS_initialize_transforminfo(record);
  *transform = record;
  return 0;
}

extern "C" void VL_transforminfo_free_API(VL_TRANSFORMINFO *transform)
{
  if (transform == nullptr)
    return;
  std::memcpy(transform->tag, kFreedTag, sizeof kFreedTag);
  VLS_transform_info_reset(transform);
  std::free(transform);
}

extern "C" VL_ERROR_CODE VL_transforminfo_duplicate_API(const VL_TRANSFORMINFO *src_transform,
                                                        VL_TRANSFORMINFO *tgt_transform)
{
  if (const VL_ERROR_CODE status = usable(VLS_transform_info_ok, src_transform); status != 0)
    return status;
  if (VLS_transform_info_ok(tgt_transform) != 0 || tgt_transform->type != VL_TRANSFORM_UNKNOWN ||
      tgt_transform == src_transform)
    return kNotInitialized;
  *tgt_transform = *src_transform;
  auto &payload = tgt_transform->payload;
  if (src_transform->type == VL_TRANSFORM_PROJECTIVE) {
    const auto &source = src_transform->payload.projective;
    payload.projective.coordsys =
        source.coordsys != nullptr ? kp_coordsys_clone(source.coordsys) : nullptr;
    payload.projective.geogtran =
        source.geogtran != nullptr ? kp_geogtran_clone(source.geogtran) : nullptr;
  } else if (src_transform->type == VL_TRANSFORM_CUSTOM) {
    const auto &source = src_transform->payload.custom;
    payload.custom.data = nullptr;
    if (source.length < 1 || source.data == nullptr) {
      payload.custom.length = 0;
      return 0;
    }
    payload.custom.data = static_cast<unsigned char *>(std::malloc(source.length));
    if (payload.custom.data == nullptr) {
      payload.custom.length = 0;
      return kClientMemory;
    }
    std::memcpy(payload.custom.data, source.data, static_cast<size_t>(source.length));
  }
  return 0;
}
