/* How many pyramid levels a loaded raster gets when the client leaves it
 * to the server. */
#ifndef WORKER_STREAMS_RASTER_LOAD_PYRAMID_LEVELS_H
#define WORKER_STREAMS_RASTER_LOAD_PYRAMID_LEVELS_H

#include <stdint.h>

#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The automatic maximum level of a width x height image: per side 1 up to
 * 64 pixels, else trunc(log2 n - c + 0.5) with c growing with n; the
 * larger of the two when they differ by less than 5, else the smaller
 * plus 4. 0, or -65 for a null out. */
VL_ERROR_CODE S_pyramid_auto_level(int32_t width, int32_t height, int32_t *level);

#ifdef __cplusplus
}
#endif

#endif
