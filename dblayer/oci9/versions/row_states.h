// The base-table probe of the row-state look-up, kept prepared for one
// registration at a time.
#pragma once

#include <stdint.h>

#include "vlm_dbversions.h"

// Whether the row's base version is visible in the lineage: 0 with
// *state_id 0 and the shape id (-1 for none); -22 when the lineage deleted
// it or the base table has no such row; -1014 while the held probe serves
// another registration (or lineage bind names); -66 for names that are not
// plain identifiers; -51 (recorded); a look-up's or prepare's failure.
int32_t db_cached_get_row_state_from_base(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                          const StateSubquery *lineage, int32_t row_id,
                                          int32_t *state_id, int32_t *shape_id);
