// A new layer's shape storage: the feature table and the grid index table
// with their indexes, storage clauses and the business table's grants, or
// the Oracle Spatial metadata row of an SDO layer; the views of a view
// layer; the annotation text column.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// "Invalid layer configuration keyword"
constexpr int32_t DB_INVALID_LAYER_KEYWORD = -87;

// Creates the layer's storage for business table `table` (no owner). With
// an expected feature count above 0 the clauses are sized from it and the
// points per feature, else taken from the keyword (which must have rows of
// its own; each clause checked to be one clause). A layer in load-only
// mode gets no indexes. Nothing for an auto-registered layer (flag 0x20).
// A failure leaves neither table behind and keeps its error record. 0;
// -87; -196 for a layer of no storage kind; -12; -51 (recorded).
int32_t DB_layer_create_tables(DB_INSTANCE *instance, int32_t layer_id, const char *table,
                               int32_t eflags, int32_t features, int32_t points_per_feature,
                               const char *keyword);
// The feature and grid index views of a view layer over its base layer's
// tables, with the grants of `table`; nothing for an Oracle Spatial layer.
int32_t DB_layer_create_views(DB_INSTANCE *instance, int32_t view_layer_id, const char *table,
                              int32_t eflags, int32_t base_layer_id);
// Adds the annotation text column to the layer's feature table; 0 also when
// it is there; -37 without the table; -51 (recorded).
int32_t DB_layer_add_anno_column(DB_INSTANCE *instance, int32_t layer_id);
// Drops the annotation text column of the layer's feature table; 0 also
// when it is gone; -37 without the table; -51 (recorded).
int32_t DB_layer_delete_anno_column(DB_INSTANCE *instance, int32_t layer_id);
