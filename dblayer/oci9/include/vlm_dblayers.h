/* Layer records: the layers of the connection's layers cache by id and by
 * table, the listing of every layer with the user's privileges, the view
 * layers of a base layer and the extent a stream's writes grew. */
#ifndef VLM_DBLAYERS_H
#define VLM_DBLAYERS_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_dbstream.h"
#include "vlm_error.h"
#include "vlm_layerinfo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Room of a layer record's coordinate system text: the 1024 characters of
 * SPATIAL_REFERENCES.srtext and the terminator. A record handed in with a
 * text buffer must give it this room. */
#define DB_LAYER_COORDSYS_TEXT_SIZE 1025

/* VL_LAYERINFO.privileges holds the DB_PRIVILEGE_ bits of vlm_dbtables.h. */

/* The layer of an id as the cache holds it, read and cached when missing
 * or out of date: *layer points into the cache, where the record stays (a
 * refresh rewrites it in place). 0; -20 "Layer not found"; -25 without
 * SELECT on its table or the layers table; -51 recorded on the stream (when
 * given) and the instance. */
VL_ERROR_CODE DB_layer_get_info(DB_INSTANCE *instance, DB_STREAM *stream, int32_t layer_id,
                                VL_LAYERINFO **layer);
/* The same record copied into the caller's, which keeps its tag and its
 * coordinate reference object (made, with its text buffer, when it has
 * none); a layer read from the database here is not cached. */
VL_ERROR_CODE DB_layer_view_get_info(DB_INSTANCE *instance, DB_STREAM *stream, int32_t layer_id,
                                     VL_LAYERINFO *layer);
/* The layer of "[owner.]table" (default_owner when unqualified) and, when
 * spatial_column is neither null nor empty, that column; *layer points into
 * the cache. Results as DB_layer_get_info. */
VL_ERROR_CODE DB_layer_get_info_by_table_name(DB_INSTANCE *instance, DB_STREAM *stream,
                                              const char *table, const char *spatial_column,
                                              const char *default_owner, VL_LAYERINFO **layer);

/* Copies a layer record (one the cache holds, say) into the caller's,
 * which keeps its tag and its coordinate reference object, made with its
 * text buffer when it has none (GkCoordRefFree frees both). 0; -12; a
 * failed coordinate reference's status. */
VL_ERROR_CODE DB_layer_info_copy(VL_LAYERINFO *to, const VL_LAYERINFO *from);

/* Every layer in id order, one a call, with the user's privileges on it:
 * DB_layer_first starts the listing again, DB_layer_next goes on. The
 * record keeps its coordinate reference object (made when it has none).
 * 0; -4 after the last layer (and for DB_layer_next without a listing);
 * -25 for a layer whose table the user may not SELECT (the listing has
 * moved past it); -12; -51 recorded. */
VL_ERROR_CODE DB_layer_first(DB_INSTANCE *instance, VL_LAYERINFO *layer);
VL_ERROR_CODE DB_layer_next(DB_INSTANCE *instance, VL_LAYERINFO *layer);

/* Appends to *ids (malloc'd, grown by 10; the caller frees it) the ids of
 * the layers built on base_layer_id, counting them in *count. Start with a
 * count of 0 and a null list; a base layer without view layers leaves both
 * so. 0; -12; -51 recorded. */
VL_ERROR_CODE DB_view_layer_get_ids(DB_INSTANCE *instance, int32_t base_layer_id, int32_t *count,
                                    int32_t **ids);

/* Copies the stream's layer into *layer with its envelope, z and measure
 * ranges grown by the shapes the stream wrote. The copy shares the cache
 * record's coordinate reference: the caller does not free it. 0 when the
 * copy differs from the stored layer and is to be written; -1 when there
 * is nothing to write, no record to fill, or no layer. */
VL_ERROR_CODE DB_layer_update_extent(DB_STREAM *stream, VL_LAYERINFO *layer);

#ifdef __cplusplus
}
#endif

#endif
