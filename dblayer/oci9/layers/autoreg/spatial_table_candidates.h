// What automatic registration learns of one Oracle Spatial column before
// it offers it as a layer: whether its table is a feature table of this
// system, and the layer flags its first geometry gives.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// "No shapes selected or used"
constexpr int32_t DB_NO_SHAPES = -47;

// True when the table is named "F" (any case) and digits and has every
// column of a binary feature table; also true (logged) when the probe
// cannot be prepared, false for a name that is not a plain identifier.
bool S_check_for_f_table(DB_INSTANCE *instance, const char *owner, const char *table);

// The layer flags of the column from its first row's gtype: the SDO
// storage kind, CAD allowed, auto-registered, the shape kinds of the type
// digit, multipart unless a single point, z values and measures by the
// dimension digit (a 3xxx gtype measured when it is one of the measured
// codes or the column's third dimension is named "M"). 0; -47 for a table
// without rows, a missing table or a null first geometry; -66 for a name
// that is not a plain identifier; -51 (logged); a failed read's status.
int32_t S_get_geometry_type(DB_INSTANCE *instance, const char *owner, const char *table,
                            const char *column, int32_t *flags);

// The flags of a first geometry's gtype, the measured test's answer given
// (see S_get_geometry_type).
int32_t db_autoreg_flags_of_gtype(int32_t gtype, bool measured);
