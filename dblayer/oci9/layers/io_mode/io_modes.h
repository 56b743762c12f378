// A layer switched to load-only I/O mode (its indexes dropped, its
// delete-cascade trigger disabled) and back to normal mode (the load
// checked through the keys, the indexes built again, the trigger enabled).
// The caller keeps the layer's load-only flag (0x00100000).
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"

// "Invalid External layer option"
constexpr int32_t DB_INVALID_EXTERNAL_LAYER_OPTION = -211;
// "Spatial index not created": a warning of normal mode.
constexpr int32_t DB_SPATIAL_INDEX_NOT_CREATED = -1012;

// Drops the layer's indexes (missing ones passed over). 0; -211 for a
// normalized Oracle Spatial layer; the business index drop's failure of an
// Oracle Spatial layer; the storage kind's read failure.
int32_t DB_layer_set_load_only_mode(DB_INSTANCE *instance, VL_LAYERINFO *layer,
                                    const VL_REGINFO *registration);
// Checks the load through the keys (-51 with the offending rows in the
// owner's VLM_EXCEPTIONS), then writes the grid index rows again, rebuilds
// every index and enables the trigger. Grid sizes the index kind cannot
// take leave the layer without its spatial index: -1012, all else done.
// -211 for a normalized Oracle Spatial layer; the first failed step.
int32_t DB_layer_set_normal_io_mode(DB_INSTANCE *instance, VL_LAYERINFO *layer,
                                    const VL_REGINFO *registration);
// Normal mode once the spatial index parameters are checked: the trigger
// enabled, every index dropped, the keys checked, the feature, business
// and row-id indexes built, then with `build_spatial_index` the grid
// index's (its rows written again first) and the adds table's index of a
// versioned registration. Oracle
// Spatial layers keep their metadata row and get their spatial index made
// again.
// 0; the first failure.
int32_t db_layer_restore_normal_io(DB_INSTANCE *instance, VL_LAYERINFO *layer,
                                   const VL_REGINFO *registration, bool build_spatial_index);
