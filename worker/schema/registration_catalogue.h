/* Registrations as the client manages them: create, alter, delete, the
 * dependent tables and the single-version conversion; the lists are
 * registration_lists.h. Creation and alteration make and drop the table's
 * row-id column, adds and deletes tables and row-lock table as the flags
 * ask, and take back what they made when a later step fails. */
#ifndef WORKER_SCHEMA_REGISTRATION_CATALOGUE_H
#define WORKER_SCHEMA_REGISTRATION_CATALOGUE_H

#include <stdint.h>

#include "schema/registration_lists.h"
#include "schema/registry.h"
#include "vlm_reginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The registration of the record's id takes the record's flags, row-id
 * column, description, minimum id and (when given) keyword. -25 for a
 * caller neither owner nor administrator, -96 for versioning switched off
 * by another than the owner, -289, -169 versioning or row locks without
 * system row ids, -326 a versioned table's row-id column changed, -251 a
 * view versioned or its row-id kind changed, -178 interior edits without
 * versioning, -408 interior edits while the adds or deletes table holds
 * rows, -323 an Oracle Spatial layer's system row-id column renamed, -34
 * row locks with versioning on a layer's table, -21 the layer locked, -248
 * the table locked by another connection, -329 a stream of this connection
 * on the table; a failed table step's status (nothing kept). */
VL_ERROR_CODE registration_alter(Registration_Cache *cache, VL_REGINFO *registration);
/* -96 for another owner's table, -218 when registered, -169 as for the
 * alteration, the table check's failure (-37, -38, -53, -66), -221 no
 * number left, -34 versioning and row locks asked for a layer's table
 * (the adds and deletes tables made are dropped again), a failed step's
 * status with everything made before it taken back. The record's id is
 * set on success. */
VL_ERROR_CODE registration_create(Registration_Cache *cache, VL_REGINFO *registration);
/* "[owner.]table" of the caller: -96 for another owner's, -220 when not
 * registered, -222 while a layer, versioning, row locks or XML hang on it,
 * -289. */
VL_ERROR_CODE registration_delete(Registration_Cache *cache, const char *table);
/* The feature, index, adds, deletes, raster and XML tables that exist for
 * the registration of "[owner.]table", as bare names (the caller frees
 * them with registration_free_dependent_tables). -220 not registered. */
VL_ERROR_CODE registration_get_dependent_tables(Registration_Cache *cache, const char *table,
                                                char ***names, int32_t *count);
void registration_free_dependent_tables(char **names, int32_t count);
/* Writes what the version sees into the versioned table's business table
 * under its exclusive table lock; the rights checks of the alteration. */
VL_ERROR_CODE registration_make_single_version(Registration_Cache *cache, const char *table,
                                               VL_REGINFO *registration);

#ifdef __cplusplus
}
#endif

#endif
