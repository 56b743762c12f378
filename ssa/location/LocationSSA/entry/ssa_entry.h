/* The seven entry points as the worker resolves and calls them (their
 * types in the worker's ssa_plugin.h). */
#ifndef LOCATION_SSA_ENTRY_SSA_ENTRY_H
#define LOCATION_SSA_ENTRY_SSA_ENTRY_H

#include "ssa_plugin.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A request: a stream with columns runs the locate filter with all
 * arguments; otherwise the first argument, a 32-bit integer, chooses the
 * sub-function (-517 when missing or of another type, -518 outside 1 to
 * 7). A failed start leaves no handle. */
int32_t SSA_init(void **handle, struct VL_CONNECTION *connection, int32_t count,
                 const int32_t *inputs, void **values, int32_t num_columns,
                 const VL_COLUMN_DEF *columns, const SSA_STREAM_INFO *info, VL_COORDREF *coordref);
/* The result columns, in a copy for SSA_free_description. */
int32_t SSA_describe(void *handle, struct VL_CONNECTION *connection, int16_t *num_columns,
                     VL_COLUMN_DEF **columns);
/* `flag` 1 follows a filtered query's last row: the filter gives -4. */
int32_t SSA_exec(void *handle, struct VL_CONNECTION *connection, void **values, int16_t *indicators,
                 int32_t flag);
int32_t SSA_fetch(void *handle, struct VL_CONNECTION *connection, void **values,
                  int16_t *indicators);
/* Frees the handle; with `final` set and no other handle open the engine
 * ends with its cached locators. */
int32_t SSA_close(void *handle, struct VL_CONNECTION *connection, int32_t final);
int32_t SSA_free_description(VL_COLUMN_DEF *columns);
/* The engine's last error, at most SSA_ERROR_TEXT_SIZE bytes. */
int32_t SSA_get_last_error(char *text);

#ifdef __cplusplus
}
#endif

#endif
