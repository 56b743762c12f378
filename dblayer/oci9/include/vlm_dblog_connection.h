/* Log files over a connection's life: enabled when the worker has set the
 * connection up, ended when it closes. */
#ifndef VLM_DBLOG_CONNECTION_H
#define VLM_DBLOG_CONNECTION_H

#include "vlm_dbinstance.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Enables log files on the connection, after purging the current user's
 * session log files whose connection is gone; always 0. */
VL_ERROR_CODE DB_log_init(DB_INSTANCE *instance);
/* Purges the connection's session log files, gives its pool tables back,
 * frees its open log files and disables log files; always 0. */
VL_ERROR_CODE DB_log_end(DB_INSTANCE *instance);

#ifdef __cplusplus
}
#endif

#endif
