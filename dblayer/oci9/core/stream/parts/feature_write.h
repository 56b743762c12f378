// The records of a stream's feature writes into its layer's feature table
// (layers/writes/): the values the statements bind, the locator select of
// BLOB and well-known-binary tables, and what the writes keep between rows.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "vlm_shape.h"

constexpr int32_t DB_ANNO_TEXT_BIND_SIZE = 256; // 255 bytes and the terminator

// The values a feature-table statement binds: the statement points at
// these fields, each execution refreshes them from the current shape.
struct DB_FEATURE_ROW {
  int32_t fid;
  int32_t numofpts;
  int16_t entity;
  double eminx, eminy, emaxx, emaxy;
  double eminz, emaxz;
  double min_measure, max_measure;
  int16_t measure_indicator; // shared by both measures: -1 when either is missing
  double area;
  double len;
  char anno_text[DB_ANNO_TEXT_BIND_SIZE];
  int16_t anno_indicator;
  uint16_t anno_length;
};

// The locator select of a stream's feature writes. Its locators and row-id
// buffers are the stream's feature LOB transfer record.
struct DB_FEATURE_LOCATORS {
  int32_t prepared_count; // :r placeholders of the prepared select; 0 when not prepared
  int32_t *fids;          // prepared_count entries each
  int16_t *fid_indicators;
  int16_t *locator_indicators;
  int16_t *row_id_indicators;
  // Row ids the caller holds (18 characters each, packed) instead of those
  // the last execution returned; count 0 for none.
  const char *row_id_list;
  int32_t row_id_count;
};

// What a stream keeps while it writes features: the shape bound to the
// writes, the values the statements point at, the business row's own
// feature insert, the locator select and the well-known binary buffer. A
// part of DB_STREAM, zeroed with it; released by db_feature_write_release
// (layers/writes/feature_write_state.h) when the stream closes.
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
