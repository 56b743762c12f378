// What a stream keeps of its row locks (versions/row_locks.h takes,
// writes and releases them).
#pragma once

#include <stdint.h>

struct DB_ROW_LOCK_DATA;

// What a stream keeps of its row locks.
struct DB_ROW_LOCK_STATE {
  int32_t mode;           // the row-locking mode, low 9 bits
  int32_t on;             // the registration allows row locks
  int32_t initialised;    // DB_row_lock_init applied the mode and registration
  int32_t actions;        // DB_ROW_LOCK_ADD, DB_ROW_LOCK_REMOVE
  int32_t pending;        // ids buffered, not yet written
  DB_ROW_LOCK_DATA *data; // the rest (versions/row_locks/row_lock_data.h); owned
};
