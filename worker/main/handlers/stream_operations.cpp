// The stream requests' table of entry points.
#include "main/handlers/stream_operations.h"

extern "C" {

const SV_STREAM_OPERATIONS SV_stream_operations_default = {
    stream_create,
    stream_free,
    stream_close,
    set_stream_spec,
    set_write_mode,
    flush_buffered_writes,
    row_lock_set_stream,
    set_invalidshape_mode,
    set_logfile,
    set_state,
    execute_stream,
    next_buffer,
    send_blob_on_socket,
    execute_buffered_insert_table,
    execute_buffered_update_row,
    execute_buffered_insert_ssa,
    execute_insert_table,
    execute_insert_ssa,
    execute_update_row,
    execute_update_table,
    execute_delete_table,
    delete_row,
    delete_from_table_by_ids,
    delete_from_table_where,
    init_delete_table,
    copy_state_rows,
    restore_rows,
    restore_rows_from_lineage_by_rowid,
};

SV_STREAM_OPERATIONS SV_stream_operations = SV_stream_operations_default;

} // extern "C"
