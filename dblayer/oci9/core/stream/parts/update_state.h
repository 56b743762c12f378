// What a stream keeps of its updates (rows/updates/update_state.h): the
// UPDATE statement, whether it has run, and the XML columns among the
// update columns.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "vlm_dbnames.h"

// An XML column among the update columns: its table, its XML column id
// (which names its document table) and its index among the update columns.
struct DB_UPDATE_XML_COLUMN {
  char owner[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
  char column[DB_COLUMN_NAME_SIZE];
  int32_t xml_column_id;
  int32_t column_index;
};

struct DB_STREAM_UPDATE {
  DB_SDA statement; // the UPDATE
  int32_t executed; // an execution ran; the plain path runs the UPDATE again
  // The XML columns of the update, from the XML handle's set-up; none
  // (count 0) without XML columns. Owned.
  DB_UPDATE_XML_COLUMN *xml_columns;
  int32_t xml_count;
  // The one-row update's feature update and row-feature insert are
  // prepared; they stay prepared from row to row.
  int32_t one_feature_prepared;
  int32_t row_feature_prepared;
};
