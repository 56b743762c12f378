/* Registrations as the client manages them: create, alter, delete, the
 * lists, the dependent tables and the single-version conversion. Not built
 * yet: each operation answers -83 and hands out nothing. */
#ifndef WORKER_SCHEMA_REGISTRATION_CATALOGUE_H
#define WORKER_SCHEMA_REGISTRATION_CATALOGUE_H

#include <stdint.h>

#include "schema/registry.h"
#include "vlm_reginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

VL_ERROR_CODE registration_alter(Registration_Cache *cache, VL_REGINFO *registration);
VL_ERROR_CODE registration_create(Registration_Cache *cache, VL_REGINFO *registration);
VL_ERROR_CODE registration_delete(Registration_Cache *cache, const char *table);
/* The registrations of the tables changed between two states. */
VL_ERROR_CODE registration_get_difference_list(Registration_Cache *cache, int32_t first_state,
                                               int32_t second_state, VL_REGINFO **list,
                                               int32_t *count);
/* The registrations the user may see whose flags hold none of the mask's
 * bits (all_bits 0); `checked` 1 applies the user's rights. */
VL_ERROR_CODE registration_get_masked_list(Registration_Cache *cache, int32_t mask,
                                           int32_t all_bits, int32_t checked, VL_REGINFO **list,
                                           int32_t *count);
void registration_free_list(int32_t count, VL_REGINFO *list);
VL_ERROR_CODE registration_get_dependent_tables(Registration_Cache *cache, const char *table,
                                                char ***names, int32_t *count);
void registration_free_dependent_tables(char **names, int32_t count);
VL_ERROR_CODE registration_make_single_version(Registration_Cache *cache, const char *table,
                                               VL_REGINFO *registration);

#ifdef __cplusplus
}
#endif

#endif
