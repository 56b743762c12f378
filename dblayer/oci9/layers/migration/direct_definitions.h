// A layer's LAYERS and GEOMETRY_COLUMNS rows written by plain statements
// on the tables rather than through the server package; each operation
// commits its own work and rolls back after most failures.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"

// "Layer already exists", "Table already exists"
constexpr int32_t DB_LAYER_EXISTS = -19;
constexpr int32_t DB_TABLE_EXISTS = -62;

// Inserts the two rows with the spatial reference found or added (which
// commits at once) and the database's time as creation date; the table
// name trimmed. 0; -86 for a blank name; -19 for a layer whose row exists
// (not rolled back); -51 (recorded, rolled back).
int32_t DB_layers_def_insert(DB_INSTANCE *instance, const VL_LAYERINFO *layer);
// Rewrites the alterable columns, then the spatial reference: its text in
// place for its only user, else the layer moves to a reference found or
// added. 0; -51.
int32_t DB_layers_def_update(DB_INSTANCE *instance, const VL_LAYERINFO *layer);
// Uncaches the layer and deletes its two rows. 0; -51 for a layer without
// a row (nothing deleted).
int32_t DB_layers_def_delete(DB_INSTANCE *instance, int32_t layer_id);
// Renames the layer's table in both rows. 0; -62 when the new name is
// taken; -51.
int32_t DB_layers_def_change_table_name(DB_INSTANCE *instance, int32_t layer_id,
                                        const char *table);
// The database name (empty for NULL), owner, table and spatial column of
// the layer's LAYERS row, cut to the sizes given. 0; -51 (recorded; also
// for no row).
int32_t db_layers_def_get_names(DB_INSTANCE *instance, int32_t layer_id, char *database,
                                int32_t database_size, char *owner, int32_t owner_size,
                                char *table, int32_t table_size, char *column,
                                int32_t column_size);
