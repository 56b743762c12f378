// The layer requests' table of entry points.
#include "main/handlers/layer_operations.h"

extern "C" {

const SV_LAYER_OPERATIONS SV_layer_operations_default = {
    layer_create,
    layer_remove,
    layer_alter,
    get_layer_info,
    get_layer_info_by_table_name,
    get_all_layers_info,
    layer_free_list,
    lock_layer,
    lock_area,
    modify_area_lock,
    free_lock,
    free_all_locks,
    layer_calculate_envelope,
    layer_grant_access,
    layer_revoke_access,
    layer_statistics,
    layer_si_statistics,
    get_layer_locks,
    layer_lock_free_list,
    convert_binary_layer,
    convert_binary_table,
    DB_dbms_shape_attr_name,
    DB_dbms_free_name_list,
    DB_dbms_shape_attr_name_resolve,
    SM_shared_info,
    layers_change_stamp,
};

SV_LAYER_OPERATIONS SV_layer_operations = SV_layer_operations_default;

} // extern "C"
