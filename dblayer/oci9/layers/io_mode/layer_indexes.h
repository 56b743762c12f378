// The indexes of a layer's tables dropped for a bulk load and built again
// after it: the feature table's three, the grid index table's two, the
// spatial column's on the business and adds tables, the row-id column's.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"

// Drops; an index already gone counts as dropped. 0; -1 for another
// failure of the feature or grid index drops (rolled back, the Oracle
// number kept as the status word); the drop's status for the others.
int32_t DB_layer_disable_feat_indices(DB_INSTANCE *instance, int32_t layer_id);
int32_t DB_layer_disable_spix_indices(DB_INSTANCE *instance, int32_t layer_id);
int32_t DB_layer_disable_attr_indices(DB_INSTANCE *instance, int32_t layer_id);
int32_t DB_layer_disable_adds_indices(DB_INSTANCE *instance, int32_t layer_id);
int32_t db_layer_disable_rowid_index(DB_INSTANCE *instance, const char *owner,
                                     int32_t registration_id);

// Builds with the clauses of the layer's storage keyword (the
// registration's for the row-id index). 0; -87 for a keyword without rows
// of its own (business, adds and row-id indexes); -51 with the index named
// in the recorded message and the transaction rolled back.
int32_t DB_layer_enable_feat_indices(DB_INSTANCE *instance, int32_t layer_id);
int32_t DB_layer_enable_spix_indices(DB_INSTANCE *instance, int32_t layer_id);
int32_t DB_layer_enable_attr_indices(DB_INSTANCE *instance, const VL_LAYERINFO *layer);
int32_t DB_layer_enable_adds_indices(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                     int32_t registration_id);
int32_t db_layer_enable_rowid_index(DB_INSTANCE *instance, const VL_REGINFO *registration);
