// Layer records as LAYERS joined with SPATIAL_REFERENCES gives them: the
// select list every read of layers starts with, the names a read binds, and
// the column arrays rows are fetched into.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "core/instance/layer_fetch_record.h"
#include "vlm_dbnames.h"
#include "vlm_layerinfo.h"

// The 35 columns of a layer read; a read goes on with DB_LAYER_FROM_CLAUSE.
inline constexpr const char *DB_LAYER_SELECT_LIST =
    "SELECT layer_id, ly.description, gsize1, gsize2, gsize3, minx, miny, maxx, maxy, minz, "
    "minm, maxz, maxm, eflags, layer_mask, database_name, table_name, owner, spatial_column, "
    "cdate, layer_config, optimal_array_size, stats_date, minimum_id, base_layer_id, falsex, "
    "falsey, xyunits, falsez,zunits, falsem, munits, srtext, ly.srid, object_flags";
constexpr int32_t DB_LAYER_COLUMN_COUNT = 35;

// "<select list> FROM <layers> ly, <spatial references> sr WHERE ly.srid =
// sr.srid": the start of every layer read, to which the caller adds its
// filter.
const char *db_layer_read_head();

// The names a layer read binds. Each set flag binds its placeholder (with
// the record's number after it in a read of several tables) and is cleared
// once bound.
struct LayerNameBinds {
  int32_t bind_table;    // ":table_name"
  int32_t bind_column;   // ":column_name"
  int32_t bind_owner;    // ":owner_name"
  int32_t bind_database; // ":database_name"
  int32_t bind_layer_id; // ":layer_id"
  int32_t layer_id;
  char database[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
  char column[DB_COLUMN_NAME_SIZE];
  char owner[DB_OWNER_NAME_SIZE];
};

// The placeholders a record's set flags name: binds_requested of a read.
int32_t db_layer_bind_count(const LayerNameBinds &binds);
// Binds the record's set flags, the placeholders numbered `number` (-1: not
// numbered), clearing each flag; the statement layer's status.
int32_t db_layer_bind_names(DB_SDA *sda, LayerNameBinds *binds, int32_t number);

// Allocates the arrays for `capacity` rows: 0, or -12 with nothing kept.
int32_t db_layer_fetch_arrays_alloc(LayerFetchArrays *arrays, int32_t capacity);
// Frees the arrays and nulls their pointers; nothing for null.
void db_free_layers_buf(LayerFetchArrays *arrays);
// Defines the 35 select-list positions into the arrays; the statement
// layer's status.
int32_t db_layer_fetch_arrays_define(DB_SDA *sda, LayerFetchArrays *arrays);

// One row as a layer read of a single row fetches it, without allocation.
struct LayerFetchSingleRow {
  LayerFetchRow row;
  int16_t nulls[DB_LAYER_NULLABLE_COLUMNS];
  LayerFetchArrays arrays; // over row and nulls

  LayerFetchSingleRow();
  LayerFetchSingleRow(const LayerFetchSingleRow &) = delete;
  LayerFetchSingleRow &operator=(const LayerFetchSingleRow &) = delete;
};

// Builds a record from row `row` with the NULL rules (an empty text, 0, a
// minimum id of 1, an empty z or m range) and privileges 0; the record's
// coordinate reference, which must have a text buffer of
// DB_LAYER_COORDSYS_TEXT_SIZE, takes the coordinate columns with the
// rounding steps of their units.
void db_layer_from_fetch_row(const LayerFetchArrays &arrays, int32_t row, VL_LAYERINFO *record);
