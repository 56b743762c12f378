// The connection's scan of STATES (one per connection, made at its first
// use and freed with the connection) and the lineage cache it carries.
#pragma once

#include <stdint.h>

#include <vector>

#include "core/cache/cursor_cache.h"
#include "core/db_sda.h"
#include "versions/state_scans/state_rows.h"

// STATE_LINEAGES in memory, sorted by lineage name, then lineage id.
struct LineageCache {
  std::vector<int32_t> names;
  std::vector<int32_t> ids;
  int32_t cursor = 0; // the first entry of the lineage found last
  bool loaded = false;
};

// The queries of single STATES rows, each kept in a held cursor.
enum StateWhereKind : int32_t {
  DB_STATE_BY_ID = 0,
  DB_STATE_BY_PARENT = 1,
  DB_STATE_OF_VERSION = 2, // the state is some version's current state
};
constexpr int32_t DB_STATE_WHERE_KINDS = 3;

// The connection's scan of the states of one lineage between two ids.
struct StateRangeScan {
  HeldCursor query{}; // its buffer holds the batch and the bound values
  bool open = false;
  bool end_of_data = false;
  int32_t rows_left = 0;
  int32_t next_row = 0;
  int32_t rows_fetched = 0;
  unsigned char *last_lineage = nullptr; // handed out with the last row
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
  HeldCursor by_where[DB_STATE_WHERE_KINDS]{};
  StateRangeScan range;
};

// The connection's scan record, made when it has none; null when memory
// runs out.
StatesTableScan *db_state_scan_record(DB_INSTANCE *instance);
