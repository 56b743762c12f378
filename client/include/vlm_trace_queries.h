/* API trace formatters of spatial filters and SQL constructs. Common forms
 * as in vlm_trace_values.h. */
#ifndef VLM_TRACE_QUERIES_H
#define VLM_TRACE_QUERIES_H

#include "vlm_construct_values.h"
#include "vlm_filter.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void VLS_apitrace_filter(const char *name, const VL_FILTER *value, int32_t flags);
void VLS_apitrace_sql_construct(const char *name, const VL_SQL_CONSTRUCT *value, int32_t flags);

#ifdef __cplusplus
}
#endif

#endif
