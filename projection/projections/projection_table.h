// The projection table: each projection name and its functions.
#ifndef KP_PROJECTIONS_PROJECTION_TABLE_H
#define KP_PROJECTIONS_PROJECTION_TABLE_H

#include "kpproj.h"

namespace kp
{

struct ProjectionRow {
  const char *name;
  KP_PROJECTION_FUNC forward;
  KP_PROJECTION_FUNC inverse;
  KP_HORIZON_FUNC horizon;
  KP_HORIZON_FUNC horizon_pcs;
  KP_HORIZON_FUNC horizon_gcs_raster;
  KP_HORIZON_FUNC horizon_pcs_raster;
  KP_PCSCONST_FUNC constants;
};

// The row whose name equals name without regard to case, or null.
const ProjectionRow *find_projection_row(const char *name);

// A new projection named name (status 1) bound to the row's functions.
KP_PROJECTION projection_from_row(const ProjectionRow &row, const char *name);

} // namespace kp

#endif
