// The records of a query's blob cursors: a statement per LONG RAW column
// of its select list that reads the column of one row by the row's
// identity, and the hidden columns the cursors added to the column list.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "core/db_sda.h"

struct BlobCursor {
  std::string column_name;
  int32_t nulls_allowed = 0;
  int32_t column_position = -1;   // in the select list
  int32_t identity_position = -1; // of the hidden rowid or union_rowid
  int32_t row_id_position = -1;   // of the table's row-id column (versioned)
  int32_t state_position = -1;    // of the hidden VLM_STATE_ID (versioned)
  std::string statement;
  int32_t prepared = 0;
  DB_SDA sda{};
  int32_t current_row = -1, previous_row = -1;
  std::string owner; // empty when the column does not name one
  std::string table;
  std::string alias; // the query's for the table; empty without one
  int32_t versioned = 0;
  std::string rowid_column; // of a versioned table's registration
  std::string adds_table;
  // The value read through the statement, of the query's row `value_row`
  // (counted from the execution; -1 none).
  std::vector<uint8_t> value;
  int64_t value_row = -1;
};

// A query's cursors and the hidden columns they added to its column list.
struct DB_BLOB_CURSORS {
  std::vector<BlobCursor> cursors;
  int32_t added_columns = 0;
  int32_t deferred = 0; // the fetch prepares each statement on first use
};
