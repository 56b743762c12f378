/* The views of a raster column defined on a view: VLM_RAS/BND/BLK/AUX_<id>
 * in the raster column owner's schema, each reading the table of the same
 * kind of the base raster column. DDL commits the caller's transaction. */
#ifndef VLM_DBRASTER_VIEWS_H
#define VLM_DBRASTER_VIEWS_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Creates the four views over the base raster column's tables and gives
 * each the grants made on grant_source (an unqualified view of the
 * connected user). A failed step drops what was made. -226 either raster
 * column missing; -66 names that cannot go into SQL; -51 (recorded). */
VL_ERROR_CODE DB_rastercolumn_create_views(DB_INSTANCE *instance, int32_t rastercolumn_id,
                                           const char *grant_source, int32_t base_rastercolumn_id);
/* Drops the four views; all are tried, the first failure answered: -239 a
 * view missing, -25 no right to drop it, -51 (recorded). */
VL_ERROR_CODE DB_rastercolumn_drop_views(DB_INSTANCE *instance, int32_t rastercolumn_id);

#ifdef __cplusplus
}
#endif

#endif
