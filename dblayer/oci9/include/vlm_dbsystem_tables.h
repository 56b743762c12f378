/* The system tables of the administrator's schema: creation, tests of an
 * existing table's layout with upgrades of older layouts in place, and the
 * id sequences and shared tables. Run by the set-up tools on an instance
 * opened as the administrator; a test answers 0 for a table that is there
 * and usable, -37 for a missing one unless it says otherwise. */
#ifndef VLM_DBSYSTEM_TABLES_H
#define VLM_DBSYSTEM_TABLES_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_release.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The storage clauses of the system tables (core/systables/systab_config.h); a
 * record with a hit count below 100 gives every table its built-in
 * clauses. */
typedef struct DB_SYSTAB_CONFIG DB_SYSTAB_CONFIG;

/* The row of VLM.VERSION. */
typedef struct DB_RELEASE_ROW {
  VL_RELEASE release;     /* major, minor, bug, desc (96, no terminator), release */
  int32_t vlmsvr_rel_low; /* the lowest worker release that may use the tables */
} DB_RELEASE_ROW;

/* Release table. Create: the table, its row, SELECT for PUBLIC, commit; -89
 * when it exists. Get: 0; -88 no table; 1403 no row; a table of the older
 * five-column layout leaves vlmsvr_rel_low as it was. Update: replaces the
 * row whose release is old_release (none matching: 0), not committed; -88
 * no table. */
VL_ERROR_CODE DB_instance_release_table_create(DB_INSTANCE *instance, const DB_RELEASE_ROW *row,
                                               const DB_SYSTAB_CONFIG *config);
VL_ERROR_CODE DB_instance_get_release(DB_INSTANCE *instance, DB_RELEASE_ROW *row);
VL_ERROR_CODE DB_instance_update_release(DB_INSTANCE *instance, int32_t old_release,
                                         const DB_RELEASE_ROW *row);
VL_ERROR_CODE DB_instance_release_table_drop(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_release_table_exists(DB_INSTANCE *instance);

/* Catalog tables. */
VL_ERROR_CODE DB_instance_spatial_ref_table_create(DB_INSTANCE *instance,
                                                   const DB_SYSTAB_CONFIG *config);
/* -38 when object_flags is missing. */
VL_ERROR_CODE DB_instance_spatial_ref_table_exists(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_spatial_ref_table_upgrade(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_geocol_table_create(DB_INSTANCE *instance,
                                              const DB_SYSTAB_CONFIG *config);
/* -53 when the first column is no VARCHAR2(32). */
VL_ERROR_CODE DB_instance_geocol_table_exists(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_layers_table_create(DB_INSTANCE *instance,
                                              const DB_SYSTAB_CONFIG *config);
/* -78 no table; -38 no layer_mask; -341 no minz; -1 other failures. */
VL_ERROR_CODE DB_instance_layers_table_exists(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_layers_upgrade_zmextent(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_metadata_table_create(DB_INSTANCE *instance,
                                                const DB_SYSTAB_CONFIG *config);
/* Moves an older vlmmetadata table into a new metadata table. */
VL_ERROR_CODE DB_instance_metadata_table_exists(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_rascol_table_create(DB_INSTANCE *instance,
                                              const DB_SYSTAB_CONFIG *config);
VL_ERROR_CODE DB_instance_rascol_table_exists(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_registry_table_create(DB_INSTANCE *instance,
                                                const DB_SYSTAB_CONFIG *config);
VL_ERROR_CODE DB_instance_registry_table_exists(DB_INSTANCE *instance);
/* Nothing to do: 0. */
VL_ERROR_CODE DB_instance_current_state_lineage_table_create(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_current_state_lineage_table_exists(DB_INSTANCE *instance);

/* Versions, states and modified tables. */
VL_ERROR_CODE DB_instance_versions_table_create(DB_INSTANCE *instance,
                                                const DB_SYSTAB_CONFIG *config);
VL_ERROR_CODE DB_instance_versions_table_exists(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_states_table_create(DB_INSTANCE *instance,
                                              const DB_SYSTAB_CONFIG *config);
VL_ERROR_CODE DB_instance_states_table_exists(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_states_table_upgrade(DB_INSTANCE *instance);
/* 0 when the index STATES_UK exists; -64 when not; -51. */
VL_ERROR_CODE DB_instance_states_constraint_exists(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_states_constraint_create(DB_INSTANCE *instance,
                                                   const DB_SYSTAB_CONFIG *config);
VL_ERROR_CODE DB_instance_modified_table_create(DB_INSTANCE *instance,
                                                const DB_SYSTAB_CONFIG *config);
VL_ERROR_CODE DB_instance_modified_table_exists(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_modified_table_upgrade(DB_INSTANCE *instance);
/* The largest id of a table, 0 for an empty one; -37 no table. */
VL_ERROR_CODE DB_instance_get_max_version_id(DB_INSTANCE *instance, int32_t *id);
VL_ERROR_CODE DB_instance_get_max_state_id(DB_INSTANCE *instance, int32_t *id);
VL_ERROR_CODE DB_instance_get_max_metadata_id(DB_INSTANCE *instance, int32_t *id);
VL_ERROR_CODE DB_instance_get_max_locator_id(DB_INSTANCE *instance, int32_t *id);

/* State lineages: keep_old moves an older table aside (state_lineages_old)
 * and drops it once the new one is filled; states_created says the states
 * table was made in the same run. */
VL_ERROR_CODE DB_instance_lineages_table_create(DB_INSTANCE *instance,
                                                const DB_SYSTAB_CONFIG *config, int32_t keep_old,
                                                int32_t states_created);
VL_ERROR_CODE DB_instance_lineages_table_exists(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_lineages_convert_iot_table(DB_INSTANCE *instance);

/* The id sequences and the lock, process and modification tables: creates
 * what is missing (0; -1 when the layer sequence fails; the failing status)
 * or tests that all are there (0; -37 for a missing one, logged with the
 * set-up hint). */
VL_ERROR_CODE DB_instance_shared_memory_create(DB_INSTANCE *instance);
VL_ERROR_CODE DB_instance_shared_memory_exists(DB_INSTANCE *instance);
/* 0 when VLM.process_information exists; -37 when not. */
VL_ERROR_CODE DB_instance_has_dbs_tables(DB_INSTANCE *instance);

#ifdef __cplusplus
}
#endif

#endif
