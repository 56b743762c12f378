/* The operations the stream set-up and statistics requests call, as one
 * table of entry points: handlers call through it, tests replace entries
 * to script an operation. Each entry starts at the operation's own
 * function. */
#ifndef WORKER_MAIN_HANDLERS_STREAM_SETUP_OPERATIONS_H
#define WORKER_MAIN_HANDLERS_STREAM_SETUP_OPERATIONS_H

#include "main/server_connection.h"
#include "plugins/plugin_host.h"
#include "schema/registry.h"
#include "streams/stream_setups.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef VL_ERROR_CODE (*SV_STREAM_QUERY)(Server_Stream *, VL_QUERYINFO *);

typedef struct SV_STREAM_SETUP_OPERATIONS {
  VL_ERROR_CODE (*prepare_sql)(Server_Stream *, const char *);
  SV_STREAM_QUERY init_query;
  SV_STREAM_QUERY query_logfile;
  VL_ERROR_CODE (*send_query_results)(CHANLSYS *, Server_Stream *);
  VL_ERROR_CODE (*set_spatial_constraints)(Server_Stream *, int16_t, int16_t, VL_FILTER *);
  VL_ERROR_CODE(*init_fetch_row)
  (CHANLSYS *, Server_Stream *, const char *, int32_t, int16_t, char **);
  VL_ERROR_CODE (*send_fetch_row_data)(CHANLSYS *, Server_Stream *);
  VL_ERROR_CODE (*init_insert_table)(Server_Stream *, const char *, int16_t, char **);
  VL_ERROR_CODE (*init_update_table)(Server_Stream *, const char *, int16_t, char **, const char *);
  VL_ERROR_CODE (*init_set_row)(Server_Stream *, const char *, int32_t, int16_t, char **);
  VL_ERROR_CODE (*init_update_row)(Server_Stream *, const char *, int16_t, char **);
  VL_ERROR_CODE(*init_update_ordered)
  (Server_Stream *, const char *, const int32_t *, int32_t, int16_t, char **);
  VL_ERROR_CODE(*query_rowid_by_uuid)
  (Server_Stream *, const char *, const char *, const char *, int32_t, uint32_t *, VL_LOGINFO *);
  VL_ERROR_CODE(*stream_calculate_layer_envelope)
  (Server_Stream *, VL_QUERYINFO *, VL_ENVELOPE *, double *, double *);
  VL_ERROR_CODE (*stream_calculate_layer_stats)(Server_Stream *, VL_QUERYINFO *, VL_LAYER_STATS *);
  VL_ERROR_CODE(*stream_calculate_table_stats)
  (Server_Stream *, const char *, int32_t, VL_QUERYINFO *, int32_t, int32_t *, VL_STATS *);
  VL_ERROR_CODE (*stream_close)(Server_Stream *, int32_t);
  VL_ERROR_CODE (*registration_get_by_name)(Registration_Cache *, const char *, VL_REGINFO *);
  VL_ERROR_CODE(*stream_raster_column_id)
  (Server_Connection *, Server_Stream *, const char *, const VL_COLUMN_DEF *, int32_t *);
  VL_ERROR_CODE (*init_SSA)
  (Server_Connection *, Server_Stream *, const VL_INPUT_DESC *, void **, const char *, int16_t,
   VL_COORDREF *);
  VL_ERROR_CODE (*stream_get_buffers)(Server_Stream *, int32_t);
} SV_STREAM_SETUP_OPERATIONS;

extern SV_STREAM_SETUP_OPERATIONS SV_stream_setup_operations;
/* The table as the library starts it (for tests that put it back). */
extern const SV_STREAM_SETUP_OPERATIONS SV_stream_setup_operations_default;

#ifdef __cplusplus
}
#endif

#endif
