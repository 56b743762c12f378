/* API trace formatters of spatial filters, SQL constructs, index
 * definitions, query information and the query builder's records. Common
 * forms as in vlm_trace_values.h, except that the where part, its
 * constraints and the query table write no header line in their value
 * form: their field lines stand under the line of the record holding them. */
#ifndef VLM_TRACE_QUERIES_H
#define VLM_TRACE_QUERIES_H

#include "vlm_construct_values.h"
#include "vlm_filter.h"
#include "vlm_query_builder.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void VLS_apitrace_filter(const char *name, const VL_FILTER *value, int32_t flags);
void VLS_apitrace_sql_construct(const char *name, const VL_SQL_CONSTRUCT *value, int32_t flags);
void VLS_apitrace_index_def(const char *name, const VL_INDEX_DEF *value, int32_t flags);
/* The select, from and where parts are shown by their addresses. */
void VLS_apitrace_query_info(const char *name, const VL_QUERYINFO *value, int32_t flags);

/* Inner records (tables, constraints, shape sources, envelope, shape) are
 * shown by their addresses. */
void VLS_apitrace_query_select(const char *name, const VL_QUERYSELECT *value, int32_t flags);
void VLS_apitrace_query_column(const char *name, const VL_QUERYCOLUMN *value, int32_t flags);
void VLS_apitrace_query_from(const char *name, const VL_QUERYFROM *value, int32_t flags);
void VLS_apitrace_query_table(const char *name, const VL_QUERYTABLE *value, int32_t flags);
void VLS_apitrace_query_where(const char *name, const VL_QUERYWHERE *value, int32_t flags);
/* Parameters show their values: a text within its size and a UUID within
 * its 38 characters, both without trailing blanks, tabs and newlines; a
 * parameter without indicator or value shows a bare value line. */
void VLS_apitrace_attributeconstraint(const char *name, const VL_ATTRIBUTECONSTRAINT *value,
                                      int32_t flags);
/* A null predicate text shows as an empty "Optional filter:". */
void VLS_apitrace_spatialconstraint(const char *name, const VL_SPATIALCONSTRAINT *value,
                                    int32_t flags);
/* Type word VL_XMLCONSTRAINT in the NULL form, VL_XMLCONSTRAINT_RECORD in
 * the address form. */
void VLS_apitrace_xmlconstraint(const char *name, const VL_XMLCONSTRAINT *value, int32_t flags);
/* The kept shape, or NULL when the source keeps none. */
void VLS_apitrace_shapesource(const char *name, const VL_SHAPESOURCE *value, int32_t flags);

#ifdef __cplusplus
}
#endif

#endif
