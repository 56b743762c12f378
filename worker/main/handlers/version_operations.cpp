// The state and version requests' table of entry points.
#include "main/handlers/version_operations.h"

extern "C" {

const SV_VERSION_OPERATIONS SV_version_operations_default = {
    state_close,         state_open,        state_unlock,
    state_compress_tree, state_create,      state_new_edit,
    state_get,           state_get_list,    state_free_list,
    state_lock,          state_merge,       state_remove,
    state_delete_range,  state_trim_tree,   version_alter,
    version_alter_state, version_create,    version_remove,
    version_alter_name,  version_get,       version_get_by_id,
    version_get_list,    version_free_list, version_lock,
    version_unlock,      version_get_locks, version_free_lock_list,
};

SV_VERSION_OPERATIONS SV_version_operations = SV_version_operations_default;

} // extern "C"
