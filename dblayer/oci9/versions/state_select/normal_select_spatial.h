// The spatial pieces of a layer's table in the normal views of a state:
// the grid search joined to each branch for feature-table layers, the
// Oracle Spatial window and the lineage's deletes for SDO_GEOMETRY columns.
#pragma once

#include <stdint.h>

#include "core/sql_string.h"
#include "vlm_dbnames.h"
#include "vlm_layerinfo.h"

struct DB_STREAM;

// True when the stream runs a spatial search of its layer: a grid layer
// under a search plan (3, 4, 6, 7), an SDO_GEOMETRY column with spatial
// filters.
bool db_stream_searches_layer(const DB_STREAM *stream);

// The hints and names a layer's branches use.
struct NormalSpatialHints {
  // Each holds its words and the qualified names it cites.
  char base[2 * DB_QUALIFIED_NAME_SIZE + 64];    // the base branch's list hint ("" for none)
  char adds[DB_QUALIFIED_NAME_SIZE + 64];        // the adds branch's list hint
  char deletes[4 * DB_QUALIFIED_NAME_SIZE + 64]; // the deletes subquery's hint
};

// The hints of the stream's layer (registration id, deletes table with its
// owner); SDO_GEOMETRY shapes leave only "/*+ HASH_AJ */".
void db_normal_spatial_hints(const DB_STREAM *stream, const VL_LAYERINFO *layer,
                             int32_t registration_id, const char *deletes_table,
                             NormalSpatialHints *hints);
// ",S_.sp_fid,..." by the stream's query plan, and the cells of a search in
// grid order; nothing for SDO_GEOMETRY shapes. -213 for other plans.
int32_t db_state_select_spatial_columns(const DB_STREAM *stream, SQLstring *sql);
// The grid search subquery and "S_, "; nothing for SDO_GEOMETRY shapes.
int32_t db_state_select_spatial_from(DB_STREAM *stream, SQLstring *sql);
// "S_.SP_FID = <alias>.<spatial column>" (and the grid order's first row of
// a feature); for SDO_GEOMETRY shapes the window and the lineage's deletes
// of the branch with their binds (db_state_select_sdo_where).
int32_t db_state_select_spatial_where(DB_STREAM *stream, const char *alias,
                                      const char *rowid_column, const char *deletes_table,
                                      SQLstring *sql);
