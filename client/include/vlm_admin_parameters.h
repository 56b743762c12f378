/* Parsers of the short parameter texts of administration tools: spatial-index
 * parameters, a row-id column description and a column list. The handle
 * argument is kept for callers and not read. */
#ifndef VLM_ADMIN_PARAMETERS_H
#define VLM_ADMIN_PARAMETERS_H

#include "vlm_error.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Spatial-index kinds. */
#define VLS_SPIDX_GRID     1
#define VLS_SPIDX_DBTUNE   0
#define VLS_SPIDX_NONE     (-1)
#define VLS_SPIDX_RTREE    (-2)
#define VLS_SPIDX_FIXED    (-3)
#define VLS_SPIDX_HYBRID   (-4)
#define VLS_SPIDX_INVALID  (-5)

/* Row-id kinds. */
#define VLS_ROWID_BY_SYSTEM 1
#define VLS_ROWID_BY_USER   2

/* Buffer size for the column name of VLS_parse_rowid_column_parameters. */
#define VLS_ROWID_TEXT_SIZE 64

/* "kind[,n[,n[,n]]]" where kind is a number or an abbreviated keyword (GRID,
 * MULTI_GRID, DBTUNE, NONE, RTREE, FIXED[_QUADTREE], HYBRID[_QUADTREE]).
 * 0; -65 for a null output; -66 for an empty text or one over 127
 * characters; -317 for a bad or misplaced value; -318 for an unknown kind. */
VL_ERROR_CODE VLS_parse_spatial_index_parameters(void *handle, const char *text, int32_t *kind,
                                                 double *value1, double *value2, double *value3);
/* "column [VLM|USER [minimum]]", fields split by blanks, '.', ',' or newlines.
 * `column` takes VLS_ROWID_TEXT_SIZE bytes. 0; -65 for a null output; -66
 * for an empty or over-long (63) text, an unknown kind or a bad minimum. */
VL_ERROR_CODE VLS_parse_rowid_column_parameters(void *handle, const char *text, char *column,
                                                int32_t *kind, int32_t *minimum_id);
/* Splits text (at most 1023 characters) at runs of the delimiters (at most
 * 126; a newline is added; ",\n" when null or empty) into *list, an
 * allocated array of *count allocated fields that the caller frees. 0; -65
 * for a null output; -66 for an empty or over-long text or no field; -13
 * without memory (the fields stored so far stay in *list). */
VL_ERROR_CODE VLS_parse_column_list(void *handle, const char *text, const char *delimiters,
                                    int32_t *count, char ***list);

#ifdef __cplusplus
}
#endif

#endif
