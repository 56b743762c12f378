// Where a layer keeps its shapes: the storage kinds held in the top byte
// (and bit 23) of a layer's flags, and the look-up of a layer's kind.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_dbstream.h"

// Storage kinds (LayerStorageKind).
constexpr int32_t DB_LAYER_STORAGE_BINARY = 0x01000000;   // feature table of binary shapes
constexpr int32_t DB_LAYER_STORAGE_WKB = 0x02000000;      // feature table of OGC WKB
constexpr int32_t DB_LAYER_STORAGE_SQL_TYPE = 0x04000000; // the client-requested SQL type
constexpr int32_t DB_LAYER_STORAGE_SDO = 0x08000000;      // SDO_GEOMETRY column of the table
constexpr int32_t DB_LAYER_STORAGE_BLOB = 0x10000000;     // feature table of BLOB shapes
constexpr int32_t DB_LAYER_STORAGE_TOPOLOGY = 0x00800000; // SDO_TOPO_GEOMETRY column
// Other layer flags.
constexpr int32_t DB_LAYER_3D = 0x00010000;
constexpr int32_t DB_LAYER_MEASURED = 0x00080000;
constexpr int32_t DB_LAYER_LOAD_ONLY = 0x00100000;
constexpr int32_t DB_LAYER_ANNOTATION = 0x00200000;
constexpr int32_t DB_LAYER_CAD = 0x00400000;
constexpr int32_t DB_LAYER_VIEW = 0x20000000; // the layer's table is a view
constexpr int32_t DB_LAYER_NO_SPATIAL_INDEX = 0x40000000;
// The kind a layer's flags name none of.
constexpr int32_t DB_LAYER_STORAGE_INVALID = -196;

// The storage kind of a layer: that of the stream's current layer when its
// id is layer_id, else of the cached (or read) record. A layer whose flags
// name no kind gets DB_LAYER_STORAGE_INVALID. 0; the look-up's failure.
int32_t db_layer_get_storage_type(DB_INSTANCE *instance, DB_STREAM *stream, int32_t layer_id,
                                  int32_t *kind);
// The kind the flags name, first of binary, BLOB, topology, SDO_GEOMETRY
// and WKB; DB_LAYER_STORAGE_INVALID for none.
int32_t db_layer_storage_kind_of(int32_t eflags);
