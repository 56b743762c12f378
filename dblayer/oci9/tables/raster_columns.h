// The raster catalogue as rows, describes and deletes reach it: raster
// column records (vlm_dbraster_columns.h) with the privileges a user holds
// on them, the test whether a raster is used by more than one row, and the
// deletes of rasters (tables/rasters).
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "tables/raster_columns/raster_column_access.h"
#include "vlm_dbinstance.h"
#include "vlm_dbraster_columns.h"
#include "vlm_raster_records.h"
#include "vlm_reginfo.h"

struct DB_STREAM;

// *used = 1 when more than one row of the business table (state 0) and the
// adds table holds the raster id; with `prepare` the select is prepared in
// the statement first and stays prepared (the caller frees it). 0; -66 for
// a name that cannot go into SQL; the prepare's status; -51 (recorded on
// the stream).
int32_t db_is_raster_multiply_used(DB_STREAM *stream, const char *business_table,
                                   const char *adds_table, const char *row_id_column,
                                   const char *raster_column, int32_t raster_id, int32_t prepare,
                                   DB_SDA *statement, int32_t *used);

// How many rows of the registered table (and of its adds table when it is
// multiversioned) hold the raster id; with a row-id column, rows of
// another row id only. 0; -66 for a name that cannot go into SQL; the
// prepare's status; -51 (recorded on the stream).
int32_t DB_raster_rows_holding(DB_STREAM *stream, const VL_REGINFO *registration,
                               const char *raster_column, int32_t raster_id,
                               const char *row_id_column, int32_t except_row_id, int32_t *holding);

// Deletes a raster: the tiles of its bands, its band objects, its band
// rows and its raster row; commits unless the connection is inside a user
// transaction (rolls back on failure).
int32_t DB_raster_def_delete(DB_INSTANCE *instance, int32_t rastercolumn_id, int32_t raster_id);
// Deletes the rasters of the raster column that no row of the registration's
// table (and, with with_adds, of its adds table) holds any more, each as
// DB_raster_def_delete does.
int32_t db_rastercolumn_delete_orphan_rasters(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                              const VL_RASCOLINFO *raster_column,
                                              int32_t with_adds);
