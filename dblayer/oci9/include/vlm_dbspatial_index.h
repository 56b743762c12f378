/* The grid spatial index of a layer as a whole: rebuilt from the envelopes
 * of its feature table, and its statistics per grid level. */
#ifndef VLM_DBSPATIAL_INDEX_H
#define VLM_DBSPATIAL_INDEX_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Empties the layer's index table and fills it again from the feature
 * table, read in fid order 100 rows a fetch, with a commit every 10,000
 * features read and every 2,500 rows inserted and at the end. Unless quiet
 * progress lines go to standard output. A layer without spatial index
 * keeps an empty table. A failure after the emptying empties the table
 * again. 0; -20 without index table; -51 (recorded on the instance); -60
 * for a feature of more than 1000 cells; the mapped status of grid sizes
 * out of range; the commits' failures. */
VL_ERROR_CODE DB_layer_generate_spix(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                     int32_t quiet);
/* The index's rows, features, cells and their spread per grid level, read
 * in cell order. 0; -51 (recorded); the mapped status of grid sizes out of
 * range. */
VL_ERROR_CODE DB_layer_sp_stats(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                VL_SI_STATS *statistics);

#ifdef __cplusplus
}
#endif

#endif
