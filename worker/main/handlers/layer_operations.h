/* The operations the layer requests call, as one table of entry points:
 * handlers call through it, tests replace entries to script an operation.
 * Each entry starts at the operation's own function. */
#ifndef WORKER_MAIN_HANDLERS_LAYER_OPERATIONS_H
#define WORKER_MAIN_HANDLERS_LAYER_OPERATIONS_H

#include <stdint.h>
#include <time.h>

#include "main/server_connection.h"
#include "schema/layers.h"
#include "vlm_dbms.h"
#include "vlm_smserver.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SV_LAYER_OPERATIONS {
  VL_ERROR_CODE (*create)(Server_Connection *, VL_LAYERINFO *, int32_t, int32_t);
  VL_ERROR_CODE (*remove)(Server_Connection *, const char *, const char *, int32_t);
  VL_ERROR_CODE (*alter)(Server_Connection *, VL_LAYERINFO *, int32_t);
  VL_ERROR_CODE (*get_info)(Server_Connection *, int32_t, VL_LAYERINFO *);
  VL_ERROR_CODE (*get_info_by_table_name)
  (Server_Connection *, const char *, const char *, VL_LAYERINFO *);
  VL_ERROR_CODE (*get_all_info)(Server_Connection *, VL_LAYERINFO **, int32_t *);
  void (*free_list)(int32_t, VL_LAYERINFO *);
  VL_ERROR_CODE (*lock)(Server_Connection *, const char *, const char *, int32_t);
  VL_ERROR_CODE (*lock_area)
  (Server_Connection *, const char *, const char *, int32_t, const VL_ENVELOPE *);
  VL_ERROR_CODE (*modify_area_lock)
  (Server_Connection *, const char *, const char *, int32_t, const VL_ENVELOPE *);
  VL_ERROR_CODE (*free_lock)(Server_Connection *, const char *, const char *);
  VL_ERROR_CODE (*free_all_locks)(Server_Connection *);
  VL_ERROR_CODE (*calculate_envelope)
  (Server_Connection *, const char *, const char *, int32_t, VL_SQL_CONSTRUCT *, VL_ENVELOPE *,
   double *, double *);
  VL_ERROR_CODE (*grant_access)
  (Server_Connection *, const char *, const char *, int32_t, int32_t, const char *);
  VL_ERROR_CODE (*revoke_access)
  (Server_Connection *, const char *, const char *, int32_t, const char *);
  VL_ERROR_CODE (*statistics)(Server_Connection *, const char *, const char *, VL_LAYER_STATS *);
  VL_ERROR_CODE (*si_statistics)(Server_Connection *, const char *, const char *, VL_SI_STATS *);
  VL_ERROR_CODE (*get_locks)
  (Server_Connection *, const char *, const char *, int32_t *, VL_LAYER_LOCKS **);
  void (*free_lock_list)(int32_t, VL_LAYER_LOCKS *);
  VL_ERROR_CODE (*convert_binary_layer)(Server_Connection *, const char *, const char *, int32_t);
  VL_ERROR_CODE (*convert_binary_table)(Server_Connection *, const char *, int32_t);
  /* The DBMS layer's shape attribute names and the per-process cache. */
  VL_ERROR_CODE (*shape_attr_name)(int32_t *, int32_t *, char ***);
  void (*free_name_list)(int32_t, char **);
  VL_ERROR_CODE (*shape_attr_name_resolve)
  (DB_INSTANCE *, const char *, const char *, int32_t, char *);
  uint32_t (*shared_info)(SM_SERVER *, SM_INFO_CODE);
  time_t (*layers_change_stamp)(Server_Connection *);
} SV_LAYER_OPERATIONS;

extern SV_LAYER_OPERATIONS SV_layer_operations;
extern const SV_LAYER_OPERATIONS SV_layer_operations_default;

#ifdef __cplusplus
}
#endif

#endif
