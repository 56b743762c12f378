// The user's privileges on a layer.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_dbstream.h"
#include "vlm_layerinfo.h"

// Sets the record's privileges: those on its business table, which must
// include SELECT, and (unless its shapes are kept in the business table's
// SDO_GEOMETRY column) only those also held on its feature table; a view
// layer keeps SELECT alone. The table-privilege statement is released on
// every path. 0; -25; the privilege reader's failure.
int32_t db_access_info_get(DB_INSTANCE *instance, DB_STREAM *stream, VL_LAYERINFO **layer);
