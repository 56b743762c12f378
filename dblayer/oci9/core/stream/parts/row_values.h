// The value slots of a stream's row writes (rows/values/row_values.h
// makes, fills and binds them).
#pragma once

#include <stdint.h>

#include "vlm_table_records.h"

// Slots of the written columns and of the companion columns after them.
struct DB_ROW_VALUES {
  int16_t column_count;
  const VL_COLUMN_DEF *columns; // not owned
  void **slots;                 // per column; in array mode the next row's element
  int16_t *indicators;          // per column, one-row mode: 0 value, -1 NULL
  uint16_t *lengths;            // per column, one-row mode
  void *block;                  // the slots, owned
  int32_t block_allocated;
  int16_t shape_column;  // -1 none
  int32_t row_id_column; // among the written columns; -1 until found
  int32_t long_raw_bind; // bind number of the LONG RAW column; -1 none
  int32_t feature_id;    // of the one-row shape, bound for a shape column
};
