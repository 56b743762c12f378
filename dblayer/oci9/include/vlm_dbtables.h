/* Table storage: table lists, privileges on tables and sequences granted
 * and revoked, drops, and describes of tables and their indexes. */
#ifndef VLM_DBTABLES_H
#define VLM_DBTABLES_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_query_records.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Privilege bits of a table; all four make 30. */
#define DB_PRIVILEGE_SELECT 2
#define DB_PRIVILEGE_UPDATE 4
#define DB_PRIVILEGE_INSERT 8
#define DB_PRIVILEGE_DELETE 16

/* The tables ("owner.table", each malloc'd, in a malloc'd array; the
 * caller frees both) on which the user holds the privileges of the mask:
 * every table the user may read when the mask is SELECT alone or shares a
 * bit with the user's ANY TABLE privileges; else the user's own tables and
 * those on which all the mask's privileges were granted to the user, to
 * PUBLIC or to a role of the user. The system's own tables and the tables
 * it makes for layers, registrations, log files, rasters and XML columns
 * are left out. 0; -12; -51 (recorded). */
VL_ERROR_CODE DB_table_list(DB_INSTANCE *instance, int32_t mask, const char *user, int32_t *count,
                            char ***names);
/* 1 when no layer exists yet, 0 when one does; -51 (recorded). */
VL_ERROR_CODE DB_is_first_layer(DB_INSTANCE *instance);

/* Grants the privileges of the mask on a table or sequence ("name" or
 * "owner.name") to a user, role or PUBLIC; UPDATE, INSERT or DELETE bring
 * SELECT with them. Runs in the caller's transaction. 0; -25 no such table
 * or no right to grant; -9 no such grantee; -105 a grant to oneself or
 * nothing to grant; -66 for a name that is no plain identifier (no
 * statement runs); -51 (recorded). */
VL_ERROR_CODE DB_table_grant_access(DB_INSTANCE *instance, const char *table, int32_t mask,
                                    int32_t grant_option, const char *grantee);

/* Revokes those privileges of the mask that were granted to the grantee;
 * SELECT stays while the grantee keeps UPDATE, INSERT or DELETE. Nothing
 * left to revoke is 0. Runs in the caller's transaction. The statuses of
 * DB_table_grant_access, and -37 when the table is the grantee's own and
 * does not exist. */
VL_ERROR_CODE DB_table_revoke_access(DB_INSTANCE *instance, const char *table, int32_t mask,
                                     const char *grantee);

/* Drops a table ("name" or "owner.name"), its name upper-cased first. 0;
 * -37 no such table; -25 no right; -66 for a name that is no plain
 * identifier (no statement runs); -51 (recorded). */
VL_ERROR_CODE DB_table_drop(DB_INSTANCE *instance, const char *table);

/* The columns of a table ("name" or "owner.name"): the registered columns
 * when the worker's column registry knows the table (a registered table of
 * no columns gives 0 columns), else the dictionary's. With a registration
 * the registered types and row-id kinds are kept (the dictionary path
 * marks the row-id, spatial, raster and XML columns); without one shape,
 * raster and XML columns read as VL_INT32 and no column is a row id.
 * *columns is malloc'd (NULL for no columns); the caller frees it. 0; -12;
 * the dictionary's failures (-37 no such table, -51 recorded). */
VL_ERROR_CODE DB_table_describe(DB_INSTANCE *instance, const char *table,
                                const VL_REGINFO *registration, int16_t *count,
                                VL_COLUMN_DEF **columns);

/* The indexes of a table ("name" or "owner.name"; the connected user's by
 * default), each with its columns in key order and their ascending flags
 * (0 for a descending key). *indexes is for VLS_free_index_defs (NULL for
 * none). 0; -12; -51 (recorded). */
VL_ERROR_CODE DB_table_describe_indexes(DB_INSTANCE *instance, const char *table, int16_t *count,
                                        VL_INDEX_DEF **indexes);
/* The table (160 bytes) of one of the connected user's indexes. -64 when
 * the user has no index of that name; -51 (recorded). */
VL_ERROR_CODE DB_table_get_name_from_index_name(DB_INSTANCE *instance, const char *index,
                                                char *table);

#ifdef __cplusplus
}
#endif

#endif
