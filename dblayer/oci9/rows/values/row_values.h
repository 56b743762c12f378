// The values of a stream's row writes: one slot per column in one block
// the stream owns, the indicator and length of each column, and, in array
// mode, the element of the next buffered row.
#pragma once

#include <stdint.h>

#include "vlm_table_records.h"

// Slot sizes are multiples of this many bytes.
constexpr int32_t DB_SLOT_ALIGNMENT = 8;
// The "VL_ANNO_TEXT" companion's slot: 255 characters and the terminator.
constexpr int32_t DB_ANNO_TEXT_SLOT_SIZE = 256;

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
};
