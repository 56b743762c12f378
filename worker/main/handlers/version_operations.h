/* The operations the state and version requests call, as one table of
 * entry points: handlers call through it, tests replace entries to script
 * an operation. Each entry starts at the operation's own function. */
#ifndef WORKER_MAIN_HANDLERS_VERSION_OPERATIONS_H
#define WORKER_MAIN_HANDLERS_VERSION_OPERATIONS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "streams/versions/states.h"
#include "streams/versions/versions.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SV_VERSION_OPERATIONS {
  VL_ERROR_CODE (*state_close)(Server_Connection *, int32_t);
  VL_ERROR_CODE (*state_open)(Server_Connection *, int32_t);
  VL_ERROR_CODE (*state_unlock)(Server_Connection *, int32_t);
  VL_ERROR_CODE (*state_compress_tree)(Server_Connection *);
  VL_ERROR_CODE (*state_create)(Server_Connection *, VL_STATEINFO *, int32_t);
  VL_ERROR_CODE (*state_new_edit)(Server_Connection *, VL_STATEINFO *, int32_t);
  VL_ERROR_CODE (*state_get)(Server_Connection *, int32_t, int32_t, VL_STATEINFO *);
  VL_ERROR_CODE (*state_get_list)(Server_Connection *, const char *, VL_STATEINFO **, int32_t *);
  void (*state_free_list)(int32_t, VL_STATEINFO *);
  VL_ERROR_CODE (*state_lock)(Server_Connection *, int32_t, int32_t);
  VL_ERROR_CODE (*state_merge)(Server_Connection *, int32_t, int32_t, VL_STATEINFO *);
  VL_ERROR_CODE (*state_remove)(Server_Connection *, int32_t, int32_t);
  VL_ERROR_CODE (*state_delete_range)(Server_Connection *, int32_t, int32_t);
  VL_ERROR_CODE (*state_trim_tree)(Server_Connection *, int32_t, int32_t, int32_t);
  VL_ERROR_CODE (*version_alter)(Server_Connection *, VL_VERSIONINFO *);
  VL_ERROR_CODE (*version_alter_state)(Server_Connection *, VL_VERSIONINFO *, int32_t);
  VL_ERROR_CODE (*version_create)(Server_Connection *, VL_VERSIONINFO *, int32_t);
  VL_ERROR_CODE (*version_remove)(Server_Connection *, const char *);
  VL_ERROR_CODE (*version_alter_name)(Server_Connection *, const char *, const char *);
  VL_ERROR_CODE (*version_get)(Server_Connection *, const char *, VL_VERSIONINFO *);
  VL_ERROR_CODE (*version_get_by_id)(Server_Connection *, int32_t, VL_VERSIONINFO *);
  VL_ERROR_CODE (*version_get_list)
  (Server_Connection *, const char *, VL_VERSIONINFO **, int32_t *);
  void (*version_free_list)(int32_t, VL_VERSIONINFO *);
  VL_ERROR_CODE (*version_lock)(Server_Connection *, const char *, int32_t);
  VL_ERROR_CODE (*version_unlock)(Server_Connection *, const char *);
  VL_ERROR_CODE (*version_get_locks)
  (Server_Connection *, const char *, VL_VERSION_LOCK **, int32_t *);
  void (*version_free_lock_list)(int32_t, VL_VERSION_LOCK *);
} SV_VERSION_OPERATIONS;

extern SV_VERSION_OPERATIONS SV_version_operations;
extern const SV_VERSION_OPERATIONS SV_version_operations_default;

#ifdef __cplusplus
}
#endif

#endif
