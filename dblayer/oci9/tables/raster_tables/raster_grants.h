// The lower half of revoking a raster column's privileges.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_raster_records.h"

// Revokes the mask from the user, who held `held` on the business table
// before; see DB_rastercolumn_revoke_access.
int32_t db_rastercolumn_revoke_access(DB_INSTANCE *instance, const VL_RASCOLINFO *record,
                                      int32_t mask, const char *user, int32_t held);
