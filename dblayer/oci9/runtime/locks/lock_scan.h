// The state of an open lock scan: the query's statement and the column
// arrays of the current batch of rows.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "vlm_dblocks.h"

constexpr int32_t DB_LOCK_SCAN_BATCH = 100;
constexpr int32_t DB_LOCK_SCAN_VARNUM_BYTES = 24;
constexpr int32_t DB_LOCK_SCAN_TEXT_BYTES = 2;

struct DBS_LOCK_SCAN {
  int32_t open;
  int32_t end;          // the last fetch reported no more data
  int32_t rows_left;    // of the current batch
  int32_t next_row;     // in the batch
  int32_t rows_fetched; // the statement's count after the last fetch
  DB_SDA statement;
  int32_t state_id; // bound by a filtered state scan
  int32_t ids[4][DB_LOCK_SCAN_BATCH];
  char autolock[DB_LOCK_SCAN_BATCH][DB_LOCK_SCAN_TEXT_BYTES];
  char lock_type[DB_LOCK_SCAN_BATCH][DB_LOCK_SCAN_TEXT_BYTES];
  uint8_t envelope[4][DB_LOCK_SCAN_BATCH][DB_LOCK_SCAN_VARNUM_BYTES];
  int16_t envelope_indicators[DB_LOCK_SCAN_BATCH]; // shared by the four envelope columns
};
