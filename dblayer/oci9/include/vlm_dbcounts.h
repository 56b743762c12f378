/* How many layers, raster columns, states and metadata records the
 * database holds, and which layer and raster-column ids are taken. Each
 * operation clears the instance's error first; database failures are -51
 * with the database's error kept in the instance. */
#ifndef VLM_DBCOUNTS_H
#define VLM_DBCOUNTS_H

#include <stdint.h>

#include "vlm_bitmap.h"
#include "vlm_dbinstance.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The layers, and unless the server configuration disables automatic
 * registration also the spatial columns of the database's geometry
 * metadata that are not layers yet (the system's own delta tables and
 * version views left out). */
VL_ERROR_CODE DB_instance_get_layer_count(DB_INSTANCE *instance, int32_t *count);
VL_ERROR_CODE DB_instance_get_rascol_count(DB_INSTANCE *instance, int32_t *count);
VL_ERROR_CODE DB_instance_get_state_count(DB_INSTANCE *instance, int32_t *count);
/* The metadata records meeting `where` (a condition in SQL, with or
 * without a leading "where"; all records for NULL or an empty clause). */
VL_ERROR_CODE DB_instance_get_metadata_count(DB_INSTANCE *instance, const char *where,
                                             int32_t *count);
/* The metadata records of one object, its name taken in upper case. */
VL_ERROR_CODE DB_instance_get_metadata_count_by_table(DB_INSTANCE *instance,
                                                      const char *object_name, int32_t *count);

/* Bitmaps of the ids taken, bit i for id i + 1, of `highest_id` bits; the
 * caller destroys it (VLS_Bitmap_Destroy). An id outside 1..highest_id
 * gives -28 (layers) or -227 (raster columns) and no bitmap; -12. */
VL_ERROR_CODE DB_instance_get_layer_number_bitmap(DB_INSTANCE *instance, int32_t highest_id,
                                                  VLS_Bitmap **bitmap);
VL_ERROR_CODE DB_instance_get_rascol_number_bitmap(DB_INSTANCE *instance, int32_t highest_id,
                                                   VLS_Bitmap **bitmap);

#ifdef __cplusplus
}
#endif

#endif
