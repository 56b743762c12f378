// The registration requests' table of entry points.
#include "main/handlers/registration_operations.h"

extern "C" {

const SV_REGISTRATION_OPERATIONS SV_registration_operations_default = {
    registration_alter,
    registration_create,
    registration_delete,
    registration_get_by_id,
    registration_get_by_name,
    registration_get_difference_list,
    registration_get_masked_list,
    registration_free_list,
    registration_get_dependent_tables,
    registration_free_dependent_tables,
    registration_make_single_version,
    registration_get_rowid_range,
    registration_return_rowid_range,
};

SV_REGISTRATION_OPERATIONS SV_registration_operations = SV_registration_operations_default;

} // extern "C"
