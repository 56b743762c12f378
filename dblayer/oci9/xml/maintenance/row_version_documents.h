// The documents of one version of a versioned row: the document ids the
// version holds, and the removal of those no base or adds row holds after
// the version went.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"

// The document ids of the row's version in state_id (0: the base row), one
// per XML column of the table in the column cache's order, -1 for NULL or
// no such row, into *ids (malloc'd, the caller frees it; null for a table
// without XML columns). 0; -12; -66 for a name that is no plain
// identifier; -51 (recorded); the column cache's failure.
int32_t db_xml_row_version_ids(DB_INSTANCE *instance, const VL_REGINFO *registration,
                               int32_t row_id, int32_t state_id, int32_t **ids);

// Deletes each document of `ids` (as db_xml_row_version_ids gives them;
// -1 and 0 skipped) that no base or adds row holds any more, inside the
// caller's transaction (its index rows go with it). 0; -66; -51; the
// column cache's failure.
int32_t db_xml_delete_released_documents(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                         const int32_t *ids);
