/* Highest ids, row counts and times of last change of the system tables,
 * answered by statements the connection keeps prepared. */
#ifndef VLM_DBTABLE_INFO_H
#define VLM_DBTABLE_INFO_H

#include <stdint.h>
#include <time.h>

#include "vlm_dbinstance.h"
#include "vlm_release.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Order of DBS_table_time_last_modified_get's times. */
#define DB_TLM_LAYERS         0
#define DB_TLM_TABLE_REGISTRY 1
#define DB_TLM_XML_COLUMNS    2
#define DB_TLM_RASTER_COLUMNS 3
#define DB_TLM_COUNT          4

/* The largest value of a column, 0 for an empty table; the layers table
 * ("VLM.LAYERS" or "LAYERS", any case) answers its highest layer id
 * whatever the column. 0, -51 (recorded), -12, or a failed prepare's
 * status; -66, before any statement, for a table that is not "name" or
 * "owner.name" of plain identifiers or a column that is not one. */
VL_ERROR_CODE DBS_table_get_max_id(DB_INSTANCE *instance, const char *table, const char *column,
                                   uint32_t *id);
VL_ERROR_CODE DBS_registry_table_get_max_id(DB_INSTANCE *instance, uint32_t *id);
/* The number of rows of a table; -66, before any statement, for a table
 * that is not "name" or "owner.name" of plain identifiers. */
VL_ERROR_CODE DBS_table_get_row_count(DB_INSTANCE *instance, const char *table, uint32_t *count);

/* Seconds since 1970 of the last change of the layers, the table registry,
 * the XML columns and the raster columns; 0 for a missing row. */
VL_ERROR_CODE DBS_table_time_last_modified_get(DB_INSTANCE *instance, int32_t times[DB_TLM_COUNT]);
/* Stamps a table of VLM ("LAYERS", "VLM.STATES", ...) as changed at `time`
 * (seconds since 1970), committed at once whatever the caller's transaction
 * does; a time not later than the stored one stores the stored time plus
 * one second. -25 for a table of another owner (no statement runs). */
VL_ERROR_CODE DBS_table_time_last_modified_set(DB_INSTANCE *instance, const char *table,
                                               int32_t time);

/* The last change of a lineage and of any lineage (the row -1 of
 * VLM.LINEAGES_MODIFIED), in seconds since 1970; each is 0 when its row is
 * missing or its time NULL. Reading lineage -1 gives that row's time in
 * both. */
VL_ERROR_CODE DBS_lineage_time_last_modified_get(DB_INSTANCE *instance, int32_t lineage,
                                                 time_t *lineage_time, time_t *all_time);
/* Stores `time` (to the second) as the last change of the lineage and of
 * any lineage, in the caller's transaction. */
VL_ERROR_CODE DBS_lineage_time_last_modified_set(DB_INSTANCE *instance, int32_t lineage,
                                                 time_t time);

/* Adds sysname, nodename and xdr_needed to an older process table: 0 or
 * the Oracle error number. */
int32_t DBS_process_information_table_upgrade(DB_INSTANCE *instance);
/* Upgrades the registered tables, layers and raster columns of a schema
 * made by `release` (only the connected user's unless global): their id
 * sequences, the multiversioned views of releases before 81000 and the
 * deletes keys of releases before 83000, logged to "upgrade.log". 0 or the
 * status of the step that stopped it. */
VL_ERROR_CODE DBS_upgrade(DB_INSTANCE *instance, int32_t global, VL_RELEASE release);

#ifdef __cplusplus
}
#endif

#endif
