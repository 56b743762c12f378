// The connection's scan of STATES (one per connection, made at its first
// use and freed with the connection) and the lineage cache it carries.
#pragma once

#include <stdint.h>

#include <vector>

#include "core/db_sda.h"
#include "versions/state_scans/state_rows.h"

// STATE_LINEAGES in memory, sorted by lineage name, then lineage id.
struct LineageCache {
  std::vector<int32_t> names;
  std::vector<int32_t> ids;
  int32_t cursor = 0; // the first entry of the lineage found last
  bool loaded = false;
};

struct StatesTableScan {
  bool open = false;
  bool end_of_data = false;
  int32_t rows_left = 0;
  int32_t next_row = 0;
  int32_t rows_fetched = 0;
  unsigned char *last_lineage = nullptr; // handed out with the last row
  DB_SDA statement{};
  StateRowBatch *batch = nullptr; // while a scan is open
  LineageCache cache;
};

// The connection's scan record, made when it has none; null when memory
// runs out.
StatesTableScan *db_state_scan_record(DB_INSTANCE *instance);
