// What a stream keeps while it writes features into its layer's feature
// table: the shape bound to the writes, the values the statements point
// at, the business row's own feature insert, the locator select and the
// well-known binary buffer. A part of DB_STREAM, zeroed with it; released
// by db_feature_write_release when the stream closes.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "layers/writes/feature_locators.h"
#include "layers/writes/feature_values.h"
#include "vlm_shape.h"

struct DB_FEATURE_WRITE {
  int32_t active;       // the stream has written features since its operation began
  int16_t shape_column; // of the stream's columns; -1 until bound
  VL_SHAPE *current;    // the shape the writes take, the caller's
  int32_t bound_fid;    // the statement binds :fid
  DB_FEATURE_ROW row;
  DB_SDA row_insert; // the feature of one business row
  int32_t row_insert_prepared;
  DB_FEATURE_LOCATORS locators;
  uint8_t *wkb; // well-known binary of the current shape, malloc'd
  int32_t wkb_capacity;
  struct DB_FEATURE_BATCH *batch; // buffered inserts (feature_batch.h), owned
};

struct DB_STREAM;

// Frees the statements, arrays and buffers of the stream's feature writes.
void db_feature_write_release(DB_STREAM *stream);
