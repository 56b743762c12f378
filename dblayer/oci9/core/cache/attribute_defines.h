// The attribute define state a cached search cursor keeps with the
// statement that reads a search's attribute rows: the types, sizes, rows
// per fetch, the indicator and length arrays and the attribute set the
// values are laid out in, so that a reuse re-attaches them to the stream
// instead of defining again. The state travels with the statement
// (swapped, so its arrays never move); query/attribute_arrays fills it.
#pragma once

#include <stdint.h>

#include <vector>

#include "oci.h"

#include "vlm_dbinstance.h"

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

// Gives the state's set back to the pool when it holds it; the state stays
// for a reuse.
void db_cache_attr_defines_give_back(DB_INSTANCE *instance, AttributeDefines &defines);
// Gives the set back and clears the state.
void db_cache_attr_defines_clear(DB_INSTANCE *instance, AttributeDefines &defines);
