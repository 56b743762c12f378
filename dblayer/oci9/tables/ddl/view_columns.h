// Which source columns of a new view are a layer's spatial column and a
// raster column.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_query_records.h"

struct DB_VIEW_SPECIAL_COLUMNS {
  int32_t layer_id = 0;
  char spatial_column[32] = {}; // upper case
  int32_t raster_id = 0;
  char raster_column[32] = {}; // upper case
};

// Classifies the source columns against the construct's tables, a "*"
// through the columns of its table. 0; -133 a second spatial column; -247
// a second raster column; a failed look-up's status.
int32_t db_view_find_special_columns(DB_INSTANCE *instance, int16_t view_count,
                                     const char *const *view_names, int16_t source_count,
                                     const char *const *source_names,
                                     const VL_SQL_CONSTRUCT &construct,
                                     DB_VIEW_SPECIAL_COLUMNS *found);

// A construct table "[owner.]table[ alias]" split, the current user the
// default owner; names upper-cased, the alias as written.
struct DB_VIEW_TABLE {
  char owner[32] = {};
  char table[160] = {};
  char alias[160] = {};
};
DB_VIEW_TABLE db_view_split_table(DB_INSTANCE *instance, const char *text, const char *user);
