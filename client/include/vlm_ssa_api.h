/* Server-side plug-in calls through a stream: a plug-in function called
 * with typed input values, whose result rows are then fetched or to which
 * rows of further inputs are sent at each execute; and a plug-in that a
 * query's rows pass through. Only the last component of the plug-in's
 * path is sent; which plug-ins may load is the worker's decision. Each
 * VL_x calls VL_x_API. */
#ifndef VLM_SSA_API_H
#define VLM_SSA_API_H

#include "vlm_error.h"
#include "vlm_query_records.h"
#include "vlm_stream.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Request 126 on an idle stream (-52 otherwise): `num_inputs` values,
 * input i of type input_desc[i].vlm_type found at data[i] (1 int16_t, 2
 * int32_t, 3 float, 4 double, 5 the text itself, 6 VL_BLOB_INFO, 7 struct
 * tm, 8 VL_SHAPE; -66 for another type, -65 for a missing value). The
 * worker's result description becomes the stream's; with `fetch_stream`
 * its rows are then fetched after execute, else each execute sends the
 * stream's current row as the next inputs. The caller's values stay as
 * they are. */
VL_ERROR_CODE VL_stream_invoke_ssa(VL_STREAM *stream, int32_t fetch_stream, int16_t num_inputs,
                                   const VL_INPUT_DESC *input_desc, void *const *data,
                                   const char *ssaName);
VL_ERROR_CODE VL_stream_invoke_ssa_API(VL_STREAM *stream, int32_t fetch_stream, int16_t num_inputs,
                                       const VL_INPUT_DESC *input_desc, void *const *data,
                                       const char *ssaName);
/* Request 127 on a query that is set up and not yet executed (-52
 * otherwise): its rows pass through the plug-in, started with
 * `init_string` (may be NULL). Once the worker accepts, fetched rows carry
 * the plug-in's data. */
VL_ERROR_CODE VL_stream_set_ssa_filter(VL_STREAM *stream, const char *ssaName,
                                       const char *init_string);
VL_ERROR_CODE VL_stream_set_ssa_filter_API(VL_STREAM *stream, const char *ssaName,
                                           const char *init_string);

#ifdef __cplusplus
}
#endif

#endif
