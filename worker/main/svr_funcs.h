/* The connection's last error, a stream's last error, and the user
 * transaction with its autocommit interval. In read-only mode the
 * operations that change data answer read_only_status and leave the DBMS
 * layer alone; DBMS failures leave their extended error in `error`. */
#ifndef WORKER_MAIN_SVR_FUNCS_H
#define WORKER_MAIN_SVR_FUNCS_H

#include <stdint.h>

#include "main/server_connection.h"

#ifdef __cplusplus
extern "C" {
#endif

VL_ERROR *get_connection_error(VL_ERROR *out, const Server_Connection *conn);
VL_ERROR *get_stream_error(VL_ERROR *out, const Server_Stream *stream);
/* -68 when a user transaction is already open. */
VL_ERROR_CODE start_transaction(Server_Connection *conn);
/* Both clear in_user_transaction whatever happens. */
VL_ERROR_CODE commit_transaction(Server_Connection *conn);
VL_ERROR_CODE rollback_transaction(Server_Connection *conn);
VL_ERROR_CODE set_autocommit(Server_Connection *conn, int32_t interval);
VL_ERROR_CODE get_autocommit(Server_Connection *conn, int32_t *interval);

#ifdef __cplusplus
}
#endif

#endif
