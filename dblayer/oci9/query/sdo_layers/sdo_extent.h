// The extent of an Oracle Spatial layer's column, computed by Oracle.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"

// The x and y extent of the layer's geometries (xmin, ymin, xmax, ymax);
// z 0. From release code 13 on through SDO_AGGR_MBR and the user's clause
// (else the clause is not read). No geometry, or ORA-13050, leaves the
// envelope as it was and succeeds. 0; -42 for a clause that is not one;
// -66 for names that are no identifiers; -12; -51 recorded.
int32_t db_sqltype_get_extent(DB_INSTANCE *instance, const VL_LAYERINFO *layer, const char *where,
                              double *envelope, double *zmin, double *zmax);
// The same through SDO_AGGR_MBR with z and measure ranges.
int32_t db_sqltype_get_aggr_mbr(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                const char *where, double *envelope, VL_ZMEXTENT *zm);
