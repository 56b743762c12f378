/* Checks and upkeep of registered tables: the user's privileges on listed
 * registrations, the table check before a registration is written, the
 * registry loaded from the layers, the adds and deletes tables emptied, the
 * row-id settings of a view over an Oracle Spatial layer, the locators
 * attached to a table, the tables a registration owns besides its own, and
 * the upgrade of every user's log-file table. */
#ifndef VLM_DBREGISTRATION_CHECKS_H
#define VLM_DBREGISTRATION_CHECKS_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Fills the privileges of each record whose privileges are -1 with the
 * connected user's privilege word on its table (0 for none). 0; -51
 * (recorded) at the first read that fails so. */
VL_ERROR_CODE DB_registration_list_get_permissions(DB_INSTANCE *instance, VL_REGINFO *list,
                                                   int32_t count);

/* Before a registration is written: the table (record's table name, in the
 * connected user's schema) can be read and, for a user-maintained row id
 * (flags & 3 == 1), its row-id column is a 32-bit integer or a NOT NULL
 * NUMBER without precision. 0; -66 names that are not plain identifiers
 * (no SQL run); -37 no table; -38 no column; -25 no privilege; -53 a
 * row-id column of another type; -12; -51. */
VL_ERROR_CODE DB_registration_verify_table(DB_INSTANCE *instance, const VL_REGINFO *registration);

/* Fills TABLE_REGISTRY with one registration (flags 4) per layer, emptied
 * first when truncate_first is non-zero. New ids follow the highest id in
 * the registry, so they never collide with kept rows; layers whose tables
 * are registered already are left out. Commits on success. *count is the
 * layer count afterwards. 0; -51 (recorded); the count's failure. */
VL_ERROR_CODE DB_registry_load_from_layers(DB_INSTANCE *instance, int32_t truncate_first,
                                           int32_t *count);

/* Empties the adds and then the deletes table of the registration (in the
 * connected user's schema). The second runs even when the first fails;
 * then the first failure is the result and the error record. */
VL_ERROR_CODE DB_registered_table_truncate(DB_INSTANCE *instance, const VL_REGINFO *registration);

/* A view's registration over the layer's spatial column: when the layer is
 * stored as an Oracle Spatial object column and its table's registration
 * has a row-id column, the view takes flag 0x4, that column when the view
 * has it as a 32-bit integer (else "VL_SDO_ROWID"), flag 0x1, and 0x2 when
 * the table's row ids are system-maintained. 0 and nothing changed for
 * layer 0, an empty column or an unknown layer; a failed look-up's status. */
VL_ERROR_CODE DB_registration_set_rowid_info(DB_INSTANCE *instance, VL_REGINFO *registration,
                                             int32_t layer_id, const char *spatial_column);

/* The ids of the locators attached to the registration's table (*ids
 * malloc'd, freed by the caller; none and count 0 for no locator). 0; -12;
 * -51 (recorded). */
VL_ERROR_CODE DB_registered_table_get_locator(DB_INSTANCE *instance,
                                              const VL_REGINFO *registration, int32_t **ids,
                                              int32_t *count);
/* Detaches the locator from the registration's table; *last is 1 when the
 * table has no other locator, else 0. The delete's failure; -51 from the
 * check of the others; else 0. */
VL_ERROR_CODE DB_registered_table_delete_locator(DB_INSTANCE *instance,
                                                 const VL_REGINFO *registration,
                                                 int32_t locator_id, int32_t *last);

/* The tables that exist for the registration besides its own, as bare
 * names: the layer's feature and index tables (layer read by `table` and
 * the owner), the adds and deletes tables, the raster column's four tables,
 * each XML column's document and index tables. *names and each name are
 * malloc'd for the caller. 0; -12; -51 (recorded); a failed raster or XML
 * look-up's status; a failed layer look-up's status when nothing else
 * applies. */
VL_ERROR_CODE DB_registration_get_dependent_tables(DB_INSTANCE *instance,
                                                   const VL_REGINFO *registration,
                                                   const char *table, char ***names,
                                                   int32_t *count);

/* Brings every user's VLM_LOGFILES to the current layout: the three data
 * columns added where missing, and a table that still has session_pool_id
 * converted in place (a new table of the current layout takes its rows, the
 * old one goes only after the copy). Only the administrator may run it:
 * -25 for another user; owners that are not plain identifiers are skipped.
 * 0; -51; a failed ALTER's status. */
VL_ERROR_CODE DB_registered_tables_upgrade(DB_INSTANCE *instance);

#ifdef __cplusplus
}
#endif

#endif
