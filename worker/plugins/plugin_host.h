/* Binding a server-side plug-in to a stream and running the stream's rows
 * through it. The plug-in's failures go to the stream's error record: -183
 * when it cannot be loaded, -188 when one of its functions failed (with the
 * plug-in's status as the DBMS code and its last error text). */
#ifndef WORKER_PLUGINS_PLUGIN_HOST_H
#define WORKER_PLUGINS_PLUGIN_HOST_H

#include <stdint.h>

#include "plugins/ssa_plugin.h"
#include "streams/server_stream.h"
#include "vlm_query_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A plug-in function failed. */
#define SSA_ERROR_CALL (-188)

/* Binds the plug-in `name` to the stream: reads and answers the coordinate
 * reference of each shape input, loads the plug-in (reusing the library and
 * connection of the same name), gives it its connection back into the
 * worker, then SSA_init and, for a stream without columns, SSA_describe.
 * 0; -10 when a coordinate reference cannot be read; -183; -188; -12 when
 * the worker's end of the plug-in's channel cannot be made; -1 when its
 * service thread cannot start. */
VL_ERROR_CODE init_SSA(struct Server_Connection *conn, Server_Stream *stream,
                       const VL_INPUT_DESC *inputs, void **values, const char *name, int16_t count,
                       VL_COORDREF *coordref);

/* Hands the stream's row to SSA_exec (its shapes unpacked first when the
 * stream was set up by a query or a write, or writes to the plug-in).
 * 0, -4 as the plug-in gave them; -188; the unpacking's status; -128 when
 * no plug-in is open on the stream. */
VL_ERROR_CODE SSA_stream_execute(Server_Stream *stream, int32_t flag);

/* Fills the stream's row with SSA_fetch and packs its shapes, keeping the
 * shape flags (0x10000000 when the coordinate reference changed from the
 * previous row's). 0; -4 when no row is left; -188; the packing's status;
 * -128 when no plug-in is open on the stream. */
VL_ERROR_CODE SSA_stream_fetch(Server_Stream *stream);

/* The plug-in's part of closing (final 0) or freeing (final 1) the stream:
 * SSA_close, the description it gave freed, the plug-in mode cleared, and
 * on freeing the plug-in unloaded. 0 or the unload's status. */
VL_ERROR_CODE ssa_stream_close(Server_Stream *stream, int32_t final);

/* Kept for plug-ins that call it; does nothing. */
void VLS_set_ssa_stream_error(void);

#ifdef __cplusplus
}
#endif

#endif
