/* What a server-side plug-in sees of the worker: the stream information it
 * receives at its start and its seven entry points as the worker calls
 * them. Plain C, for the plug-ins' own sources. */
#ifndef WORKER_PLUGINS_SSA_PLUGIN_H
#define WORKER_PLUGINS_SSA_PLUGIN_H

#include <stdint.h>

#include "gk_types.h"
#include "vlm_filter.h"
#include "vlm_stream.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

struct VL_CONNECTION;

/* The stream a plug-in is started on. */
typedef struct SSA_STREAM_INFO {
  VL_STREAM_SPEC stream_spec; /* the connection's stream settings */
  int32_t logfile;            /* the stream's log file id (SetLogFile) */
  int32_t log_flag;           /* its log-file-only flag */
  int32_t row_locking;        /* row-locking mask */
  VL_FILTER *filters;         /* spatial filters */
  int16_t num_filters;
  int32_t write_mode; /* 1 when writes are buffered */
  int32_t state_id;
  int32_t difference_id;
  int32_t difference_type;
} SSA_STREAM_INFO;

/* Results every entry point may give besides 0. */
#define SSA_NO_MORE_ROWS (-4)

/* `inputs` holds a type code and a length for each of `count` values;
 * `coordref` (may be null) receives the reference of the plug-in's shapes. */
typedef int32_t (*SSA_INIT_FUNC)(void **handle, struct VL_CONNECTION *connection, int32_t count,
                                 const int32_t *inputs, void **values, int32_t num_columns,
                                 const VL_COLUMN_DEF *columns, const SSA_STREAM_INFO *info,
                                 VL_COORDREF *coordref);
typedef int32_t (*SSA_DESCRIBE_FUNC)(void *handle, struct VL_CONNECTION *connection,
                                     int16_t *num_columns, VL_COLUMN_DEF **columns);
/* `flag` is always 0. 0, or SSA_NO_MORE_ROWS when the plug-in is done. */
typedef int32_t (*SSA_EXEC_FUNC)(void *handle, struct VL_CONNECTION *connection, void **values,
                                 int16_t *indicators, int32_t flag);
/* SSA_NO_MORE_ROWS when no row is left. */
typedef int32_t (*SSA_FETCH_FUNC)(void *handle, struct VL_CONNECTION *connection, void **values,
                                  int16_t *indicators);
/* `final` is 1 when the stream is freed, 0 when it is only closed. */
typedef int32_t (*SSA_CLOSE_FUNC)(void *handle, struct VL_CONNECTION *connection, int32_t final);
typedef int32_t (*SSA_FREE_DESCRIPTION_FUNC)(VL_COLUMN_DEF *columns);
/* Writes the last error's text into `text` (SSA_ERROR_TEXT_SIZE bytes). */
typedef int32_t (*SSA_GET_LAST_ERROR_FUNC)(char *text);
#define SSA_ERROR_TEXT_SIZE 4096

#ifdef __cplusplus
}
#endif

#endif
