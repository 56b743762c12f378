// The raster catalogue: raster column records read by table, the access a
// user has to them, and the test whether a raster is used by more than one
// row.
//
// The raster catalogue is not built yet: every operation answers -83.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "vlm_dbinstance.h"
#include "vlm_raster_records.h"
#include "vlm_reginfo.h"

struct DB_STREAM;

// The raster column of a table (and column, when given) from the
// connection's raster column cache or read.
int32_t DB_rastercolumn_get_info_by_name(DB_INSTANCE *instance, DB_STREAM *stream,
                                         const char *table, const char *column,
                                         const char *default_owner, VL_RASCOLINFO *raster_column);
// Fills the record's privilege mask (2 select, 4 update, 8 insert).
int32_t db_rastercolumn_get_access(DB_INSTANCE *instance, const char *default_owner,
                                   VL_RASCOLINFO *raster_column);
// *used = 1 when more than one row of the business table (state 0) and the
// adds table holds the raster id; with `prepare` the select is prepared in
// the statement first and stays prepared.
int32_t db_is_raster_multiply_used(DB_STREAM *stream, const char *business_table,
                                   const char *adds_table, const char *row_id_column,
                                   const char *raster_column, int32_t raster_id, int32_t prepare,
                                   DB_SDA *statement, int32_t *used);

// Deletes a raster: the tiles of its bands, its band rows and its raster
// row; commits unless the connection is inside a user transaction (rolls
// back on failure).
int32_t DB_raster_def_delete(DB_INSTANCE *instance, int32_t rastercolumn_id, int32_t raster_id);
// Deletes the rasters of the raster column that no row of the registration's
// table (and, with with_adds, of its adds table) holds any more, each as
// DB_raster_def_delete does.
int32_t db_rastercolumn_delete_orphan_rasters(DB_INSTANCE *instance,
                                              const VL_REGINFO *registration,
                                              const VL_RASCOLINFO *raster_column,
                                              int32_t with_adds);
