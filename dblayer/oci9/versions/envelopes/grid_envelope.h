// The extent of a layer answered from its grid index table: the lowest and
// highest cells of each level, rounded outward to whole cells.
#pragma once

#include <stdint.h>

#include "versions/envelopes/envelope_exec.h"
#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"

// Each level at most one query: level 2 only with a second grid size,
// level 3 only with a second and a third. A maximum beyond 2^53 system
// units is lowered to it. A layer without index rows gives minima of
// INT64_MAX and maxima of -INT64_MAX in plane units. The z range is 0. 0;
// -139 for a cell that is no integer; -12; the mapped conversion failure;
// the statement's failure (recorded).
int32_t db_grid_layer_envelope(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                               DbLayerExtent *extent);
