/* Log files over a connection's life: enabled when the worker has set the
 * connection up, ended when it closes. */
#ifndef VLM_DBLOG_CONNECTION_H
#define VLM_DBLOG_CONNECTION_H

#include "vlm_dbinstance.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Not built yet: log files stay disabled; 0. */
VL_ERROR_CODE DB_log_init(DB_INSTANCE *instance);
VL_ERROR_CODE DB_log_end(DB_INSTANCE *instance);

#ifdef __cplusplus
}
#endif

#endif
