/* The search envelope of a stream's spatial filters. */
#ifndef VLM_FILTER_ANALYSIS_H
#define VLM_FILTER_ANALYSIS_H

#include "gk_types.h"
#include "vlm_error.h"
#include "vlm_filter.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Search methods whose truth filters all must overlap the result. */
#define VLS_SM_SC          10
#define VLS_SM_SC_NO_ET    12
#define VLS_SM_IDENTICAL   15

/* Derives from the filters the envelope whose index cells a search visits
 * (grid size = grid_high:grid_low, 0 or less for no grid), and sets
 * *empty_result to 1 when no row can satisfy them (a nil shape that must
 * hold, or disjoint containment filters). 0; -119 for a filter that must
 * hold but is no shape filter (or has no shape); -127 when no filter must
 * hold. */
VL_ERROR_CODE VLS_analyze_filters(int16_t count, const VL_FILTER *filters, uint32_t grid_low,
                                  int32_t grid_high, int32_t *empty_result,
                                  GkSysEnvelope *envelope);

#ifdef __cplusplus
}
#endif

#endif
