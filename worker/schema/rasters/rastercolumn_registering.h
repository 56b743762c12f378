// The registration of a raster column's business table: verified before
// the raster column is made, flagged 0x40 while the table carries one.
#pragma once

#include <stdint.h>

#include "schema/registry.h"
#include "vlm_raster_records.h"

// Registration flag of a table that carries a raster column.
constexpr int32_t kRegistrationHasRasterColumn = 0x40;

// 0 with *multiversion from the registration (0 for an unregistered table
// or a failed look-up); -289 when the table's application does not allow
// schema changes from this connection; -193 when the column is the
// table's row-id column.
VL_ERROR_CODE register_rastercolumn_verify(Registration_Cache *cache, const VL_RASCOLINFO *column,
                                           int32_t *multiversion);
// An unregistered table gets a registration with the raster column flag
// and the raster column's description and keyword; a registered one gains
// the flag (-194 when it has it already).
VL_ERROR_CODE register_rastercolumn_creation(Registration_Cache *cache,
                                             const VL_RASCOLINFO *column);
// Clears the flag; 0 when the table is not registered or has no flag.
VL_ERROR_CODE register_rastercolumn_deletion(Registration_Cache *cache,
                                             const VL_RASCOLINFO *column);
