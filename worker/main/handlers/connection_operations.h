/* The operations the connection requests call (the schema subsystem's and
 * the worker's transactions), as one table of entry points: handlers call
 * through it, tests replace entries to script an operation. Each entry
 * starts at the operation's own function. */
#ifndef WORKER_MAIN_HANDLERS_CONNECTION_OPERATIONS_H
#define WORKER_MAIN_HANDLERS_CONNECTION_OPERATIONS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "main/svr_funcs.h"
#include "schema/connection_services.h"
#include "schema/instance_lists.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SV_CONNECTION_OPERATIONS {
  VL_ERROR_CODE (*start_transaction)(Server_Connection *);
  VL_ERROR_CODE (*commit_transaction)(Server_Connection *);
  VL_ERROR_CODE (*rollback_transaction)(Server_Connection *);
  VL_ERROR_CODE (*set_autocommit)(Server_Connection *, int32_t);
  VL_ERROR_CODE (*get_autocommit)(Server_Connection *, int32_t *);
  VL_ERROR_CODE (*get_connection_error_string)(Server_Connection *, int32_t, char *);
  VL_ERROR_CODE (*database_list)(Server_Connection *, int32_t *, char ***);
  void (*database_free_list)(int32_t, char **);
  VL_ERROR_CODE (*database_use)(Server_Connection *, const char *);
  VL_ERROR_CODE (*application_ids_set)(Server_Connection *, int32_t *, int32_t);
  VL_ERROR_CODE (*get_dbms_info)(int32_t *, int32_t *);
  VL_ERROR_CODE (*import_dbtune)(Server_Connection *, const char *, SV_DBTUNE_ERROR *);
  VL_ERROR_CODE (*export_dbtune)(Server_Connection *, const char *);
  VL_ERROR_CODE (*server_config_get_info)(Server_Connection *, VL_SERVERINFO *);
  VL_ERROR_CODE (*server_config_alter)(Server_Connection *, VL_SERVERINFO *, SV_CONFIG_ERROR *);
  VL_ERROR_CODE (*get_all_layer_locks)(Server_Connection *, VL_INSTANCE_LOCK **, int32_t *);
  VL_ERROR_CODE (*get_all_objectlocks)(Server_Connection *, VL_OBJECTLOCKINFO **, int32_t *);
  VL_ERROR_CODE (*get_all_state_locks)(Server_Connection *, VL_INSTANCE_STATE_LOCK **, int32_t *);
  VL_ERROR_CODE (*get_all_table_locks)(Server_Connection *, VL_INSTANCE_TABLE_LOCK **, int32_t *);
  VL_ERROR_CODE (*get_all_stats_locks)(Server_Connection *, VL_INSTANCE_STATS **, int32_t *);
  VL_ERROR_CODE (*get_all_users)(Server_Connection *, VL_INSTANCE_USER **, int32_t *);
  VL_ERROR_CODE (*get_all_version_locks)
  (Server_Connection *, VL_INSTANCE_VERSION_LOCK **, int32_t *);
  void (*instance_list_free)(void *);
  VL_ERROR_CODE (*get_status)(Server_Connection *, VL_INSTANCE_STATUS *);
  VL_ERROR_CODE (*alter_instance_status)(Server_Connection *, int32_t);
} SV_CONNECTION_OPERATIONS;

extern SV_CONNECTION_OPERATIONS SV_connection_operations;
/* The table as the library starts it (for tests that put it back). */
extern const SV_CONNECTION_OPERATIONS SV_connection_operations_default;

#ifdef __cplusplus
}
#endif

#endif
