/* Table privileges granted and revoked: the mask bits of VL_PRIVILEGE_MASK
 * (2 SELECT, 4 UPDATE, 8 INSERT, 16 DELETE). */
#ifndef VLM_DBPRIVILEGES_H
#define VLM_DBPRIVILEGES_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

#define DB_PRIVILEGE_SELECT 2
#define DB_PRIVILEGE_UPDATE 4
#define DB_PRIVILEGE_INSERT 8
#define DB_PRIVILEGE_DELETE 16

/* Grants the privileges of the mask on "[owner.]table" to user (a login,
 * a role or PUBLIC); UPDATE, INSERT or DELETE bring SELECT along. 0; -66
 * for a table or user that is no plain identifier or an empty mask; -25
 * (no table, or no right to grant); -9 (no such user); -105 (a grant to
 * oneself, or a revoke of what one did not grant); -51 (recorded). */
VL_ERROR_CODE DB_table_grant_access(DB_INSTANCE *instance, const char *table, int32_t mask,
                                    int32_t with_grant_option, const char *user);
/* Revokes those privileges of the mask that were granted to user; SELECT
 * stays while user keeps UPDATE, INSERT or DELETE. Nothing left to revoke
 * is 0. The statuses of DB_table_grant_access, and -37 when the table is
 * the user's own and does not exist. */
VL_ERROR_CODE DB_table_revoke_access(DB_INSTANCE *instance, const char *table, int32_t mask,
                                     const char *user);

#ifdef __cplusplus
}
#endif

#endif
