// The storage of a raster column's tables, read from its storage keyword
// with DEFAULTS filling the parameters it lacks.
#pragma once

#include <stdint.h>

#include "dbtune/dbtune_rows.h"
#include "vlm_dbinstance.h"

constexpr int32_t DB_RASTER_CLAUSE_SIZE = 2048;
// "Invalid raster layer configuration keyword"
constexpr int32_t DB_RASTER_KEYWORD_INVALID = -313;

// Unset clauses are empty. The _1 and _2 fields are older index names that
// only the keyword file's parser and the migration fill.
struct DB_RASTER_CONFIG {
  char RAS_STORAGE[DB_RASTER_CLAUSE_SIZE];
  char RAS_INDEX_ID[DB_RASTER_CLAUSE_SIZE];
  char RAS_INDEX_1[DB_RASTER_CLAUSE_SIZE];
  char BND_STORAGE[DB_RASTER_CLAUSE_SIZE];
  char BND_INDEX_ID[DB_RASTER_CLAUSE_SIZE];
  char BND_INDEX_COMPOSITE[DB_RASTER_CLAUSE_SIZE];
  char BND_INDEX_1[DB_RASTER_CLAUSE_SIZE];
  char BND_INDEX_2[DB_RASTER_CLAUSE_SIZE];
  char AUX_STORAGE[DB_RASTER_CLAUSE_SIZE];
  char AUX_INDEX_COMPOSITE[DB_RASTER_CLAUSE_SIZE];
  char AUX_INDEX_1[DB_RASTER_CLAUSE_SIZE];
  char BLK_STORAGE[DB_RASTER_CLAUSE_SIZE];
  char BLK_INDEX_COMPOSITE[DB_RASTER_CLAUSE_SIZE];
  char BLK_INDEX_1[DB_RASTER_CLAUSE_SIZE];
  char RASTER_BINARY_TYPE[DB_RASTER_CLAUSE_SIZE];
};

// Resets the record: every clause empty.
void S_init_raster_config(DB_RASTER_CONFIG *config);
// Fills the record from the keyword (DEFAULTS when empty), DEFAULTS filling
// the clauses it leaves empty. 0; -65 for a null record or keyword; -313
// (the record empty) for a keyword without rows of its own, also when
// DEFAULTS has rows; an empty keyword succeeds without any row. A fetch's
// status leaves the record empty. Values longer than a clause are cut.
int32_t db_read_raster_config(DB_INSTANCE *instance, DB_RASTER_CONFIG *config, const char *keyword);
// The record db_read_raster_config makes of fetched rows: 0 or -313.
int32_t db_raster_config_take_rows(DB_RASTER_CONFIG *config, const DB_DBTUNE_ROW_LIST *rows,
                                   const char *keyword);
