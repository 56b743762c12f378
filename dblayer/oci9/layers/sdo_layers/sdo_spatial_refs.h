// The coordinate system of an Oracle Spatial layer checked against
// Oracle's catalogue MDSYS.CS_SRS, and spatial references shared between
// such layers. (db_sqltype_validate_spatial_ref_text is declared with the
// layer coordinate reference in layers/sdo/sdo_layer_coordref.h.)
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"
#include "vlm_spatialref.h"

constexpr int32_t DB_CS_SRS_TEXT_SIZE = 2047; // 2046 characters and the terminator

// The catalogue's text of an Oracle srid. 0; -255 without a row; -51
// (recorded) for a failed statement.
int32_t db_sqltype_select_cs_srs_text(DB_INSTANCE *instance, int32_t srid, char *text);
// The srid of the spatial reference row equal to the record's coordinate
// reference. 0; -255 when none is; the look-up's failure.
int32_t db_sref_lookup_srid(DB_INSTANCE *instance, VL_SPATIALREF *reference, int32_t *srid);
// *shared 1 when the layer may use the srid that `count` other layers
// use: all of them kept in external (Oracle Spatial) storage and the first
// one's dimension information equal to the layer's (count, Oracle srid,
// and per dimension its name ignoring case, bounds and tolerance). 0; -51
// recorded; the metadata read's failure.
int32_t db_check_shared_srid_conditions(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                        int32_t srid, int32_t count, int32_t *shared);
