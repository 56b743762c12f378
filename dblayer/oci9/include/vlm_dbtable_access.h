/* The privileges a user holds on a table. */
#ifndef VLM_DBTABLE_ACCESS_H
#define VLM_DBTABLE_ACCESS_H

#include <stdint.h>

#include "vlm_dbinstance.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The mask of privileges (2 SELECT, 4 UPDATE, 8 INSERT, 16 DELETE) the user
 * holds on "[owner.]table" (the user is the default owner). The owner of
 * an existing table holds all four (-37 when it does not exist); anyone
 * else's privileges come from the layers' privilege reader, which is not
 * built yet (-83). -65 for a null argument. */
VL_ERROR_CODE DB_table_get_permissions(DB_INSTANCE *instance, const char *user, const char *table,
                                       int32_t *privileges);

#ifdef __cplusplus
}
#endif

#endif
