/* The operations the log-file requests call, as one table of entry points:
 * handlers call through it, tests replace entries to script an operation.
 * Each entry starts at the operation's own function. */
#ifndef WORKER_MAIN_HANDLERS_LOG_OPERATIONS_H
#define WORKER_MAIN_HANDLERS_LOG_OPERATIONS_H

#include "schema/log_files.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SV_LOG_OPERATIONS {
  VL_ERROR_CODE (*open_logfile)
  (Server_Connection *, const char *, char *, const char *, int32_t, int32_t, const char *,
   VL_LOG *);
  VL_ERROR_CODE (*close_logfile)(Server_Connection *, VL_LOG);
  VL_ERROR_CODE (*log_delete)(Server_Connection *, const char *);
  VL_ERROR_CODE (*log_id_list)(Server_Connection *, VL_LOG, const int32_t *, int32_t);
  VL_ERROR_CODE (*log_delete_id_list)(Server_Connection *, VL_LOG, const int32_t *, int32_t);
  VL_ERROR_CODE (*sort_logfile)(Server_Connection *, const char *, const char *, int32_t *);
  VL_ERROR_CODE (*count_logfile)(Server_Connection *, VL_LOG, int32_t *);
  VL_ERROR_CODE (*log_calculate_envelope)
  (Server_Connection *, const char *, const VL_SQL_CONSTRUCT *, VL_ENVELOPE *, double *, double *);
  VL_ERROR_CODE (*set_log_type)(Server_Connection *, const char *, int32_t);
  VL_ERROR_CODE (*log_combine)
  (Server_Connection *, const char *, const char *, const char *, int32_t);
  VL_ERROR_CODE (*log_copy)(Server_Connection *, const char *, const char *);
  VL_ERROR_CODE (*make_log_name)(Server_Connection *, char *);
  VL_ERROR_CODE (*log_open_by_loginfo)(Server_Connection *, VL_LOGINFO *, int32_t, VL_LOG *);
  VL_ERROR_CODE (*log_get_by_name)(Server_Connection *, const char *, VL_LOGINFO *);
  VL_ERROR_CODE (*log_get_by_owner)(Server_Connection *, const char *, VL_LOGINFO **, int32_t *);
  VL_ERROR_CODE (*log_get_by_table)
  (Server_Connection *, const char *, const char *, VL_LOGINFO **, int32_t *);
  void (*log_free_list)(VL_LOGINFO *);
  VL_ERROR_CODE (*log_get_open_loginfo)(Server_Connection *, VL_LOG, VL_LOGINFO *);
  VL_ERROR_CODE (*log_create)(Server_Connection *, VL_LOGINFO *);
  VL_ERROR_CODE (*log_alter)(Server_Connection *, const VL_LOGINFO *);
  VL_ERROR_CODE (*log_count_ids)(Server_Connection *, const VL_LOGINFO *, int32_t *);
  VL_ERROR_CODE (*log_get_id_list)(Server_Connection *, VL_LOG, int32_t, int32_t *, int32_t *);
  VL_ERROR_CODE (*log_grant_access)(Server_Connection *, const char *, const char *);
  VL_ERROR_CODE (*log_revoke_access)(Server_Connection *, const char *, const char *);
} SV_LOG_OPERATIONS;

extern SV_LOG_OPERATIONS SV_log_operations;
/* The table as the library starts it (for tests that put it back). */
extern const SV_LOG_OPERATIONS SV_log_operations_default;

#ifdef __cplusplus
}
#endif

#endif
