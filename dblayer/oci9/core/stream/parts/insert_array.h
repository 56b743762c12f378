// The arrays of a stream's buffered inserts (rows/inserts/insert_array.h
// fills and executes them).
#pragma once

#include <stdint.h>

struct DB_INSERT_ARRAY {
  void *buffer; // the arrays, owned
  int32_t buffer_size;
  int32_t capacity;       // rows the arrays hold
  int32_t *element_sizes; // per column
  uint16_t *oracle_types; // per column
  void **areas;           // per column: its first element
  int16_t **indicators;   // per column: capacity indicators
  uint16_t **lengths;     // per column: capacity lengths
  int32_t rows_buffered;  // not yet executed
  int32_t rows_since_commit;
  int32_t sdo_rows_buffered;
  int32_t sdo_rows_since_commit;
  int32_t executed; // an array execution happened since the last commit check
  int32_t row_locks_pending;
  int32_t *feature_ids; // per buffered row
  int32_t *row_ids;     // per buffered row
};
