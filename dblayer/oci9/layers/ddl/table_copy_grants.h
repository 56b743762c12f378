// The grants made on one table made again on another table made from it.
// Source and target are unqualified names of the connected user's tables.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// The source's grants, per grantee one GRANT for the privileges held with
// grant option and one for the rest; with update_implies_insert_delete a
// plain UPDATE brings INSERT and DELETE. 0; -51 (a failed GRANT, or a
// read's error recorded); -66; a failed preparation's status.
int32_t db_table_duplicate_grants(DB_INSTANCE *instance, const char *source, const char *target,
                                  int32_t update_implies_insert_delete);
