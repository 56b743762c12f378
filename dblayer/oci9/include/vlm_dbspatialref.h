/* Spatial reference rows of VLM.SPATIAL_REFERENCES, written through the
 * server package vlm.sref_util; every write commits. */
#ifndef VLM_DBSPATIALREF_H
#define VLM_DBSPATIALREF_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_spatialref.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The new srid into the record; -254 with the existing srid when an equal
 * row exists and the record has no authority srid. */
VL_ERROR_CODE DB_spatial_ref_create(DB_INSTANCE *instance, VL_SPATIALREF *reference);
/* Rewrites the row of the record's srid; -255 when there is none. */
VL_ERROR_CODE DB_spatial_ref_alter(DB_INSTANCE *instance, VL_SPATIALREF *reference);
/* -255 when there is no row, -256 while a layer uses it. */
VL_ERROR_CODE DB_spatial_ref_delete(DB_INSTANCE *instance, int32_t srid);
/* Replaces the record (its coordinate reference freed first) with the row
 * of the srid; -255 when there is none. */
VL_ERROR_CODE DB_spatial_ref_get_info(DB_INSTANCE *instance, int32_t srid,
                                      VL_SPATIALREF *reference);
/* Every row; the list (malloc) and its coordinate references belong to the
 * caller. */
VL_ERROR_CODE DB_spatial_ref_get_info_list(DB_INSTANCE *instance, VL_SPATIALREF **list,
                                           int32_t *count);

#ifdef __cplusplus
}
#endif

#endif
