/* Opening the connection's DBMS instance with the worker's callback block,
 * and its record in the per-process cache. */
#ifndef WORKER_MAIN_SVR_INSTANCE_H
#define WORKER_MAIN_SVR_INSTANCE_H

#include "main/server_connection.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The DBMS kind of this DBMS layer. */
#define SV_DBMS_KIND CODEPAGE_DBMS_ORACLE

/* Sets the code pages up from the database text ("db[;NLS_LANG]"), opens
 * the instance, gives it conn->home_path as the home of its keyword files
 * and starts the default transaction. A failure is logged and
 * its DBMS error copied into conn->error. */
VL_ERROR_CODE open_instance(Server_Connection *conn, const char *user, const char *password,
                            const char *database, const char *service);
/* Opens the per-process cache record and adds this worker's
 * process-information row: 0, the row's add status, or -1. */
VL_ERROR_CODE init_shared_memory(Server_Connection *conn, const char *client_os,
                                 const char *client_machine);

#ifdef __cplusplus
}
#endif

#endif
