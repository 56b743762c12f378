// The checks every layer record operation starts with, and the tests and
// setters of one eflags bit.
#ifndef VLM_SCHEMA_LAYERS_LAYERINFO_CHECKS_H
#define VLM_SCHEMA_LAYERS_LAYERINFO_CHECKS_H

#include "vlm_connection.h"
#include "vlm_layerinfo_api.h"

#include <cstdint>

namespace layerinfo
{

inline constexpr VL_ERROR_CODE invalid_pointer = -65;
inline constexpr VL_ERROR_CODE invalid_value = -66;
inline constexpr VL_ERROR_CODE invalid_coordref = -141;
inline constexpr VL_ERROR_CODE out_of_memory = -13;
// Bit of layer_mask: the record's coordinate precision is not yet known.
inline constexpr int32_t precision_unset = VL_LAYER_DEFAULT_PRECISION;

// -5 without a connection, -2 for a record that is not live, else 0.
inline VL_ERROR_CODE usable(const VL_LAYERINFO *layer)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return VLS_layer_info_ok(layer);
}

// 1 when the record is usable and `bit` of eflags is set.
inline int32_t has_bit(const VL_LAYERINFO *layer, int32_t bit)
{
  return usable(layer) == 0 && (layer->eflags & bit) != 0 ? 1 : 0;
}

// Sets (1) or clears (0) `bit`; -66 for any other value.
inline VL_ERROR_CODE set_bit(VL_LAYERINFO *layer, int32_t bit, int32_t on)
{
  if (const VL_ERROR_CODE status = usable(layer); status != 0)
    return status;
  if (on != 0 && on != 1)
    return invalid_value;
  layer->eflags = on == 1 ? (layer->eflags | bit) : (layer->eflags & ~bit);
  return 0;
}

} // namespace layerinfo

#endif
