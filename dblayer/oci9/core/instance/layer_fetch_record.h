// The column arrays rows of a layer read are fetched into
// (layers/records/layer_rows.h), kept by value in the instance for the
// cache fill.
#pragma once

#include <stdint.h>

#include "vlm_layerinfo.h"

// One fetched row. Text columns are as wide as the record's fields, the
// description one wider than the column (so a 65-character one is not cut
// by the fetch) and the coordinate system text as wide as the column.
struct LayerFetchRow {
  int32_t layer_id;
  char description[66];
  double grid_sizes[3];
  VL_ENVELOPE envelope;
  VL_ZMEXTENT zm_extent;
  int32_t eflags;
  int32_t layer_mask;
  char database[32];
  char table[160];
  char owner[32];
  char spatial_column[32];
  int32_t cdate;
  char layer_config[32];
  int32_t optimal_array_size;
  int32_t stats_date;
  int32_t minimum_id;
  int32_t base_layer_id;
  double falsex, falsey, xyunits, falsez, zunits, falsem, munits;
  char srtext[1025];
  int32_t srid;
  int32_t object_flags;
};

// The columns that may be NULL, each with an indicator array.
enum LayerNullableColumn : int32_t {
  DB_LAYER_NULL_DESCRIPTION,
  DB_LAYER_NULL_LAYER_CONFIG,
  DB_LAYER_NULL_ARRAY_SIZE,
  DB_LAYER_NULL_STATS_DATE,
  DB_LAYER_NULL_MINIMUM_ID,
  DB_LAYER_NULL_DATABASE,
  DB_LAYER_NULL_MINZ,
  DB_LAYER_NULL_MINM,
  DB_LAYER_NULL_MAXZ,
  DB_LAYER_NULL_MAXM,
  DB_LAYER_NULLABLE_COLUMNS
};

// The fetch arrays of `capacity` rows (LayerFetchArrays): the rows in one
// block, each indicator array a block of its own.
struct LayerFetchArrays {
  int32_t capacity;
  LayerFetchRow *rows;
  int16_t *nulls[DB_LAYER_NULLABLE_COLUMNS];
};
