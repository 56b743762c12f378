// Where a layer keeps its shapes: the storage kinds held in the top byte of
// a layer's flags, and the look-up of a layer's kind.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

struct DB_STREAM;

// Storage kinds (LayerStorageKind).
constexpr int32_t DB_LAYER_STORAGE_BINARY = 0x01000000;   // feature table of binary shapes
constexpr int32_t DB_LAYER_STORAGE_WKB = 0x02000000;      // feature table of OGC WKB
constexpr int32_t DB_LAYER_STORAGE_SQL_TYPE = 0x04000000; // the client-requested SQL type
constexpr int32_t DB_LAYER_STORAGE_SDO = 0x08000000;      // SDO_GEOMETRY column of the table
constexpr int32_t DB_LAYER_STORAGE_BLOB = 0x10000000;     // feature table of BLOB shapes
constexpr int32_t DB_LAYER_STORAGE_NORMALIZED = 0x00800000;
// Other layer flags the row writes read.
constexpr int32_t DB_LAYER_LOAD_ONLY = 0x00100000;
constexpr int32_t DB_LAYER_NO_SPATIAL_INDEX = 0x40000000;
constexpr int32_t DB_LAYER_ANNOTATION = 0x00200000;
constexpr int32_t DB_LAYER_CAD = 0x00400000;

// The storage kind of a layer. 0; -20 when no such layer exists; -196 when
// its flags name no kind. Layers are not stored yet: every id answers -20.
int32_t db_layer_get_storage_type(DB_INSTANCE *instance, DB_STREAM *stream, int32_t layer_id,
                                  int32_t *kind);
