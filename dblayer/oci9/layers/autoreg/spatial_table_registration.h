// Oracle Spatial columns that are not layers yet: their discovery into
// layer records, their registration as layers with their table, and the
// geodetic mark of such a layer. Nothing here commits.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"
#include "vlm_reginfo.h"

// Bytes of each coordinate system text of discovery.
constexpr int32_t DB_AUTOREG_TEXT_SIZE = 1024;

extern "C" {

// Examines up to *count metadata rows of columns that are not layers (nor
// adds tables of versioned layers, nor multiversion views) and fills one
// record a usable column: layers[i] with coordrefs[i] (wired as its
// coordinate reference) whose text is texts + i * DB_AUTOREG_TEXT_SIZE.
// Each array holds at least *count + 1 elements: the element after the
// last filled one is wired too. Feature tables are skipped silently, other
// refused columns with a log line. *count becomes the number filled (0
// when the candidate query fails, which is logged and succeeds). 0; -12;
// the geometry type descriptor's failure.
int32_t DB_layer_discover_spatial_tables(DB_INSTANCE *instance, VL_LAYERINFO *layers,
                                         VL_COORDREF *coordrefs, char *texts, int32_t *count);

// Writes the layer's LAYERS, GEOMETRY_COLUMNS and TABLE_REGISTRY rows in
// one call of vlm.sdo_util.register_layer (each with the trimmed table
// name), then marks the layer geodetic where its srid is. The layer's
// coordinate reference gets the srid found or added. 0; -86 for a blank
// table name; the srid step's or the package's status.
int32_t DB_layer_register_spatial_table(DB_INSTANCE *instance, VL_LAYERINFO *layer,
                                        VL_REGINFO registration);

// Sets the geodetic bit of the layer mask, in the record and in LAYERS,
// when the column's metadata srid is geodetic. 0 when there is nothing to
// mark or the check fails (logged); else the package call's status.
int32_t db_flag_autoreg_geodetic(DB_INSTANCE *instance, VL_LAYERINFO *layer);
}
