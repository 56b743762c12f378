#include "schema/layers/list_coordsys_texts.h"

#include <cstdlib>
#include <new>
#include <string>
#include <unordered_map>

#include "gk_coordref.h"
#include "vlm_client_routines.h"

namespace
{

constexpr VL_ERROR_CODE no_memory = -13;

// What parsing `source`'s text again would leave in `target`: its old system
// gone, a clone of the parsed one in its place, its other values kept.
VL_ERROR_CODE take_parsed(VL_COORDREF *target, const VL_COORDREF &source)
{
  GK_ERROR_CODE status = GkCoordRefSetCoordSys(target, nullptr);
  if (status == GK_SUCCESS && source.coordSys != nullptr) {
    const int32_t srid = target->srid;
    status = GkCoordRefSetCoordSys(target, source.coordSys);
    target->srid = srid;
  }
  if (status != GK_SUCCESS)
    return VLS_map_shape_error_to_client(status);
  std::free(target->text);
  target->text = nullptr;
  return 0;
}

} // namespace

VL_ERROR_CODE VLS_rebuild_list_coordsys(VL_LAYERINFO *const *records, int32_t count)
{
  try {
    std::unordered_map<std::string, const VL_COORDREF *> parsed;
    for (int32_t i = 0; i < count; ++i) {
      VL_COORDREF *coordref = records[i]->coordref;
      if (coordref == nullptr || coordref->text == nullptr) {
        if (const VL_ERROR_CODE status = VLS_rebuild_transmitted_coordsys(coordref); status != 0)
          return status;
        continue;
      }
      const auto found = parsed.find(coordref->text);
      if (found != parsed.end()) {
        if (const VL_ERROR_CODE status = take_parsed(coordref, *found->second); status != 0)
          return status;
        continue;
      }
      std::string text = coordref->text;
      if (const VL_ERROR_CODE status = VLS_rebuild_transmitted_coordsys(coordref); status != 0)
        return status;
      parsed.emplace(std::move(text), coordref);
    }
  } catch (const std::bad_alloc &) {
    return no_memory;
  }
  return 0;
}
