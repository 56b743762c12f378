// The coordinate reference of a layer found on an Oracle Spatial column:
// origins and units derived from the column's DIMINFO, and the check of
// its coordinate system against an Oracle srid.
#pragma once

#include <stdint.h>

#include "layers/sdo/sdo_metadata.h"
#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"

// System units per plane unit for a range `span` and a tolerance: the
// largest of 2^31-1 / (span * k), k = 6 down to 1, at which a tolerance
// step is at least one unit (the last tried when none is), cut to a
// multiple of 10 (1 at least). Sets *fits when the tolerance step is one
// unit or more. A tolerance not above 0 counts as 0.0005.
double db_sqltype_units_of(double span, double tolerance, bool *fits);

// Sets the layer's envelope and its coordinate reference's x and y
// origins from the lower bounds of the first two dimensions, its units from
// their range and tolerance, and with more dimensions the z, then measure
// origins and units as the layer's flags have them; srid 0. Bounds too
// wide for the tolerance are replaced by the column's real extent (logged).
// 0; -65 for a layer without a coordinate reference or fewer than two
// dimensions; the extent read's failure; a mapped geometry status.
int32_t db_sqltype_set_layer_coordref(DB_INSTANCE *instance, const DB_SDO_METADATA *metadata,
                                      VL_LAYERINFO *layer);

// Checks the layer's coordinate system against an Oracle srid's entry of
// the coordinate system catalogue (layers/sdo_layers/sdo_spatial_refs.cpp):
// *srid the Oracle srid when the entry reads, else 0 (logged, not an
// error). A system that differs rewrites the layer's spatial reference
// with the entry's text and authority srid, or gives the layer a new one
// when other layers share it and may not; layers of flag 0x20 are read
// into the layers cache again. 0; -65; a read's or write's failure.
int32_t db_sqltype_validate_spatial_ref_text(DB_INSTANCE *instance, VL_LAYERINFO *layer,
                                             int32_t oracle_srid, int32_t *srid);
