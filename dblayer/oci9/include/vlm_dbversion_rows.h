/* Versioned storage: recent edits of chosen rows of a multiversioned table
 * undone, and what one version sees written into the business table;
 * inside the caller's transaction (rolled back on failure). */
#ifndef VLM_DBVERSION_ROWS_H
#define VLM_DBVERSION_ROWS_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Removes the state's own adds rows and deletes entries of the rows, so
 * that the state sees them as its parent lineage does; shapes and rasters
 * no row holds any more go. 0; -66 for names that are not plain
 * identifiers; the failing step's status. */
VL_ERROR_CODE DB_registered_table_restore_rows(DB_INSTANCE *instance,
                                               const VL_REGINFO *registration, int32_t state_id,
                                               const int32_t *row_ids, int32_t count);
/* Removes, for each row, the newest change the state's lineage holds: its
 * adds row, its deletes entry, or both when they carry the same state.
 * Shapes and rasters no row holds any more go. No table is made, so no
 * DDL ends the caller's transaction. Status as above. */
VL_ERROR_CODE DB_registered_table_restore_rows_from_lineage_by_rowid(
    DB_INSTANCE *instance, const VL_REGINFO *registration, int32_t state_id, int32_t lineage_name,
    const int32_t *row_ids, int32_t count);

/* Makes the rows look in the target (edit) state as they look in the
 * source state: of the given rows those the source sees lose the target's
 * own versions, get deletes entries for what the target's lineage sees,
 * and the source's versions written in the target state; rows the source
 * does not see are left alone. The lineage texts are this code's SQL
 * (state id lists or subqueries); the lineage names are not read. Status
 * as above. */
VL_ERROR_CODE DB_registered_table_copy_state_rows(
    DB_INSTANCE *instance, const VL_REGINFO *registration, int32_t source_state,
    const char *source_lineage, int32_t source_lineage_name, int32_t target_state,
    const char *target_lineage, int32_t target_lineage_name, const int32_t *row_ids, int32_t count);
/* Writes into the business table what the state of the lineage sees:
 * the rows the lineage deleted go, the rows it added and did not delete
 * come in with every column (a LONG RAW column's values row by row, a
 * failure there rolling the transaction back). 0; -37 a missing table;
 * -66 for names that are not plain identifiers; -12; -51 (recorded). */
VL_ERROR_CODE DB_registered_table_make_single_version(DB_INSTANCE *instance,
                                                      const VL_REGINFO *registration,
                                                      int32_t state_id, int32_t lineage_name);

#ifdef __cplusplus
}
#endif

#endif
