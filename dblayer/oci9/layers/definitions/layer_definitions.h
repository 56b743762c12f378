// A layer's definition rows in LAYERS and GEOMETRY_COLUMNS written through
// the server package vlm.layers_util. Nothing here commits: the caller's
// transaction decides (the update rolls back only when the layer has no
// row to count the users of its spatial reference by).
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"

// "Invalid layer name"
constexpr int32_t DB_INVALID_LAYER_NAME = -86;

// Writes a new layer's two rows with its spatial reference found or added
// (for Oracle Spatial kinds by the keyword's SDO_SRID or the column's
// metadata srid). The table name is written trimmed to both rows. On
// success an Oracle Spatial layer's coordinate reference gets the srid.
// 0; -86 for a blank table name; the failing step's status.
int32_t DB_sp_layers_def_insert(DB_INSTANCE *instance, VL_LAYERINFO *layer);
// Rewrites the alterable columns, then the spatial reference: its text in
// place when the layer is its only user, else a reference of the layer's
// own found or added.
int32_t DB_sp_layers_def_update(DB_INSTANCE *instance, VL_LAYERINFO *layer);
// Writes the extent (an Oracle Spatial layer's from its keyword's bounds
// when flag 0x40 asks for them, -180..180 and -90..90 when geodetic) and
// keeps an Oracle Spatial column's metadata bounds in step.
int32_t DB_sp_layers_def_update_extent(DB_INSTANCE *instance, int32_t layer_id,
                                       const VL_ENVELOPE *envelope, const VL_ZMEXTENT *zm);
// Drops the layer from the layers cache, then deletes its two rows.
int32_t DB_sp_layers_def_delete(DB_INSTANCE *instance, int32_t layer_id);
// Renames the layer's table; an Oracle Spatial column's metadata row moves
// from the table name the layer had before to the new one.
int32_t DB_sp_layers_def_change_table_name(DB_INSTANCE *instance, int32_t layer_id,
                                           const char *table);
