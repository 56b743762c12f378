/* The worker's log-file operations: each calls one DBMS-layer log operation
 * with the connection's instance and, on a failure, copies the instance's
 * extended error into the connection's error record. Opening by name,
 * counts, type changes, combinations and sorts add logic of their own. */
#ifndef WORKER_SCHEMA_LOG_FILES_H
#define WORKER_SCHEMA_LOG_FILES_H

#include <stdint.h>

#include "gk_types.h"
#include "main/server_connection.h"
#include "vlm_loginfo.h"
#include "vlm_query_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Most ids one LogGetIdList request returns. */
#define SV_LOG_MOST_IDS_PER_READ 1000

/* Opens "name" as a layer log file: type 1 makes it persistent. Modes 1
 * and 3 take the layer of `table` (and `column` when not null) as the
 * target; mode 2 copies the opened log file's table name into `table`
 * (VL_LOG_NAME_SIZE bytes). */
VL_ERROR_CODE open_logfile(Server_Connection *conn, const char *name, char *table,
                           const char *column, int32_t mode, int32_t type, const char *owner,
                           VL_LOG *descriptor);
VL_ERROR_CODE close_logfile(Server_Connection *conn, VL_LOG descriptor);
VL_ERROR_CODE log_delete(Server_Connection *conn, const char *name);
VL_ERROR_CODE log_id_list(Server_Connection *conn, VL_LOG descriptor, const int32_t *ids,
                          int32_t count);
VL_ERROR_CODE log_delete_id_list(Server_Connection *conn, VL_LOG descriptor, const int32_t *ids,
                                 int32_t count);
/* 0 with the count of ids after the sort. */
VL_ERROR_CODE sort_logfile(Server_Connection *conn, const char *name, const char *owner,
                           int32_t *count);
VL_ERROR_CODE count_logfile(Server_Connection *conn, VL_LOG descriptor, int32_t *count);
/* The envelope and z range of the shapes that a log file's ids select. */
VL_ERROR_CODE log_calculate_envelope(Server_Connection *conn, const char *name,
                                     const VL_SQL_CONSTRUCT *construct, VL_ENVELOPE *envelope,
                                     double *lowest_z, double *highest_z);
/* Type 1 persistent, 2 not; anything else -66. */
VL_ERROR_CODE set_log_type(Server_Connection *conn, const char *name, int32_t type);
/* The number of ids of the result (0 or more), or a failure. */
VL_ERROR_CODE log_combine(Server_Connection *conn, const char *first, const char *second,
                          const char *result, int32_t operation);
VL_ERROR_CODE log_copy(Server_Connection *conn, const char *old_name, const char *new_name);
/* name holds VL_LOG_NAME_SIZE bytes. */
VL_ERROR_CODE make_log_name(Server_Connection *conn, char *name);
VL_ERROR_CODE log_open_by_loginfo(Server_Connection *conn, VL_LOGINFO *loginfo, int32_t mode,
                                  VL_LOG *descriptor);
VL_ERROR_CODE log_get_by_name(Server_Connection *conn, const char *name, VL_LOGINFO *loginfo);
/* Lists are malloc'd (null when empty) and freed with log_free_list. */
VL_ERROR_CODE log_get_by_owner(Server_Connection *conn, const char *owner, VL_LOGINFO **list,
                               int32_t *count);
VL_ERROR_CODE log_get_by_table(Server_Connection *conn, const char *owner, const char *table,
                               VL_LOGINFO **list, int32_t *count);
void log_free_list(VL_LOGINFO *list);
VL_ERROR_CODE log_get_open_loginfo(Server_Connection *conn, VL_LOG descriptor, VL_LOGINFO *loginfo);
VL_ERROR_CODE log_create(Server_Connection *conn, VL_LOGINFO *loginfo);
VL_ERROR_CODE log_alter(Server_Connection *conn, const VL_LOGINFO *loginfo);
/* The ids of the log file that the record names. */
VL_ERROR_CODE log_count_ids(Server_Connection *conn, const VL_LOGINFO *loginfo, int32_t *count);
/* Up to `most` further ids into `ids`: 0, or -4 at the end (*count still
 * the ids returned). */
VL_ERROR_CODE log_get_id_list(Server_Connection *conn, VL_LOG descriptor, int32_t most,
                              int32_t *ids, int32_t *count);
VL_ERROR_CODE log_grant_access(Server_Connection *conn, const char *owner, const char *user);
VL_ERROR_CODE log_revoke_access(Server_Connection *conn, const char *owner, const char *user);

#ifdef __cplusplus
}
#endif

#endif
