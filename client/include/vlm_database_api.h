/* The databases of a connection's worker and its transactions. */
#ifndef VLM_DATABASE_API_H
#define VLM_DATABASE_API_H

#include "vlm_connection.h"
#include "vlm_error.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The administrative, current and default database names, into buffers
 * of at least VL_CONNECTION_DATABASE_SIZE bytes (empty on an Oracle
 * worker). The list is asked of the worker once until a database is
 * made current. -65 for a null buffer. */
VL_ERROR_CODE VL_connection_get_admin_database(VL_CONNECTION *handle, char *admin_database);
VL_ERROR_CODE VL_connection_get_admin_database_API(VL_CONNECTION *handle, char *admin_database);
VL_ERROR_CODE VL_connection_get_database(VL_CONNECTION *handle, char *database);
VL_ERROR_CODE VL_connection_get_database_API(VL_CONNECTION *handle, char *database);
VL_ERROR_CODE VL_connection_get_default_database(VL_CONNECTION *handle, char *default_database);
VL_ERROR_CODE VL_connection_get_default_database_API(VL_CONNECTION *handle, char *default_database);

/* The worker's databases (request 28): a heap array of heap names that
 * VL_database_free_list releases. */
VL_ERROR_CODE VL_database_list(VL_CONNECTION *handle, int32_t *num_databases, char ***databases);
VL_ERROR_CODE VL_database_list_API(VL_CONNECTION *handle, int32_t *num_databases,
                                   char ***databases);
void VL_database_free_list(int32_t num_databases, char **databases);
void VL_database_free_list_API(int32_t num_databases, char **databases);
/* Makes `database` current (request 29); the cached layers and names are
 * dropped whatever the worker says. */
VL_ERROR_CODE VL_database_use(VL_CONNECTION *handle, const char *database);
VL_ERROR_CODE VL_database_use_API(VL_CONNECTION *handle, const char *database);

/* Transactions of the worker. Commit sends the streams' buffered rows
 * first and stops at the first failure; rollback drops them. */
VL_ERROR_CODE VL_connection_start_transaction(VL_CONNECTION *handle);
VL_ERROR_CODE VL_connection_start_transaction_API(VL_CONNECTION *handle);
VL_ERROR_CODE VL_connection_commit_transaction(VL_CONNECTION *handle);
VL_ERROR_CODE VL_connection_commit_transaction_API(VL_CONNECTION *handle);
VL_ERROR_CODE VL_connection_rollback_transaction(VL_CONNECTION *handle);
VL_ERROR_CODE VL_connection_rollback_transaction_API(VL_CONNECTION *handle);
/* Operations after which the worker commits inside a user transaction;
 * 0 never. -66 below 0; the get needs release 90000 (-88). */
VL_ERROR_CODE VL_connection_set_transaction_autocommit(VL_CONNECTION *handle, int32_t interval);
VL_ERROR_CODE VL_connection_set_transaction_autocommit_API(VL_CONNECTION *handle, int32_t interval);
VL_ERROR_CODE VL_connection_get_transaction_autocommit(VL_CONNECTION *handle, int32_t *interval);
VL_ERROR_CODE VL_connection_get_transaction_autocommit_API(VL_CONNECTION *handle,
                                                           int32_t *interval);

#ifdef __cplusplus
}
#endif

#endif
