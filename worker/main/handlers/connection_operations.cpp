// The connection requests' table of entry points.
#include "main/handlers/connection_operations.h"

extern "C" {

const SV_CONNECTION_OPERATIONS SV_connection_operations_default = {
    start_transaction,     commit_transaction,          rollback_transaction, set_autocommit,
    get_autocommit,        get_connection_error_string, database_list,        database_free_list,
    database_use,          application_ids_set,         get_dbms_info,        import_dbtune,
    export_dbtune,         server_config_get_info,      server_config_alter,  get_all_layer_locks,
    get_all_objectlocks,   get_all_state_locks,         get_all_table_locks,  get_all_stats_locks,
    get_all_users,         get_all_version_locks,       instance_list_free,   get_status,
    alter_instance_status,
};

SV_CONNECTION_OPERATIONS SV_connection_operations = SV_connection_operations_default;

} // extern "C"
