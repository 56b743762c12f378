// The column-wise arrays of a stream's buffered inserts: one buffer of the
// stream's attribute size, cut into one area per column, and the counts of
// the rows buffered.
#pragma once

#include <stdint.h>

struct DB_INSERT_ARRAY {
  void *buffer; // attribute_bytes zeroed bytes, owned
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
  // Ids of the buffered rows; they reach the automatic log and the row
  // locks once their batch has executed.
  int32_t *feature_ids;
  int32_t *row_ids;
};
