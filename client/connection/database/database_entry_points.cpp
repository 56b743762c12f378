// The public database and transaction operations, each passing the call
// to its implementation.
#include "vlm_database_api.h"

extern "C" {

VL_ERROR_CODE VL_connection_get_admin_database(VL_CONNECTION *handle, char *admin_database)
{
  return VL_connection_get_admin_database_API(handle, admin_database);
}

VL_ERROR_CODE VL_connection_get_database(VL_CONNECTION *handle, char *database)
{
  return VL_connection_get_database_API(handle, database);
}

VL_ERROR_CODE VL_connection_get_default_database(VL_CONNECTION *handle, char *default_database)
{
  return VL_connection_get_default_database_API(handle, default_database);
}

VL_ERROR_CODE VL_database_list(VL_CONNECTION *handle, int32_t *num_databases, char ***databases)
{
  return VL_database_list_API(handle, num_databases, databases);
}

void VL_database_free_list(int32_t num_databases, char **databases)
{
  VL_database_free_list_API(num_databases, databases);
}

VL_ERROR_CODE VL_database_use(VL_CONNECTION *handle, const char *database)
{
  return VL_database_use_API(handle, database);
}

VL_ERROR_CODE VL_connection_start_transaction(VL_CONNECTION *handle)
{
  return VL_connection_start_transaction_API(handle);
}

VL_ERROR_CODE VL_connection_commit_transaction(VL_CONNECTION *handle)
{
  return VL_connection_commit_transaction_API(handle);
}

VL_ERROR_CODE VL_connection_rollback_transaction(VL_CONNECTION *handle)
{
  return VL_connection_rollback_transaction_API(handle);
}

VL_ERROR_CODE VL_connection_set_transaction_autocommit(VL_CONNECTION *handle, int32_t interval)
{
  return VL_connection_set_transaction_autocommit_API(handle, interval);
}

VL_ERROR_CODE VL_connection_get_transaction_autocommit(VL_CONNECTION *handle, int32_t *interval)
{
  return VL_connection_get_transaction_autocommit_API(handle, interval);
}

} // extern "C"
