// The scan of an older layout's STATES whose rows carry their own lineage
// (lineage_length and a LONG RAW or BLOB lineage), shared by its two
// variants: one per connection, made at first use.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "core/db_sda.h"
#include "versions/state_scans/state_rows.h"

constexpr int32_t DB_LINEAGE_SLOT_SIZE = 256; // of each row's lineage, fetched with the row
constexpr int32_t DB_ROWID_CHARS = 18;

struct OldStateRowBatch {
  StateRowBatch states;
  int32_t lineage_lengths[DB_STATE_BATCH];
  unsigned char slots[DB_STATE_BATCH][DB_LINEAGE_SLOT_SIZE];
  uint16_t slot_lengths[DB_STATE_BATCH];
  int16_t lineage_null[DB_STATE_BATCH];
  uint16_t return_codes[DB_STATE_BATCH];
  char rowids[DB_STATE_BATCH][DB_ROWID_CHARS];
};

struct OldStateScan {
  bool open = false;
  bool end_of_data = false;
  int32_t rows_left = 0;
  int32_t next_row = 0;
  int32_t rows_fetched = 0;
  // A row's lineage longer than its slot, read again in whole.
  std::vector<unsigned char> overflow;
  DB_SDA statement{};
  DB_SDA rowid_statement{}; // LONG RAW: the lineage of one row by ROWID
  bool rowid_prepared = false;
  char rowid_bind[DB_ROWID_CHARS] = {};
  OldStateRowBatch *batch = nullptr;
  OCILobLocator **locators = nullptr; // BLOB: one per batch row
};

// The connection's scan record, made when it has none; null when memory
// runs out.
OldStateScan *db_old_state_scan_record(DB_INSTANCE *instance);

// The query of a variant: its select list, then "FROM VLM.states" and the
// where clause (no ordering is added).
std::string db_old_state_scan_text(const char *columns, const char *where);

// Ends the scan: statements, locators, batch and overflow released.
void db_old_state_scan_close(OldStateScan *scan);

// Stores the rows of a fetch; 1403 marks the end of the data. 0 or the
// fetch's status.
int32_t db_old_state_scan_take(OldStateScan *scan, int32_t status);

// The record of the current row without its lineage, the row consumed.
int32_t db_old_state_scan_row(OldStateScan *scan, VL_STATEINFO *state);

// What sets a variant apart: its name in the log, its select list of
// `column_count` columns (the state columns and lineage_length first), a
// step readying the new scan before its statement (null when none), the
// defines of its lineage columns, and the hand-out of a row's non-NULL
// lineage.
struct OldStateVariant {
  const char *name;
  const char *columns;
  int32_t column_count;
  int32_t (*ready)(DB_INSTANCE *instance, OldStateScan *scan);
  int32_t (*define_lineage)(OldStateScan *scan);
  int32_t (*lineage)(DB_INSTANCE *instance, OldStateScan *scan, int32_t row, VL_STATEINFO *state);
};

// One step of a variant's scan: DB_SCAN_CLOSE ends it (0), DB_SCAN_OPEN
// opens it on `where` and gives its first row, any other step the next row;
// DB_SCAN_END past the last row, -14 when no scan is open.
int32_t db_old_state_scan_step(DB_INSTANCE *instance, const OldStateVariant &variant, int32_t step,
                               const char *where, VL_STATEINFO *state);

// Records the statement's Oracle error and ends the scan; -51.
int32_t db_old_state_scan_fail(DB_INSTANCE *instance, OldStateScan *scan, DB_SDA *statement);

// Whether a stored lineage of `total` bytes can be one of `count` ids: its
// length and each id take a varLONG of at most VLS_VARLONG_MAX_SIZE bytes.
// The row's bytes beyond its slot are read into room of that size, so a
// longer claim is refused before anything is allocated for it.
bool db_old_state_lineage_size_possible(int64_t total, int32_t count);

// Points the record at a lineage of `available` bytes when its length and
// ids fit them, or at none for a NULL lineage (null) of no ids; else logs
// and records the damage and answers -51.
int32_t db_old_state_scan_hand_out(DB_INSTANCE *instance, const char *variant,
                                   const unsigned char *lineage, int32_t available,
                                   VL_STATEINFO *state);
