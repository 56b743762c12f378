// The attribute defines of a cached search cursor: the statement that
// reads a search's attribute rows keeps, with the cursor, the define state
// of its columns (types, sizes, rows per fetch, the indicator and length
// arrays and the attribute set the values are laid out in), so that a
// reuse re-attaches them to the stream instead of defining again. The
// state travels with the statement (swapped, so its arrays never move).
#pragma once

#include <stdint.h>

#include <vector>

#include "oci.h"

#include "vlm_dbinstance.h"

struct DB_STREAM;
struct AttributeBufferSet;

struct AttributeDefines {
  int32_t defined_columns = 0; // 0: nothing defined
  int32_t rows = 0;            // rows per fetch
  std::vector<int32_t> types, sizes;
  std::vector<int64_t> offsets; // each column's array in the set's buffer
  std::vector<std::vector<int16_t>> indicators;
  std::vector<std::vector<uint16_t>> lengths;
  AttributeBufferSet *set = nullptr; // kept while the cursor keeps the state
  int32_t set_held = 0;              // the set is lent to this state
  OCIStmt *statement = nullptr;      // the statement the columns are defined on
  int32_t buffers_replaced = 0;      // the last reuse defined anew
};

// Whether the stream's attribute columns can be kept defined: every one
// laid out in the attribute buffer (no LOB, LONG, LONG RAW or object).
bool db_cache_attr_defines_keepable(const DB_STREAM *stream);
// Defines the attribute columns of the stream's statement (a cached
// cursor's, newly prepared) in an attribute set of the pool: the columns
// side by side, each a multiple of 8 bytes a row, as many rows as the set
// holds within the stream's array size. The fetch arrays point into the
// state. 0; -12; -51 (a failed define, the statement freed).
int32_t db_cache_init_attr_array(DB_STREAM *stream, AttributeDefines &defines);
// Re-attaches the state kept with a reused statement: the set taken again
// when free, else a new one with every column laid out and defined anew; a
// select list that differs from the state's is defined anew too. 0; -12;
// -51.
int32_t db_cache_set_attr_handle(DB_STREAM *stream, AttributeDefines &defines);
// Detaches the stream's fetch arrays from the state (they point into it).
void db_cache_detach_attr_arrays(DB_STREAM *stream);
// Gives the state's set back to the pool when it holds it; the state stays
// for a reuse.
void db_cache_attr_defines_give_back(DB_INSTANCE *instance, AttributeDefines &defines);
// Gives the set back and clears the state.
void db_cache_attr_defines_clear(DB_INSTANCE *instance, AttributeDefines &defines);
