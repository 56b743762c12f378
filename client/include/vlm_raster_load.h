/* The raster value of a written row: its checks before the row is sent
 * and the load of its pixels after it. The raster load is not built yet:
 * both answer -83. */
#ifndef VLM_RASTER_LOAD_H
#define VLM_RASTER_LOAD_H

#include "vlm_error.h"
#include "vlm_stream.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Checks the raster value bound to column `index`. */
VL_ERROR_CODE VLS_stream_check_raster_value(VL_STREAM *stream, int16_t index);
/* Sends the raster of the row just sent and its tiles. */
VL_ERROR_CODE VLS_stream_load_raster(VL_STREAM *stream);

#ifdef __cplusplus
}
#endif

#endif
