// The layer record's life: the liveness test, the reset, creation, copies,
// release, and the coordinate reference with the precision marks it gives.
#include "gk_coordref.h"
#include "schema/layers/layerinfo_checks.h"
#include "vlm_shape_api.h"
#include "vlm_spatial_index.h"

#include <cstdlib>
#include <cstring>

using namespace layerinfo;

namespace
{

constexpr char kLayerTag[4] = {'L', 'a', 'Y', '\0'};
constexpr char kFreedTag[4] = {'y', 'A', 'l', '\0'};

VL_ERROR_CODE mapped(GK_ERROR_CODE status)
{
  return status == GK_SUCCESS ? 0 : VLS_map_shape_error_to_client(status);
}

// The 64-bit and precision-unset marks from the record's own reference.
VL_ERROR_CODE mark_precision(VL_LAYERINFO *layer)
{
  int32_t precision = 0;
  if (const GK_ERROR_CODE status = GkCoordRefGetPrecision(layer->coordref, &precision);
      status != GK_SUCCESS)
    return mapped(status);
  switch (precision) {
  case 0:
    layer->eflags &= ~VL_LAYER_64BIT_PRECISION;
    layer->layer_mask |= precision_unset;
    break;
  case 32:
    layer->eflags &= ~VL_LAYER_64BIT_PRECISION;
    layer->layer_mask &= ~precision_unset;
    break;
  case 64:
    layer->eflags |= VL_LAYER_64BIT_PRECISION;
    layer->layer_mask &= ~precision_unset;
    break;
  default:
    break;
  }
  return 0;
}

VL_ERROR_CODE take_coordref(VL_LAYERINFO *layer, const VL_COORDREF *coordref)
{
  if (const GK_ERROR_CODE status = GkCoordRefCopy(coordref, layer->coordref); status != GK_SUCCESS)
    return mapped(status);
  return mark_precision(layer);
}

} // namespace

extern "C" {

VL_ERROR_CODE VLS_layer_info_ok(const VL_LAYERINFO *layer)
{
  return layer != nullptr && std::memcmp(layer->tag, kLayerTag, sizeof kLayerTag) == 0 ? 0 : -2;
}

VL_ERROR_CODE VLS_initialize_layerinfo(VL_LAYERINFO *layer)
{
  if (VLS_layer_info_ok(layer) == 0 && layer->coordref != nullptr) {
    GkCoordRefFree(layer->coordref);
    layer->coordref = nullptr;
  }
  layer->envelope = {VL_EMPTY_EXTENT, VL_EMPTY_EXTENT, -VL_EMPTY_EXTENT, -VL_EMPTY_EXTENT};
  layer->zm_extent = {VL_EMPTY_EXTENT, VL_EMPTY_EXTENT, -VL_EMPTY_EXTENT, -VL_EMPTY_EXTENT};
  layer->minimum_id = 1;
  layer->grid_sizes[0] = layer->grid_sizes[1] = layer->grid_sizes[2] = 0;
  layer->layer_mask |= precision_unset;
  if (const GK_ERROR_CODE status = GkCoordRefCreate(&layer->coordref); status != GK_SUCCESS)
    return mapped(status);
  std::memcpy(layer->tag, kLayerTag, sizeof kLayerTag);
  return 0;
}

VL_ERROR_CODE VL_layerinfo_create_API(const VL_COORDREF *coordref, VL_LAYERINFO **layer)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (layer == nullptr)
    return invalid_pointer;
  *layer = nullptr;
  if (coordref != nullptr && !VLS_coordref_is_live(coordref))
    return invalid_coordref;
  auto *made = static_cast<VL_LAYERINFO *>(std::calloc(1, sizeof(VL_LAYERINFO)));
  if (made == nullptr)
    return out_of_memory;
  *layer = made;
  if (const VL_ERROR_CODE status = VLS_initialize_layerinfo(made); status != 0)
    return status;
  return coordref != nullptr ? take_coordref(made, coordref) : 0;
}

VL_ERROR_CODE VL_layerinfo_duplicate_API(const VL_LAYERINFO *src_layer, VL_LAYERINFO *tgt_layer)
{
  if (const VL_ERROR_CODE status = usable(src_layer); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_layer_info_ok(tgt_layer); status != 0)
    return status;
  if (src_layer == tgt_layer)
    return 0;
  VL_COORDREF *copy = nullptr;
  if (const GK_ERROR_CODE status = GkCoordRefCreate(&copy); status != GK_SUCCESS)
    return mapped(status);
  if (const GK_ERROR_CODE status = GkCoordRefCopy(src_layer->coordref, copy);
      status != GK_SUCCESS) {
    GkCoordRefFree(copy);
    return mapped(status);
  }
  GkCoordRefFree(tgt_layer->coordref);
  *tgt_layer = *src_layer;
  tgt_layer->coordref = copy;
  return 0;
}

void VL_layerinfo_free_API(VL_LAYERINFO *layer)
{
  if (layer == nullptr)
    return;
  GkCoordRefFree(layer->coordref);
  std::memcpy(layer->tag, kFreedTag, sizeof kFreedTag);
  std::free(layer);
}

VL_ERROR_CODE VL_layerinfo_get_coordref_API(const VL_LAYERINFO *layer, VL_COORDREF *coordref)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (!VLS_coordref_is_live(coordref))
    return invalid_coordref;
  return mapped(GkCoordRefCopy(layer->coordref, coordref));
}

VL_ERROR_CODE VL_layerinfo_set_coordref_API(VL_LAYERINFO *layer, const VL_COORDREF *coordref)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (!VLS_coordref_is_live(coordref))
    return invalid_coordref;
  if (layer->grid_sizes[0] > 0)
    if (const VL_ERROR_CODE status = VLS_verify_grid_sizes(
            coordref, layer->grid_sizes[0], layer->grid_sizes[1], layer->grid_sizes[2]);
        status != 0)
      return status;
  return take_coordref(layer, coordref);
}

} // extern "C"
