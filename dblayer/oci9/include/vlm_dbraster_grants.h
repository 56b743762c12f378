/* Privileges on a raster column as a whole: its business table and the
 * raster, auxiliary, band and block tables behind it. Grants and revokes
 * run in the caller's transaction; tables earlier in that order keep a
 * change when a later one fails. */
#ifndef VLM_DBRASTER_GRANTS_H
#define VLM_DBRASTER_GRANTS_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_error.h"
#include "vlm_raster_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Grants the mask on the business table (UPDATE, INSERT or DELETE bring
 * SELECT) and on the four tables (UPDATE also brings INSERT and DELETE
 * there). The statuses of DB_table_grant_access. */
VL_ERROR_CODE DB_rastercolumn_grant_access(DB_INSTANCE *instance, const VL_RASCOLINFO *record,
                                           int32_t mask, int32_t grant_option, const char *user);

/* Revokes the mask after reading what the user holds on the business
 * table: SELECT stays while the user keeps a writing privilege there, and
 * INSERT and DELETE stay on the four tables while they serve a kept UPDATE
 * or are held on the business table itself. Nothing left to revoke is 0.
 * The statuses of DB_table_revoke_access. */
VL_ERROR_CODE DB_rastercolumn_revoke_access(DB_INSTANCE *instance, const VL_RASCOLINFO *record,
                                            int32_t mask, const char *user);

/* grant 1: SELECT on the business table to VLM; otherwise revoked from
 * it. Commits. The table owned by VLM itself is 0; -37 no such table;
 * -66 a name that is no identifier; -51 (recorded). */
VL_ERROR_CODE DB_rastercolumn_grant_vlm_privileges(DB_INSTANCE *instance,
                                                   const VL_RASCOLINFO *record, int32_t grant);

#ifdef __cplusplus
}
#endif

#endif
