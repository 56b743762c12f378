/* Registrations as the client manages them: create, alter, delete, the
 * dependent tables and the single-version conversion, not built yet (each
 * answers -83 and hands out nothing); the lists are registration_lists.h. */
#ifndef WORKER_SCHEMA_REGISTRATION_CATALOGUE_H
#define WORKER_SCHEMA_REGISTRATION_CATALOGUE_H

#include <stdint.h>

#include "schema/registration_lists.h"
#include "schema/registry.h"
#include "vlm_reginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

VL_ERROR_CODE registration_alter(Registration_Cache *cache, VL_REGINFO *registration);
VL_ERROR_CODE registration_create(Registration_Cache *cache, VL_REGINFO *registration);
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
