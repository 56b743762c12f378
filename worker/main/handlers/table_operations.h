/* The operations the table, column, index, view, statistics and lock
 * requests call, as one table of entry points: handlers call through it,
 * tests replace entries to script an operation. Each entry starts at the
 * operation's own function. */
#ifndef WORKER_MAIN_HANDLERS_TABLE_OPERATIONS_H
#define WORKER_MAIN_HANDLERS_TABLE_OPERATIONS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "schema/object_locks.h"
#include "schema/table_statistics.h"
#include "schema/tables.h"
#include "streams/row_locks.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SV_TABLE_OPERATIONS {
  VL_ERROR_CODE(*table_create)
  (Server_Connection *, const char *, int32_t, VL_COLUMN_DEF *, const char *);
  VL_ERROR_CODE (*table_delete)(Server_Connection *, const char *, int32_t);
  VL_ERROR_CODE (*table_describe)(Server_Connection *, const char *, int16_t *, VL_COLUMN_DEF **);
  VL_ERROR_CODE (*table_list)(Server_Connection *, int32_t, int32_t *, char ***);
  void (*table_free_names)(int32_t, char **);
  VL_ERROR_CODE (*table_get_permissions)(Server_Connection *, const char *, int32_t *);
  VL_ERROR_CODE(*table_create_index)
  (Server_Connection *, const char *, const char *, int32_t, int32_t, const char *, const char *);
  VL_ERROR_CODE (*table_delete_index)(Server_Connection *, const char *, const char *);
  VL_ERROR_CODE(*table_grant_access)
  (Server_Connection *, const char *, int32_t, int32_t, const char *);
  VL_ERROR_CODE (*table_revoke_access)(Server_Connection *, const char *, int32_t, const char *);
  VL_ERROR_CODE (*table_rename)(Server_Connection *, const char *, const char *);
  VL_ERROR_CODE (*table_add_column)(Server_Connection *, const char *, VL_COLUMN_DEF *);
  VL_ERROR_CODE (*table_drop_column)(Server_Connection *, const char *, const char *);
  VL_ERROR_CODE (*registered_column_alter)(Registration_Cache *, const char *, VL_COLUMNINFO *);
  VL_ERROR_CODE(*registered_column_get_list)
  (Registration_Cache *, const char *, VL_COLUMNINFO **, int16_t *);
  void (*registered_column_free_list)(int16_t, VL_COLUMNINFO *);
  VL_ERROR_CODE(*table_create_indexes)
  (Server_Connection *, const char *, int32_t, VL_INDEX_DEF *, const char *);
  VL_ERROR_CODE(*table_describe_indexes)
  (Server_Connection *, const char *, int16_t *, VL_INDEX_DEF **);
  VL_ERROR_CODE(*table_create_view)
  (Server_Connection *, const char *, int16_t, int16_t, char **, char **, VL_SQL_CONSTRUCT *);
  VL_ERROR_CODE (*table_lock)(Server_Connection *, const char *, int32_t);
  VL_ERROR_CODE (*table_free_lock)(Server_Connection *, const char *);
  VL_ERROR_CODE (*table_get_locks)(Server_Connection *, const char *, int32_t *, VL_TABLE_LOCK **);
  void (*table_lock_free_list)(int32_t, VL_TABLE_LOCK *);
  VL_ERROR_CODE (*table_create_imv_view)(Server_Connection *, const char *, const char *);
  VL_ERROR_CODE (*table_delete_imv_view)(Server_Connection *, const char *);
  VL_ERROR_CODE(*table_update_dbms_stats)
  (Server_Connection *, const char *, const char *, const char *, int32_t);
  VL_ERROR_CODE (*populate_uuid_column)(Server_Connection *, const char *, const char *);
  VL_ERROR_CODE (*table_rebuild_index)(Server_Connection *, const char *, int32_t, VL_REGINFO);
  VL_ERROR_CODE (*tdbtable_get_timestamp)(Server_Connection *, const char *, uint32_t *);
  VL_ERROR_CODE(*tdbtable_get_timestamp_list)
  (Server_Connection *, SV_TDBTABLE_TIMESTAMP **, int32_t *);
  void (*tdbtable_free_timestamp_list)(int32_t, SV_TDBTABLE_TIMESTAMP *);
  VL_ERROR_CODE(*table_calculate_stats)
  (Server_Connection *, const char *, int32_t, VL_SQL_CONSTRUCT *, int32_t, int32_t *, VL_STATS *);
  void (*table_free_stats_distinct)(VL_STATS *);
  VL_ERROR_CODE(*row_lock_add)
  (Server_Connection *, const char *, int32_t, const int32_t *, int32_t, int32_t *);
  VL_ERROR_CODE(*row_lock_remove)
  (Server_Connection *, const char *, int32_t, const int32_t *, int32_t, int32_t *);
  VL_ERROR_CODE(*row_lock_get_by_user)
  (Server_Connection *, const char *, const char *, int32_t *, int32_t **, char ***);
  void (*row_lock_free_list)(int32_t, int32_t *, char **);
  VL_ERROR_CODE (*objectlock_lock)(Server_Connection *, VL_OBJECTLOCKINFO *, int32_t);
  VL_ERROR_CODE (*objectlock_unlock)(Server_Connection *, VL_OBJECTLOCKINFO *, int32_t);
  VL_ERROR_CODE(*objectlock_get_list)
  (Server_Connection *, VL_OBJECTLOCKINFO *, VL_OBJECTLOCKINFO **, int32_t *);
  void (*objectlock_free_list)(int32_t, VL_OBJECTLOCKINFO *);
} SV_TABLE_OPERATIONS;

extern SV_TABLE_OPERATIONS SV_table_operations;
extern const SV_TABLE_OPERATIONS SV_table_operations_default;

#ifdef __cplusplus
}
#endif

#endif
