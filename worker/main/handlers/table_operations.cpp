// The table requests' table of entry points.
#include "main/handlers/table_operations.h"

extern "C" {

const SV_TABLE_OPERATIONS SV_table_operations_default = {
    table_create,
    table_delete,
    table_describe,
    table_list,
    table_free_names,
    table_get_permissions,
    table_create_index,
    table_delete_index,
    table_grant_access,
    table_revoke_access,
    table_rename,
    table_add_column,
    table_drop_column,
    registered_column_alter,
    registered_column_get_list,
    registered_column_free_list,
    table_create_indexes,
    table_describe_indexes,
    table_create_view,
    table_lock,
    table_free_lock,
    table_get_locks,
    table_lock_free_list,
    table_create_imv_view,
    table_delete_imv_view,
    table_update_dbms_stats,
    populate_uuid_column,
    table_rebuild_index,
    tdbtable_get_timestamp,
    tdbtable_get_timestamp_list,
    tdbtable_free_timestamp_list,
    table_calculate_stats,
    table_free_stats_distinct,
    row_lock_add,
    row_lock_remove,
    row_lock_get_by_user,
    row_lock_free_list,
    objectlock_lock,
    objectlock_unlock,
    objectlock_get_list,
    objectlock_free_list,
};

SV_TABLE_OPERATIONS SV_table_operations = SV_table_operations_default;

} // extern "C"
