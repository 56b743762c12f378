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
 * an existing table holds all four (-37 when it does not exist); on anyone
 * else's table the user holds the ANY TABLE privileges and those granted to
 * the user, PUBLIC or a role of the user (-25 for none; -66 for a name that
 * is no plain identifier). -65 for a null argument. */
VL_ERROR_CODE DB_table_get_permissions(DB_INSTANCE *instance, const char *user, const char *table,
                                       int32_t *privileges);
/* The same, for the layers' revokes. */
VL_ERROR_CODE DB_table_get_grantee_permissions(DB_INSTANCE *instance, const char *user,
                                               const char *table, int32_t *privileges);

#ifdef __cplusplus
}
#endif

#endif
