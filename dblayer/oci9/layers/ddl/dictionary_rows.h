// Rows of a dictionary query about one of the connected user's tables,
// fetched one at a time into text columns.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "vlm_dbinstance.h"

// One fetched row: each column's text ("" for NULL), whether it came back
// cut to its define's size, and its NULL flag.
struct DB_DICTIONARY_ROW {
  std::vector<std::string> values;
  std::vector<bool> truncated;
  std::vector<bool> null;
};

// Runs sql with its binds (":name", value) and calls row() for each row
// with columns of the given define sizes; a non-zero result of row() ends
// the walk and is returned. 0; -51 (recorded); a failed preparation's
// status; -12.
int32_t db_dictionary_rows(DB_INSTANCE *instance, const char *sql,
                           const std::vector<std::pair<const char *, std::string>> &binds,
                           const std::vector<int32_t> &sizes,
                           const std::function<int32_t(const DB_DICTIONARY_ROW &)> &row);
