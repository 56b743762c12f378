/* The operations the stream requests call, as one table of entry points:
 * handlers call through it, tests replace entries to script an operation.
 * Each entry starts at the operation's own function. */
#ifndef WORKER_MAIN_HANDLERS_STREAM_OPERATIONS_H
#define WORKER_MAIN_HANDLERS_STREAM_OPERATIONS_H

#include "main/server_connection.h"
#include "streams/stream_requests.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef VL_ERROR_CODE (*SV_STREAM_SETTING)(Server_Stream *, int32_t);
typedef VL_ERROR_CODE (*SV_STREAM_EXECUTION)(CHANLSYS *, Server_Stream *);
typedef VL_ERROR_CODE (*SV_STREAM_ID_LIST)(Server_Stream *, const char *, const int32_t *, int32_t);

typedef struct SV_STREAM_OPERATIONS {
  VL_ERROR_CODE (*stream_create)(Server_Connection *, Server_Stream **, int32_t);
  VL_ERROR_CODE (*stream_free)(Server_Connection *, int32_t);
  SV_STREAM_SETTING stream_close;
  VL_ERROR_CODE (*set_stream_spec)(Server_Connection *, const VL_STREAM_SPEC *);
  SV_STREAM_SETTING set_write_mode;
  SV_STREAM_EXECUTION flush_buffered_writes;
  SV_STREAM_SETTING row_lock_set_stream;
  SV_STREAM_SETTING set_invalidshape_mode;
  VL_ERROR_CODE (*set_logfile)(Server_Stream *, VL_LOG, int32_t);
  VL_ERROR_CODE (*set_state)(Server_Stream *, int32_t, int32_t, int32_t);
  SV_STREAM_EXECUTION execute_stream;
  SV_STREAM_EXECUTION next_buffer;
  VL_ERROR_CODE (*send_blob_on_socket)(Server_Stream *, CHANLSYS *, int16_t);
  VL_ERROR_CODE (*execute_buffered_insert_table)(CHANLSYS *, Server_Stream *, int32_t);
  VL_ERROR_CODE (*execute_buffered_update_row)(CHANLSYS *, Server_Stream *, int32_t);
  VL_ERROR_CODE (*execute_buffered_insert_ssa)(CHANLSYS *, Server_Stream *, int32_t);
  SV_STREAM_EXECUTION execute_insert_table;
  SV_STREAM_EXECUTION execute_insert_ssa;
  SV_STREAM_EXECUTION execute_update_row;
  SV_STREAM_EXECUTION execute_update_table;
  SV_STREAM_EXECUTION execute_delete_table;
  VL_ERROR_CODE (*delete_row)(Server_Stream *, const char *, int32_t);
  SV_STREAM_ID_LIST delete_from_table_by_ids;
  VL_ERROR_CODE (*delete_from_table_where)(Server_Stream *, const char *, const char *);
  VL_ERROR_CODE (*init_delete_table)(Server_Stream *, const char *, const char *);
  SV_STREAM_ID_LIST copy_state_rows;
  SV_STREAM_ID_LIST restore_rows;
  SV_STREAM_ID_LIST restore_rows_from_lineage_by_rowid;
} SV_STREAM_OPERATIONS;

extern SV_STREAM_OPERATIONS SV_stream_operations;
/* The table as the library starts it (for tests that put it back). */
extern const SV_STREAM_OPERATIONS SV_stream_operations_default;

#ifdef __cplusplus
}
#endif

#endif
