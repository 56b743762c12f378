// The extent of an Oracle Spatial layer's column, computed by Oracle.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>

#include "core/db_sda.h"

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
int32_t db_sqltype_get_aggr_mbr(DB_INSTANCE *instance, const VL_LAYERINFO *layer, const char *where,
                                double *envelope, VL_ZMEXTENT *zm);

// The binds a statement of geometries carries and their binder.
struct DbSqltypeExtentBinds {
  int32_t count = 0;
  std::function<int32_t(DB_SDA *)> bind;
};
// The extent SDO_AGGR_MBR computes over the layer's geometries that the
// statement `geometries` selects (one column, named as the layer's spatial
// column), its binds made by `binds`. No geometry leaves the envelope as
// it was. 0; -66 for names that are no identifiers; -12; -51 recorded.
int32_t db_sqltype_get_statement_extent(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                        const std::string &geometries,
                                        const DbSqltypeExtentBinds &binds, double *envelope,
                                        VL_ZMEXTENT *zm);
