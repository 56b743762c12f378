// The stream set-up and statistics requests' table of entry points.
#include "main/handlers/stream_setup_operations.h"

#include "streams/stream_requests.h"

extern "C" {

const SV_STREAM_SETUP_OPERATIONS SV_stream_setup_operations_default = {
    prepare_sql,
    init_query,
    query_logfile,
    send_query_results,
    set_spatial_constraints,
    init_fetch_row,
    send_fetch_row_data,
    init_insert_table,
    init_update_table,
    init_set_row,
    init_update_row,
    init_update_ordered,
    query_rowid_by_uuid,
    stream_calculate_layer_envelope,
    stream_calculate_layer_stats,
    stream_calculate_table_stats,
    stream_close,
    registration_get_by_name,
    stream_raster_column_id,
    init_SSA,
    stream_get_buffers,
};

SV_STREAM_SETUP_OPERATIONS SV_stream_setup_operations = SV_stream_setup_operations_default;

} // extern "C"
