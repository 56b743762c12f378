// The spatial reference and metadata requests' table of entry points.
#include "main/handlers/catalogue_operations.h"

extern "C" {

const SV_CATALOGUE_OPERATIONS SV_catalogue_operations_default = {
    spatial_ref_alter,           spatial_ref_create,        spatial_ref_delete,
    spatial_ref_get_info,        spatial_ref_get_info_list, spatial_ref_free_list,
    table_metadata_add,          table_metadata_alter,      table_metadata_remove,
    table_metadata_remove_where, table_metadata_get_list,   metadata_get_by_id,
    metadata_get_list,           metadata_free_list,
};

SV_CATALOGUE_OPERATIONS SV_catalogue_operations = SV_catalogue_operations_default;

} // extern "C"
