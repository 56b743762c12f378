/* API trace formatters of connections, streams and stream buffer
 * specifications. Common forms as in vlm_trace_values.h; the value form
 * writes a header line and the record's field lines. */
#ifndef VLM_TRACE_CONNECTIONS_H
#define VLM_TRACE_CONNECTIONS_H

#include "vlm_connection.h"
#include "vlm_stream.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The password is never written. */
void VLS_apitrace_connection(const char *name, const VL_CONNECTION *value, int32_t flags);
/* The handle line shows the owning connection. */
void VLS_apitrace_stream(const char *name, const VL_STREAM *value, int32_t flags);
void VLS_apitrace_stream_spec(const char *name, const VL_STREAM_SPEC *value, int32_t flags);

#ifdef __cplusplus
}
#endif

#endif
