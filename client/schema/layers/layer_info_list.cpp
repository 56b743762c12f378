// Layer lists: one block of record pointers followed by the records, each
// with its own coordinate reference; their copies and their release.
#include "connection/record_list_block.h"
#include "gk_coordref.h"
#include "vlm_coordref_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"

namespace
{

constexpr VL_ERROR_CODE invalid_value = -66;
constexpr VL_ERROR_CODE out_of_memory = -13;

// A record of a new block: live, with its own coordinate reference. A
// reference that cannot be made leaves the record without one, which the
// copy then reports.
void make_record(VL_LAYERINFO *layer)
{
  VLS_initialize_layerinfo(layer);
}

} // namespace

extern "C" {

// The coordinate references are the list's own, so they are freed
// directly: going through the public coordinate-reference free would keep
// them when no connection is left, as when the last connection is freed.
void VL_layer_free_info_list_API(int32_t count, VL_LAYERINFO **list)
{
  if (count < 1 || list == nullptr)
    return;
  for (int32_t i = 0; i < count; ++i)
    if (list[i] != nullptr)
      GkCoordRefFree(list[i]->coordref);
  record_list::release(list, count);
}

VL_ERROR_CODE VLS_layer_info_list_duplicate(int32_t count, VL_LAYERINFO *const *source,
                                            VL_LAYERINFO ***copy)
{
  *copy = nullptr;
  if (count < 1)
    return invalid_value;
  VL_LAYERINFO **list = record_list::allocate<VL_LAYERINFO>(count, make_record);
  if (list == nullptr)
    return out_of_memory;
  VL_ERROR_CODE status = 0;
  for (int32_t i = 0; i < count && status == 0; ++i) {
    VL_COORDREF *own = list[i]->coordref;
    *list[i] = *source[i];
    list[i]->coordref = own;
    status = own == nullptr ? out_of_memory : VL_coordref_duplicate(source[i]->coordref, own);
  }
  if (status != 0) {
    VL_layer_free_info_list(count, list);
    return status;
  }
  *copy = list;
  return 0;
}

} // extern "C"
