// The storage clauses of a new layer's feature and grid index tables sized
// from the expected feature count and points per feature, and the check
// that a keyword's clause text is one clause (core/storage_clause.h).
#pragma once

#include <stdint.h>
#include <string>

#include "core/storage_clause.h"

struct DB_EXTENT_SIZE {
  int64_t initial;
  int64_t next;
};

struct DB_FEATURE_TABLE_SIZES {
  int32_t tier; // 1 to 4
  DB_EXTENT_SIZE table;
  DB_EXTENT_SIZE index; // each of the three indexes
};

struct DB_SPIX_TABLE_SIZES {
  DB_EXTENT_SIZE table;
  DB_EXTENT_SIZE unique_index;
  DB_EXTENT_SIZE fid_index;
};

// The estimate 155 N + 16 N P bytes in 64 bits; negative counts count 0.
DB_FEATURE_TABLE_SIZES db_feature_table_sizes(int32_t features, int32_t points_per_feature);
DB_SPIX_TABLE_SIZES db_spix_table_sizes(int32_t features, int32_t tier);
// " STORAGE (INITIAL i NEXT n)", each value capped to the largest 32-bit
// number.
std::string db_storage_clause(const DB_EXTENT_SIZE &size);
