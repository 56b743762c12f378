// The checks a layer passes before it is made: its business table and
// spatial column, its storage kind from the storage keyword, its spatial
// index parameters, and for Oracle Spatial columns the envelope or
// coordinate reference their metadata row gives.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"

// "The user must be the table owner"
constexpr int32_t DB_LAYER_NOT_TABLE_OWNER = -96;
// "Invalid spatial column name."
constexpr int32_t DB_LAYER_INVALID_SPATIAL_COLUMN = -161;
// "Wrong column type"
constexpr int32_t DB_LAYER_WRONG_COLUMN_TYPE = -114;
// "The column must not have a NOT NULL constraint"
constexpr int32_t DB_LAYER_COLUMN_NOT_NULL = -26;
// "Invalid index type"
constexpr int32_t DB_LAYER_INVALID_INDEX_TYPE = -318;
// "Spatial index not created", a warning
constexpr int32_t DB_LAYER_SPATIAL_INDEX_NOT_CREATED = -1012;
// Oracle Spatial bounds taken from the storage keyword.
constexpr int32_t DB_LAYER_SDO_KEYWORD_BOUNDS = 0x40;

// Checks that the connected user owns the layer's table (-96), that its
// storage keyword exists (-87), that the spatial column's name is usable
// (-161; -66 for a name that is no plain identifier) and that the column
// has the storage kind's type: a nullable integer for feature-table kinds
// (-114, -26), a geometry or integer for Oracle Spatial columns (-114). A
// layer of no storage kind takes the keyword's GEOMETRY_STORAGE; a request
// for the SQL type becomes an Oracle Spatial layer, a topology layer on an
// SDO_TOPO_GEOMETRY column; a view's layer is flagged. A missing column of
// a table (not a view) is accepted: it is added when the layer is made.
// The record keeps its table name without owner. The record is changed in
// place even when a check fails. 0; the look-ups' failures.
int32_t DB_layer_verify_table(DB_INSTANCE *instance, VL_LAYERINFO *layer);

// The spatial index parameters of the layer's storage kind: a grid of a
// feature-table layer is checked against its coordinate reference, other
// index kinds of such a layer give the warning -1012; an Oracle Spatial
// layer's grid becomes an R-tree (grid sizes -2, 0, 0), its other kinds
// are checked. 0; -1012; -318 for an unknown kind; the checks' failures.
int32_t DB_layer_verify_spatial_index_parameters(VL_LAYERINFO *layer);

// Completes the record of a layer to be made: binary storage when it
// names none; the index parameters verified (a layer whose index cannot be
// built, in load-only mode or asking for none gets the no-index flag and
// grid sizes -1, 0, 0 where the index is refused); an Oracle Spatial
// layer's envelope (when its coordinate reference is set) or coordinate
// reference from the column's metadata row, when there is one. 0; -1012
// as a warning for a record completed without an index; the failures of
// the checks and the metadata read.
int32_t DB_layer_verify(DB_INSTANCE *instance, VL_LAYERINFO *layer);
