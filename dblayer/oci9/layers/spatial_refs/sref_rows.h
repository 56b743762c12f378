// Reads of VLM.SPATIAL_REFERENCES and of the layers that use a srid.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_spatialref.h"

// One integer of a query; 0 when it gives no row or NULL. 0; -65 without
// sql or result; -51 recorded; the prepare's status.
int32_t db_sref_select_count(DB_INSTANCE *instance, const char *sql, int32_t *result);
// The rows of "srid = :srid" (with_srid) or of the whole table, appended to
// a malloc'd list whose records own new coordinate references. 0; -12; -51
// recorded; a coordinate reference's mapped failure. On failure the list
// holds the rows taken so far.
int32_t db_sref_query(DB_INSTANCE *instance, bool with_srid, int32_t srid, VL_SPATIALREF **list,
                      int32_t *count);
// Frees each record's coordinate reference and the list.
void db_sref_free_list(VL_SPATIALREF *list, int32_t count);
// The number of LAYERS rows of the srid.
int32_t db_sref_count_active_layers(DB_INSTANCE *instance, int32_t srid, int32_t *count);
// 0 when a row of the srid exists, else -255.
int32_t db_sref_must_exist(DB_INSTANCE *instance, int32_t srid);
// 0 when no layer uses the srid, else -256.
int32_t db_sref_must_be_unused(DB_INSTANCE *instance, int32_t srid);
