/* Registrations as the client manages them: create, alter, delete, the
 * dependent tables and the single-version conversion; the lists are
 * registration_lists.h. The table work of the versioned storage is not
 * built yet: creation answers -83 after its checks, alteration answers -83
 * for a row-id column added or checked and for versioning, row locks or
 * interior edits switched (nothing written), and the dependent tables and
 * the single-version conversion answer -83 and hand out nothing. */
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
 * versioning, -323 an Oracle Spatial layer's system row-id column renamed. */
VL_ERROR_CODE registration_alter(Registration_Cache *cache, VL_REGINFO *registration);
/* -96 for another owner's table, -218 when registered, -169 as for the
 * alteration. */
VL_ERROR_CODE registration_create(Registration_Cache *cache, VL_REGINFO *registration);
/* "[owner.]table" of the caller: -96 for another owner's, -220 when not
 * registered, -222 while a layer, versioning, row locks or XML hang on it,
 * -289. */
VL_ERROR_CODE registration_delete(Registration_Cache *cache, const char *table);
VL_ERROR_CODE registration_get_dependent_tables(Registration_Cache *cache, const char *table,
                                                char ***names, int32_t *count);
void registration_free_dependent_tables(char **names, int32_t count);
VL_ERROR_CODE registration_make_single_version(Registration_Cache *cache, const char *table,
                                               VL_REGINFO *registration);

#ifdef __cplusplus
}
#endif

#endif
