// What a stream's insert preparation keeps between its calls and rows
// (rows/inserts/insert_state.h): the statement it writes through, the state
// ids of inserts under a state and the flags of the two preparation calls.
#pragma once

#include <stdint.h>

#include "vlm_reginfo.h"

struct EditCacheEntry;

// Edit modes: the statement an insert writes through.
enum : int32_t {
  DB_EDIT_OWN = 0,     // the stream's own insert
  DB_EDIT_ADDS = 1,    // the edit cache entry's adds-table insert
  DB_EDIT_DELETES = 2, // the edit cache entry's deletes-table insert
};

struct DB_INSERT_STATE {
  int32_t edit_mode;
  EditCacheEntry *edit_entry; // the connection's, not owned
  int32_t must_prepare;
  int16_t column_count;    // of the prepared insert
  int32_t state_id;        // 0: the table itself
  VL_REGINFO registration; // of the target (reg_id 0: not registered)
  int32_t *state_ids;      // max_array_size copies of the state id bound to ":s1", owned
  int32_t layer_preset;    // the caller set an SDO layer on the stream for this insert
  int32_t layer_auto_lock_off;
  int32_t has_lob;      // a BLOB, CLOB or NCLOB column, or companion columns
  int32_t buffers_made; // the second preparation call has run
  char *sql;            // the INSERT text, owned: an edit cache statement closed by the cursor
                        // budget is prepared again from it
  int32_t binds;        // the bind count it was prepared with
};
