// Extents of a layer's shapes: of the rows a construct selects, of listed
// features and of the rows of a log file. Each starts its result at the
// empty extent (minima 2^63, maxima 0, z range 0), which a query matching
// nothing leaves as it is; the caller's outputs are written on success.
#pragma once

#include <stdint.h>

#include "gk_types.h"
#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"
#include "vlm_loginfo.h"
#include "vlm_query_records.h"

struct StateFilter;

// The extent of the shapes of the rows the construct selects, read in the
// filter's state (null or a cleared filter: no state). With use_index and
// no state, feature-table layers answer from their grid index, rounded
// outward to whole cells. The construct's tables must be names and its
// clause one clause (-42). An SDO_GEOMETRY column gives the extent of all
// its geometries (a geodetic one the whole globe), z 0. z outputs may be
// null. A layer whose Oracle Spatial column was asked for by its SQL type
// takes the whole column's extent. 0; -42; -196 for a layer of no storage
// kind this knows; -12; -51 (recorded).
int32_t DB_layer_calculate_envelope(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                    const VL_SQL_CONSTRUCT *construct, const StateFilter *filter,
                                    int32_t use_index, VL_ENVELOPE *envelope, double *minz,
                                    double *maxz);
// The extent of the listed features (count at least 1), among the rows the
// construct selects (null: the feature table alone). Results as above; -66
// for no ids.
int32_t DB_envelope_get_by_fids(DB_INSTANCE *instance, const VL_LAYERINFO *layer, int32_t count,
                                const int32_t *feature_ids, const VL_SQL_CONSTRUCT *construct,
                                VL_ENVELOPE *envelope, double *minz, double *maxz);
// The extent of the rows of the log file among those the construct selects
// in the filter's state; of an SDO_GEOMETRY column as the database computes
// it over the rows the log file lists by the table's registered row-id
// column (-186 without one), read in the filter's state and joined to the
// construct's other tables. Results as above.
int32_t DB_envelope_get_by_logfile(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                   const VL_LOGINFO *logfile, const VL_SQL_CONSTRUCT *construct,
                                   const StateFilter *filter, VL_ENVELOPE *envelope, double *minz,
                                   double *maxz);
