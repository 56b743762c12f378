// The layer record's flag word: shape types, the yes-or-no flags, the
// storage kind and the feature-database type byte.
#include "schema/layers/layerinfo_checks.h"

#include <bit>
#include <cstring>

using namespace layerinfo;

namespace
{

constexpr VL_ERROR_CODE invalid_shape_mask = -31;
constexpr VL_ERROR_CODE invalid_storage = -196;
// Bits that a storage kind may come with: view layer and no spatial index.
constexpr uint32_t kStorageCompanions = 0x60000000u;
// The feature-database type is the second byte of eflags.
constexpr int kTdbShift = 8;

constexpr int32_t kStorageSearchOrder[] = {VL_STORAGE_VLMBINARY, VL_STORAGE_NORMALIZED,
                                           VL_STORAGE_WKB,       VL_STORAGE_SQL,
                                           VL_STORAGE_EXTERNAL,  VL_STORAGE_LOB};

} // namespace

extern "C" {

VL_ERROR_CODE VL_layerinfo_get_shape_types_API(const VL_LAYERINFO *layer, int32_t *shape_types)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (shape_types == nullptr)
    return invalid_pointer;
  *shape_types = layer->eflags & VL_LAYER_SHAPE_TYPES;
  return 0;
}

VL_ERROR_CODE VL_layerinfo_set_shape_types_API(VL_LAYERINFO *layer, int32_t shape_types)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if ((shape_types & ~VL_LAYER_SHAPE_TYPES) != 0 || (shape_types & VL_LAYER_BASIC_SHAPE_TYPES) == 0)
    return invalid_shape_mask;
  layer->eflags = (layer->eflags & ~VL_LAYER_SHAPE_TYPES) | shape_types;
  return 0;
}

VL_ERROR_CODE VL_layerinfo_get_storage_type_API(const VL_LAYERINFO *layer, int32_t *storage_type)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (storage_type == nullptr)
    return invalid_pointer;
  for (const int32_t kind : kStorageSearchOrder)
    if ((layer->eflags & kind) != 0) {
      *storage_type = kind;
      return 0;
    }
  return invalid_storage;
}

VL_ERROR_CODE VL_layerinfo_set_storage_type_API(VL_LAYERINFO *layer, int32_t storage_type)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  const auto kinds = static_cast<uint32_t>(VL_STORAGE_KINDS);
  const auto given = static_cast<uint32_t>(storage_type);
  if ((given & ~kinds) != 0 || std::popcount(given) != 1)
    return invalid_storage;
  const auto kept = static_cast<uint32_t>(layer->eflags) & (~kinds | kStorageCompanions);
  layer->eflags = static_cast<int32_t>(kept | given);
  return 0;
}

int32_t VL_layerinfo_is_storage_vlmbinary_API(const VL_LAYERINFO *layer)
{
  return has_bit(layer, VL_STORAGE_VLMBINARY);
}

int32_t VL_layerinfo_is_storage_wkb_API(const VL_LAYERINFO *layer)
{
  return has_bit(layer, VL_STORAGE_WKB);
}

int32_t VL_layerinfo_is_storage_sql_API(const VL_LAYERINFO *layer)
{
  return has_bit(layer, VL_STORAGE_SQL);
}

int32_t VL_layerinfo_is_storage_external_API(const VL_LAYERINFO *layer)
{
  return has_bit(layer, VL_STORAGE_EXTERNAL);
}

int32_t VL_layerinfo_is_storage_lob_API(const VL_LAYERINFO *layer)
{
  return has_bit(layer, VL_STORAGE_LOB);
}

int32_t VL_layerinfo_is_storage_normalized_API(const VL_LAYERINFO *layer)
{
  return has_bit(layer, VL_STORAGE_NORMALIZED);
}

VL_ERROR_CODE VL_layerinfo_get_tdbtype_API(const VL_LAYERINFO *layer, unsigned char *tdbtype)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (tdbtype == nullptr)
    return invalid_pointer;
  *tdbtype = static_cast<unsigned char>((layer->eflags >> kTdbShift) & 0xFF);
  return 0;
}

VL_ERROR_CODE VL_layerinfo_set_tdbtype_API(VL_LAYERINFO *layer, unsigned char tdbtype)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (tdbtype > 1)
    return invalid_value;
  layer->eflags = (layer->eflags & ~(0xFF << kTdbShift)) | (tdbtype << kTdbShift);
  return 0;
}

int32_t VL_layerinfo_has_tdbtype_API(const VL_LAYERINFO *layer)
{
  return has_bit(layer, 0xFF << kTdbShift);
}

int32_t VL_layerinfo_is_3D_API(const VL_LAYERINFO *layer)
{
  return has_bit(layer, VL_LAYER_3D);
}

VL_ERROR_CODE VL_layerinfo_set_3D_API(VL_LAYERINFO *layer, int32_t is_3D)
{
  return set_bit(layer, VL_LAYER_3D, is_3D);
}

int32_t VL_layerinfo_is_measured_API(const VL_LAYERINFO *layer)
{
  return has_bit(layer, VL_LAYER_MEASURED);
}

VL_ERROR_CODE VL_layerinfo_set_measured_API(VL_LAYERINFO *layer, int32_t is_measured)
{
  return set_bit(layer, VL_LAYER_MEASURED, is_measured);
}

int32_t VL_layerinfo_is_in_load_mode_API(const VL_LAYERINFO *layer)
{
  return has_bit(layer, VL_LAYER_LOAD_ONLY);
}

VL_ERROR_CODE VL_layerinfo_set_load_mode_API(VL_LAYERINFO *layer, int32_t is_in_load_mode)
{
  return set_bit(layer, VL_LAYER_LOAD_ONLY, is_in_load_mode);
}

int32_t VL_layerinfo_has_anno_API(const VL_LAYERINFO *layer)
{
  return has_bit(layer, VL_LAYER_ANNOTATION);
}

VL_ERROR_CODE VL_layerinfo_set_anno_API(VL_LAYERINFO *layer, int32_t has_anno)
{
  return set_bit(layer, VL_LAYER_ANNOTATION, has_anno);
}

int32_t VL_layerinfo_has_cad_API(const VL_LAYERINFO *layer)
{
  return has_bit(layer, VL_LAYER_CAD);
}

VL_ERROR_CODE VL_layerinfo_set_cad_API(VL_LAYERINFO *layer, int32_t has_CAD)
{
  return set_bit(layer, VL_LAYER_CAD, has_CAD);
}

int32_t VL_layerinfo_has_autolocking_API(const VL_LAYERINFO *layer)
{
  return usable(layer) == 0 && (layer->eflags & VL_LAYER_NO_AUTOLOCKING) == 0 ? 1 : 0;
}

VL_ERROR_CODE VL_layerinfo_set_autolocking_API(VL_LAYERINFO *layer, int32_t autolocking_enabled)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (autolocking_enabled != 0 && autolocking_enabled != 1)
    return invalid_value;
  return set_bit(layer, VL_LAYER_NO_AUTOLOCKING, autolocking_enabled == 1 ? 0 : 1);
}

} // extern "C"
