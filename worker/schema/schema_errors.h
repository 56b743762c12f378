// Error handling shared by the worker's schema operations.
#ifndef WORKER_SCHEMA_SCHEMA_ERRORS_H
#define WORKER_SCHEMA_SCHEMA_ERRORS_H

#include "main/server_connection.h"

// Copies the DBMS instance's extended error into the connection's record.
void schema_copy_dbms_error(Server_Connection *conn);
// 1 when the current user is the administrator.
int schema_user_is_admin(Server_Connection *conn);

#endif
