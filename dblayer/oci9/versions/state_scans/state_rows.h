// The STATES columns every state scan fetches, 100 rows a fetch, and the
// state record filled from one of those rows.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "core/value_conversions.h"
#include "vlm_table_records.h"

constexpr int32_t DB_STATE_BATCH = 100;
constexpr int32_t DB_STATE_OWNER_SIZE = 32;

struct StateRowBatch {
  int32_t state_ids[DB_STATE_BATCH];
  char owners[DB_STATE_BATCH][DB_STATE_OWNER_SIZE];
  uint8_t creation[DB_STATE_BATCH][DB_DATE_SIZE];
  uint8_t closing[DB_STATE_BATCH][DB_DATE_SIZE];
  int16_t closing_null[DB_STATE_BATCH];
  int32_t lineage_names[DB_STATE_BATCH];
};

// Defines state_id, owner, creation_time and closing_time at positions 1
// to 4 into the batch. 0 or the failing define's status.
int32_t db_define_state_columns(DB_SDA *statement, StateRowBatch *batch);

// Clears the record and fills it from the batch row: tag "StA", id, owner,
// the times as local time (closing 0 when NULL) and the lineage name given.
// The record's lineage pointer is left null.
void db_fill_state_record(const StateRowBatch &batch, int32_t row, int32_t lineage_name,
                          VL_STATEINFO *state);
