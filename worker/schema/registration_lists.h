/* Lists of registrations with the caller's privileges on each table. A
 * list is one block of count + 1 records: the record after the last is a
 * trailer whose minimum id holds the block's size and whose privileges
 * hold 2; free it with registration_free_list. An empty list is null with
 * count 0, and a failure hands out nothing. Records whose table the caller
 * may not read are left out unless the caller is the administrator (or
 * keep_all is set). */
#ifndef WORKER_SCHEMA_REGISTRATION_LISTS_H
#define WORKER_SCHEMA_REGISTRATION_LISTS_H

#include <stdint.h>

#include "schema/registry.h"
#include "vlm_bitmap.h"
#include "vlm_reginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The registrations whose flags hold none of the mask's bits (all_bits 0)
 * or all of them; `checked` 0 gives them as the cache holds them, without
 * privileges or leaving any out. */
VL_ERROR_CODE registration_get_masked_list(Registration_Cache *cache, int32_t mask,
                                           int32_t all_bits, int32_t checked, VL_REGINFO **list,
                                           int32_t *count);
/* The registrations whose id's bit is set (bit n-1 for id n), all for a
 * null bit set. */
VL_ERROR_CODE registration_get_list(Registration_Cache *cache, const VLS_Bitmap *ids,
                                    int32_t keep_all, VL_REGINFO **list, int32_t *count);
/* The registrations of the tables modified in the lineage's states from
 * low_state up to, not including, high_state. */
VL_ERROR_CODE registration_get_modified_list(Registration_Cache *cache, int32_t low_state,
                                             int32_t high_state, int32_t lineage, int32_t keep_all,
                                             VL_REGINFO **list, int32_t *count);
/* The registrations of the tables changed between two states: in the
 * states after the one the two lineages share, on either side, and in the
 * two states themselves (not in one that is the other's ancestor). Both
 * states are held under shared automatic locks for the call and released
 * on every exit: -191 while another connection changes one, -25 for a
 * state the caller may not use. */
VL_ERROR_CODE registration_get_difference_list(Registration_Cache *cache, int32_t first_state,
                                               int32_t second_state, VL_REGINFO **list,
                                               int32_t *count);
/* Nothing for count 0. */
void registration_free_list(int32_t count, VL_REGINFO *list);

#ifdef __cplusplus
}
#endif

#endif
