// The geometry metadata row of a view over an Oracle Spatial layer.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// The layer's metadata, built from the layer and its storage keyword, as a
// row of the current user's view and its spatial column; the srid is the
// base table's row's when that row has one. 0, or the first failure.
int32_t db_view_insert_sdo_geom_metadata(DB_INSTANCE *instance, int32_t layer_id, const char *view,
                                         const char *spatial_column);
