// Shapes that no row of a layer's business table, nor of its adds table,
// refers to any more.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"
#include "vlm_loginfo.h"
#include "vlm_reginfo.h"

// Deletes, from the layer's feature table and grid index table, the shapes
// whose ids the log file holds and that neither the business table nor,
// for a multiversioned registration, its adds table refers to; nothing for
// shapes kept in an SDO_GEOMETRY column. Without a log file, every shape
// the business table does not refer to (the adds table gone). Inside the
// caller's transaction; the feature table first, stopping at the first
// failure. 0, -66 for names that are no plain identifiers, or the failed
// delete's status (logged).
int32_t db_layer_delete_orphan_shapes(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                      const VL_REGINFO *registration, const VL_LOGINFO *logfile);
