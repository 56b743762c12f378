// Features buffered for array inserts: the rows of one batch with their
// column values and packed shape bytes, written with one execution of the
// stream's feature INSERT. Owned by the stream's feature writes, made by
// db_allocate_insert_feature_array.
#pragma once

#include <stdint.h>

#include <array>
#include <vector>

#include "layers/writes/feature_table_writes.h"
#include "layers/writes/feature_values.h"

// The longest value a LONG RAW array bind carries (its lengths are 16-bit);
// a longer row of a binary layer is written alone, like a row longer than
// the points buffer.
constexpr int32_t DB_BATCH_ARRAY_VALUE_MAX = 65535;

struct DB_FEATURE_BATCH {
  int32_t kind = 0;     // the layer's storage kind
  int32_t capacity = 0; // rows a batch holds: the stream's array size
  int32_t count = 0;    // rows buffered
  int32_t total = 0;    // rows buffered since allocation
  uint32_t bound_rows = 0; // the element count the array binds point at
  // The column values the INSERT is bound to, one row per element, with the
  // indicators and lengths the binds read beside them.
  std::vector<DB_FEATURE_ROW> rows;
  std::vector<int16_t> measure_indicators;
  std::vector<int16_t> anno_indicators;
  std::vector<uint16_t> anno_lengths;
  std::vector<DB_FEATURE_RANGES> ranges;
  std::vector<std::array<int64_t, 4>> envelopes; // system units; rows with points only
  std::vector<uint8_t> has_points;
  // Shape bytes packed back to back within the points buffer.
  std::vector<uint8_t> points;
  int32_t points_used = 0;
  std::vector<int32_t> offsets;
  std::vector<int32_t> lengths;
  // A single row whose bytes do not go through the points buffer; written
  // alone, at once.
  DB_FEATURE_BYTES oversized;
  // Binary layers: the rows' bytes in slots of the batch's longest value,
  // the :points array bind.
  std::vector<uint8_t> slots;
  std::vector<uint16_t> slot_lengths;
  // The batch envelope in system units; empty while min > max.
  int64_t envelope[4] = {INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
};
