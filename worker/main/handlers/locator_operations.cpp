// The locator requests' table of entry points.
#include "main/handlers/locator_operations.h"

extern "C" {

const SV_LOCATOR_OPERATIONS SV_locator_operations_default = {
    locator_alter,          locator_create,        locator_remove,         locator_get_info,
    locator_get_info_by_id, locator_get_info_list, locator_free_list,      table_add_locator,
    table_delete_locator,   table_get_locator,     table_free_locator_ids,
};

SV_LOCATOR_OPERATIONS SV_locator_operations = SV_locator_operations_default;

} // extern "C"
