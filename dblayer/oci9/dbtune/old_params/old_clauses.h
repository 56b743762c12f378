// Clause fragments made of the old per-table storage values (tablespace,
// extents, transaction slots, free space) of older storage keyword files,
// for the loader to assemble into configuration strings. Every non-empty
// fragment begins with a blank; an empty one means nothing applies.
#pragma once

#include <stdint.h>

#include "dbtune/layer_config.h"
#include "dbtune/logfile_config.h"
#include "vlm_dbinstance.h"

constexpr int32_t DB_OLD_ATTRIBUTES_SIZE = 100;
constexpr int32_t DB_OLD_TABLESPACE_SIZE = 100;
constexpr int32_t DB_OLD_STORAGE_SIZE = 200;
constexpr int32_t DB_OLD_SPATIAL_INDEX_WORD_SIZE = 50;
constexpr int32_t DB_OLD_SDO_PARAMS_SIZE = 512;

struct DB_OLD_CLAUSE_GROUP {
  char attributes[DB_OLD_ATTRIBUTES_SIZE]; // " PCTFREE n PCTUSED n INITRANS n MAXTRANS n"
  char tablespace[DB_OLD_TABLESPACE_SIZE]; // " TABLESPACE name"
  char storage[DB_OLD_STORAGE_SIZE];       // " STORAGE (FREELISTS 4 ... )"
};

struct DB_OLD_SPATIAL_INDEX_GROUP {
  char attributes[DB_OLD_SPATIAL_INDEX_WORD_SIZE];
  char tablespace[DB_OLD_SPATIAL_INDEX_WORD_SIZE];
  char storage[DB_OLD_STORAGE_SIZE];  // the first index
  char storage2[DB_OLD_STORAGE_SIZE]; // the second index
};

struct DB_OLD_INDEX_GROUP {
  char attributes[DB_OLD_ATTRIBUTES_SIZE];
  char tablespace[DB_OLD_TABLESPACE_SIZE];
  char storage[DB_OLD_STORAGE_SIZE];
  char storage2[DB_OLD_STORAGE_SIZE];
};

struct DB_LAYER_OLD_CLAUSES {
  uint16_t mode; // set to 1 by the caller
  DB_OLD_CLAUSE_GROUP feature_table;
  DB_OLD_CLAUSE_GROUP feature_index;
  DB_OLD_CLAUSE_GROUP business_table;
  DB_OLD_CLAUSE_GROUP business_index;
  DB_OLD_CLAUSE_GROUP spatial_table;
  DB_OLD_SPATIAL_INDEX_GROUP spatial_index;
  char sdo_index_params[DB_OLD_SDO_PARAMS_SIZE]; // " TABLESPACE = X,INITIAL = n "
};

struct DB_LOGFILE_OLD_CLAUSES {
  uint16_t mode; // set to 1 by the caller
  DB_OLD_CLAUSE_GROUP lf_table;
  DB_OLD_CLAUSE_GROUP ld_table;
  DB_OLD_INDEX_GROUP ld_index;
};

// Reads a MAXEXTENTS value from the text after the parameter name into a
// 16-byte field: the first word when its leading number is above 0 or it
// is UNLIMITED in any case, stored as written; otherwise, and for a word
// longer than 15 characters, the field keeps what it held.
void S_set_max_extents(const char *value, char *field);

// Clears the fragments and builds them from the record's old-format values
// and its Oracle Spatial storage numbers. Always 0.
int32_t S_build_layer_old_clauses(DB_INSTANCE *instance, const DB_LAYER_CONFIG *config,
                                  DB_LAYER_OLD_CLAUSES *clauses);
// The same for the log-file and log-file data tables. Always 0.
int32_t S_build_logfile_old_clauses(DB_INSTANCE *instance, const DB_LOGFILE_CONFIG *config,
                                    DB_LOGFILE_OLD_CLAUSES *clauses);
