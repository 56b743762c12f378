// Row locks of a stream's writes: the user's locks on rows of a registered
// table, kept in its lock table "L<id>" and written in batches.
//
// The lock tables are not built yet: the operations that touch them answer
// -83.
#pragma once

#include <stdint.h>

#include "vlm_reginfo.h"

struct DB_STREAM;

// Lock actions of a stream.
constexpr int32_t DB_ROW_LOCK_ADD = 0x4;
constexpr int32_t DB_ROW_LOCK_REMOVE = 0x10;
// Bit of the caller's row-locking mask: the rows a stream inserts are locked.
constexpr int32_t DB_ROW_LOCK_INSERTED_ROWS = 0x2;

// What a stream keeps of its row locks.
struct DB_ROW_LOCK_STATE {
  int32_t mode; // the caller's row-locking mask
  int32_t on;
  int32_t initialised;
  int32_t actions; // DB_ROW_LOCK_ADD, DB_ROW_LOCK_REMOVE
  int32_t pending; // locks buffered, not yet written
};

// Prepares the stream's row locking: the registration (null: the stream's),
// the lock mode, the stream operation mode (kept when 0 or more), the batch
// size (150 when 0 or less, at most 250) and the locking flags.
int32_t DB_row_lock_init(DB_STREAM *stream, const VL_REGINFO *registration, int32_t lock_mode,
                         int32_t operation_mode, int32_t batch_size, int32_t flags);
// Adds (removes) the user's locks on the rows of the ids; *conflicts counts
// the rows another user holds.
int32_t DB_row_lock_add(DB_STREAM *stream, int32_t count, const int32_t *row_ids, int32_t state_id,
                        const char *user, int32_t *conflicts);
int32_t DB_row_lock_remove_by_ids(DB_STREAM *stream, int32_t count, const int32_t *row_ids,
                                  int32_t state_id, const char *user, int32_t *conflicts);
// Adds (removes) the user's locks on the rows a query selects: the row ids
// of the tables (null: the stream's table) under the condition.
int32_t db_row_lock_add_by_query(DB_STREAM *stream, const char *tables, const char *where);
int32_t DB_row_lock_remove_by_query(DB_STREAM *stream, const char *tables, const char *where);
// Writes the pending adds and removes.
int32_t DB_row_lock_flush(DB_STREAM *stream);
// The stream's row-locking mask: 0, or -65 for a null output.
int32_t DB_stream_get_rowlocking(const DB_STREAM *stream, int32_t *mask);
