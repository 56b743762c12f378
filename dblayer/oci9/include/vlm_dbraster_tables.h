/* The tables, column, index and trigger of a raster column: the raster,
 * band, block and auxiliary tables VLM_RAS/BND/BLK/AUX_<id> in the
 * business table owner's schema, the block table's unique index, the
 * integer column on the business table (and the adds table of a
 * multiversioned one) with its index, and the integrity trigger
 * RASTER_LAYER_<id>. DDL commits the caller's transaction. */
#ifndef VLM_DBRASTER_TABLES_H
#define VLM_DBRASTER_TABLES_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_raster_records.h"
#include "vlm_reginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Checks the business table and column of a new raster column: the table
 * and a given owner must be the current user's (-96), the column must not
 * be named like the table (-193), and an existing column must be an
 * integer (-114) that allows NULL (-26); a missing column is 0. The record
 * gets the owner and the table name without it. -37 no such table; -66 a
 * name that is no identifier. */
VL_ERROR_CODE DB_rastercolumn_verify_table(DB_INSTANCE *instance, VL_RASCOLINFO *record);

/* Adds the column (an existing one holding only NULLs is kept; one holding
 * values gives -193), the trigger unless the table is multiversioned, and
 * the unique index vlm_rix_<id> (vlm_rix_<id>_a, not unique, on the adds
 * table). -87 a storage keyword without rows of its own; -25; -51. */
VL_ERROR_CODE DB_rastercolumn_alter_user_table(DB_INSTANCE *instance, const VL_RASCOLINFO *record,
                                               const VL_REGINFO *registration);

/* Creates the four tables with the storage clauses of the raster column's
 * keyword, the block index unless the column is in load-only mode, and
 * the grants of grant_source on each. A failed step drops what was made.
 * -313 a keyword without rows of its own; -226 no such raster column;
 * -51 (recorded). */
VL_ERROR_CODE DB_rastercolumn_create_tables(DB_INSTANCE *instance, int32_t rastercolumn_id,
                                            const char *grant_source);

/* Drops the four tables, locked first (-225 while another session holds
 * one); a missing table is skipped, the first other failure returned. */
VL_ERROR_CODE DB_rastercolumn_drop_tables(DB_INSTANCE *instance, int32_t rastercolumn_id);

/* Empties the four tables (locked as for the drop) and sets the raster
 * column to NULL, the trigger dropped for the update and made again unless
 * the column is in load-only mode; commits. */
VL_ERROR_CODE DB_rastercolumn_truncate_tables(DB_INSTANCE *instance, const VL_RASCOLINFO *record,
                                              const VL_REGINFO *registration);

/* UPDATE ... SET column = NULL on the business table (and the adds table),
 * committed. -25 no right; -37 no such table; -51. */
VL_ERROR_CODE DB_rastercolumn_set_null(DB_INSTANCE *instance, const VL_RASCOLINFO *record,
                                       const VL_REGINFO *registration);

/* Creates or replaces the trigger that accepts only raster ids of the
 * raster table (application error -20015), refuses changing one id into
 * another and marks a raster no row refers to any more (raster_flags set
 * to its id). 0; -51. */
VL_ERROR_CODE DB_rastercolumn_create_user_trigger(DB_INSTANCE *instance,
                                                  const VL_RASCOLINFO *record);
/* Drops the trigger; a missing trigger is 0. -51. */
VL_ERROR_CODE DB_rastercolumn_drop_user_trigger(DB_INSTANCE *instance, int32_t rastercolumn_id);

/* Load-only mode (flag non-zero): the trigger disabled (plain tables) and
 * the block index dropped. Normal mode: the trigger enabled and the block
 * index made again, which fails while duplicate tiles exist. The Oracle
 * number of a failed index step; -51 for the trigger. */
VL_ERROR_CODE DB_rastercolumn_set_load_mode(DB_INSTANCE *instance, const VL_RASCOLINFO *record,
                                            const VL_REGINFO *registration, int32_t load_only);

#ifdef __cplusplus
}
#endif

#endif
