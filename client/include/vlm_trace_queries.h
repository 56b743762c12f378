/* API trace formatters of spatial filters, SQL constructs, index
 * definitions and query information. Common forms as in vlm_trace_values.h. */
#ifndef VLM_TRACE_QUERIES_H
#define VLM_TRACE_QUERIES_H

#include "vlm_construct_values.h"
#include "vlm_filter.h"
#include "vlm_query_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void VLS_apitrace_filter(const char *name, const VL_FILTER *value, int32_t flags);
void VLS_apitrace_sql_construct(const char *name, const VL_SQL_CONSTRUCT *value, int32_t flags);
void VLS_apitrace_index_def(const char *name, const VL_INDEX_DEF *value, int32_t flags);
/* The select, from and where parts are shown by their addresses. */
void VLS_apitrace_query_info(const char *name, const VL_QUERYINFO *value, int32_t flags);

#ifdef __cplusplus
}
#endif

#endif
