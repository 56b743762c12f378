/* Spatial-index kinds of a layer, their stored form in the layer's three
 * grid-size fields, and the rules their parameters must satisfy. */
#ifndef VLM_SPATIAL_INDEX_H
#define VLM_SPATIAL_INDEX_H

#include "gk_types.h"
#include "vlm_error.h"
#include "vlm_layerinfo.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SPIDX_GRID    1
#define SPIDX_DBTUNE  0
#define SPIDX_NONE    (-1)
#define SPIDX_RTREE   (-2)
#define SPIDX_FIXED   (-3)
#define SPIDX_HYBRID  (-4)
#define SPIDX_UNKNOWN (-5) /* a stored form that fits no kind */

/* Smallest grid cell, in system units. */
#define VLS_MIN_GRID_SIZE 256

/* 0, -65 for a NULL output, -318 for an unknown kind (outputs 0). */
VL_ERROR_CODE VLS_spatial_index_params_to_array(int32_t kind, double p1, double p2, double p3,
                                                double *s0, double *s1, double *s2);
/* 0, -65, or -318 with kind SPIDX_UNKNOWN and parameters 0. */
VL_ERROR_CODE VLS_spatial_index_array_to_params(double s0, double s1, double s2, int32_t *kind,
                                                double *p1, double *p2, double *p3);
VL_ERROR_CODE VLS_spatial_index_array_get_type(int32_t *kind, double s0, double s1, double s2);
/* Decodes the layer's stored form; with verify also checks it (-317,
 * -318, -33, -141). */
VL_ERROR_CODE VLS_layerinfo_get_spatial_index(const VL_LAYERINFO *layer, int32_t *kind, double *p1,
                                              double *p2, double *p3, int32_t verify);
VL_ERROR_CODE VLS_layerinfo_get_spatial_index_type(const VL_LAYERINFO *layer, int32_t *kind);
/* coordref may be NULL (default units). 0, -317, -318, -33 or -141. */
VL_ERROR_CODE VLS_verify_spatial_index_parameters(int32_t kind, double p1, double p2, double p3,
                                                  const VL_COORDREF *coordref);
/* Grid sizes in coordinate units, checked in system units: 0 or -33. */
VL_ERROR_CODE VLS_verify_grid_sizes(const VL_COORDREF *coordref, double p1, double p2, double p3);
/* precision 32 or 64 bounds the largest grid size. */
VL_ERROR_CODE VLS_verify_grid_sizes_using_precision(const VL_COORDREF *coordref, double p1,
                                                    double p2, double p3, int32_t precision);
/* The first grid size of a layer from its envelope: 0; -65 for a NULL
 * layer or one without coordinate reference; -66 for minimum < 256 or
 * cells < 2. */
VL_ERROR_CODE VLS_layerinfo_calculate_grid_sizes(VL_LAYERINFO *layer, double minimum,
                                                 int32_t cells);

#ifdef __cplusplus
}
#endif

#endif
