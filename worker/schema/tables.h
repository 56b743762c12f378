/* Tables as the client manages them: create, delete, describe, list,
 * indexes, views, columns, grants, locks, registered columns and the
 * versioned-feature tables' time stamps. Built in tables/, tables.cpp
 * (views), registered_columns.cpp and table_locks.cpp. */
#ifndef WORKER_SCHEMA_TABLES_H
#define WORKER_SCHEMA_TABLES_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_query_records.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One entry of the time-stamp list. */
typedef struct SV_TDBTABLE_TIMESTAMP {
  char table_name[160];
  uint32_t time_stamp;
} SV_TDBTABLE_TIMESTAMP;

VL_ERROR_CODE table_create(Server_Connection *conn, const char *table, int32_t count,
                           VL_COLUMN_DEF *columns, const char *keyword);
VL_ERROR_CODE table_delete(Server_Connection *conn, const char *table, int32_t truncate);
/* The definitions are the caller's to free(). */
VL_ERROR_CODE table_describe(Server_Connection *conn, const char *table, int16_t *count,
                             VL_COLUMN_DEF **columns);
VL_ERROR_CODE table_list(Server_Connection *conn, int32_t permissions, int32_t *count,
                         char ***names);
void table_free_names(int32_t count, char **names);
VL_ERROR_CODE table_get_permissions(Server_Connection *conn, const char *table,
                                    int32_t *permissions);
VL_ERROR_CODE table_create_index(Server_Connection *conn, const char *table, const char *columns,
                                 int32_t unique, int32_t ascending, const char *index,
                                 const char *keyword);
VL_ERROR_CODE table_delete_index(Server_Connection *conn, const char *table, const char *index);
VL_ERROR_CODE table_grant_access(Server_Connection *conn, const char *table, int32_t privilege,
                                 int32_t grant_option, const char *user);
VL_ERROR_CODE table_revoke_access(Server_Connection *conn, const char *table, int32_t privilege,
                                  const char *user);
VL_ERROR_CODE table_rename(Server_Connection *conn, const char *old_name, const char *new_name);
VL_ERROR_CODE table_add_column(Server_Connection *conn, const char *table, VL_COLUMN_DEF *column);
VL_ERROR_CODE table_drop_column(Server_Connection *conn, const char *table, const char *column);
VL_ERROR_CODE registered_column_alter(Registration_Cache *cache, const char *table,
                                      VL_COLUMNINFO *column);
VL_ERROR_CODE registered_column_get_list(Registration_Cache *cache, const char *table,
                                         VL_COLUMNINFO **list, int16_t *count);
void registered_column_free_list(int16_t count, VL_COLUMNINFO *list);
/* Each described column that the query's select item at its place brings
 * from a registered table takes the registered column's type and size. */
VL_ERROR_CODE registered_columns_fix_describe(Registration_Cache *cache, const VL_QUERYINFO *query,
                                              int16_t count, VL_COLUMN_DEF *columns);
VL_ERROR_CODE table_create_indexes(Server_Connection *conn, const char *table, int32_t count,
                                   VL_INDEX_DEF *indexes, const char *keyword);
/* The definitions are the caller's to free with VLS_free_index_defs. */
VL_ERROR_CODE table_describe_indexes(Server_Connection *conn, const char *table, int16_t *count,
                                     VL_INDEX_DEF **indexes);
VL_ERROR_CODE table_create_view(Server_Connection *conn, const char *view, int16_t view_count,
                                int16_t table_count, char **view_columns, char **table_columns,
                                VL_SQL_CONSTRUCT *construct);
/* Mode 1 shared (needs SELECT), 2 exclusive (needs UPDATE, INSERT or
 * DELETE): -25 without; -49 when another connection's lock conflicts. */
VL_ERROR_CODE table_lock(Server_Connection *conn, const char *table, int32_t mode);
VL_ERROR_CODE table_free_lock(Server_Connection *conn, const char *table);
/* Every connection's lock on the table, with its holder's name. */
VL_ERROR_CODE table_get_locks(Server_Connection *conn, const char *table, int32_t *count,
                              VL_TABLE_LOCK **list);
void table_lock_free_list(int32_t count, VL_TABLE_LOCK *list);
VL_ERROR_CODE table_create_imv_view(Server_Connection *conn, const char *table, const char *view);
VL_ERROR_CODE table_delete_imv_view(Server_Connection *conn, const char *table);
VL_ERROR_CODE table_update_dbms_stats(Server_Connection *conn, const char *table, const char *index,
                                      const char *keyword, int32_t mode);
VL_ERROR_CODE populate_uuid_column(Server_Connection *conn, const char *table, const char *column);
VL_ERROR_CODE table_rebuild_index(Server_Connection *conn, const char *table, int32_t mask,
                                  VL_REGINFO registration);
VL_ERROR_CODE tdbtable_get_timestamp(Server_Connection *conn, const char *table,
                                     uint32_t *time_stamp);
VL_ERROR_CODE tdbtable_get_timestamp_list(Server_Connection *conn, SV_TDBTABLE_TIMESTAMP **list,
                                          int32_t *count);
void tdbtable_free_timestamp_list(int32_t count, SV_TDBTABLE_TIMESTAMP *list);

#ifdef __cplusplus
}
#endif

#endif
