// The raster requests' table of entry points.
#include "main/handlers/raster_operations.h"

extern "C" {

const SV_RASTER_OPERATIONS SV_raster_operations_default = {
    rastercolumn_alter,
    rastercolumn_create,
    rastercolumn_remove,
    rastercolumn_get_by_id,
    rastercolumn_get_by_name,
    rastercolumn_get_list,
    rastercolumn_free_list,
    rastercolumn_grant_access,
    rastercolumn_revoke_access,
    rasterband_alter,
    rasterband_create,
    rasterband_delete,
    rasterband_get_by_id,
    rasterband_get_list,
    rasterband_free_list,
    rasterband_get_object,
    rasterband_object_serialized_length,
    rasterband_object_serialize,
    rasterband_object_free,
    raster_create,
    raster_delete,
    raster_get_by_id,
    raster_add_band,
    raster_drop_band,
    set_raster_constraint,
    query_raster_tile,
    next_raster_buffer,
};

SV_RASTER_OPERATIONS SV_raster_operations = SV_raster_operations_default;

} // extern "C"
