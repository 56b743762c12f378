// Row locks on the rows of a registered table: the lock table "L<id>" (one
// row per locked row: ROW_ID and the USER_NAME holding it, unique by row),
// the stream's row-locking mode, and the stream's adds, removes, conflict
// tests and listings, written in batches of literal id lists. No statement
// here commits or rolls back: the caller's transaction does.
#pragma once

#include <stdint.h>

#include "core/stream/parts/row_lock_state.h"
#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"

struct DB_STREAM;

// Lock actions of a stream.
constexpr int32_t DB_ROW_LOCK_ADD = 0x4;
constexpr int32_t DB_ROW_LOCK_REMOVE = 0x10;
// Bit of the row-locking mode: the rows a stream inserts are locked.
constexpr int32_t DB_ROW_LOCK_INSERTED_ROWS = 0x2;

// Batch sizes of a stream's lock statements.
constexpr int32_t DB_ROW_LOCK_DEFAULT_CAPACITY = 150;
constexpr int32_t DB_ROW_LOCK_MAX_CAPACITY = 250;

// 1 when the registration allows row locks, else 0 with the reason: -65 no
// record, -219 id below 1, -224 no row-lock flag, -186 no row-id column,
// -169 a row id not maintained by the system.
int32_t DB_row_lock_is_enable(const VL_REGINFO *registration, int32_t *reason);
// Sets the stream's registration; the status of the row-id column look-up.
int32_t DB_row_lock_set_reginfo(DB_STREAM *stream, const VL_REGINFO *registration);
// Adds mode bits to the stream's mode, each replacing its opposite: -66 for
// bits above 0x1FF or fetch-only without fetch locking; -241 for a lock and
// an unlock bit together or a show filter that contradicts them. The old
// mode stays on failure. *fetch_only tells whether 0x100 is set.
int32_t DB_stream_set_rowlocking(DB_STREAM *stream, int32_t mode, int32_t *fetch_only);
// The stream's row-locking mode: 0, or -65 for a null output.
int32_t DB_stream_get_rowlocking(const DB_STREAM *stream, int32_t *mask);

// Prepares the stream: the registration (null: the stream's), whether ids
// are buffered, the operation mode (kept when below 0), the batch size
// (150 when 0 or less, at most 250) and mode bits to add (none for 0).
int32_t DB_row_lock_init(DB_STREAM *stream, const VL_REGINFO *registration, int32_t buffered,
                         int32_t operation_mode, int32_t capacity, int32_t mode);
// Locks (unlocks) the current user's rows by id. A multiversioned table is
// read in the state (0 or more) with the lineage text (a subquery or list of
// the state's lineage; null keeps the stream's). *row_id names the row that
// failed: -49 another user's lock, -22 no such row; else 0.
int32_t DB_row_lock_add(DB_STREAM *stream, int32_t count, const int32_t *row_ids, int32_t state_id,
                        const char *lineage, int32_t *row_id);
int32_t DB_row_lock_remove_by_ids(DB_STREAM *stream, int32_t count, const int32_t *row_ids,
                                  int32_t state_id, const char *lineage, int32_t *row_id);
// Writes the pending ids: kept on failure, dropped by a conflict of a query
// stream (-49).
int32_t DB_row_lock_flush(DB_STREAM *stream);
// Locks for the current user every row the where clause selects from the
// from source (null: the table); -49 when another user holds one.
int32_t db_row_lock_add_by_query(DB_STREAM *stream, const char *reserved, const char *from,
                                 const char *where);
// Removes one user's locks (null: the current user's) on the rows the
// where clause selects. Another user's locks only for the table's owner or
// the administrator (-25).
int32_t DB_row_lock_remove_by_query(DB_STREAM *stream, const char *user, int32_t state_id,
                                    const char *lineage, const char *select_columns,
                                    const char *from, const char *where);
// -49 with the row's id when another user holds a lock on one of the rows.
int32_t DB_row_lock_conflict_by_query(DB_STREAM *stream, int32_t state_id, const char *lineage,
                                      const char *select_columns, const char *from,
                                      const char *where, int32_t *row_id);
int32_t DB_row_lock_conflict_by_ids(DB_STREAM *stream, int32_t count, const int32_t *row_ids,
                                    int32_t *row_id);
// Lists the locks the where clause on the lock table selects, ordered by
// row id: the ids and users when wanted (freed with one free each; the
// user list is its pointers followed by 32-byte names).
int32_t DB_row_lock_get_where(DB_STREAM *stream, const char *where, int32_t want_ids,
                              int32_t want_users, int32_t *count, int32_t **row_ids, char ***users);
// The locks of one user (any case).
int32_t DB_row_lock_get_by_user(DB_STREAM *stream, const char *user, int32_t *count,
                                int32_t **row_ids, char ***users);
// Flushes what is pending (a failure is logged) and resets every row-lock
// field of the stream.
void db_row_lock_close(DB_STREAM *stream);

// The lock table of a registration in the current schema.
int32_t DB_row_lock_table_create(DB_INSTANCE *instance, const VL_REGINFO *registration);
int32_t DB_row_lock_table_drop(DB_INSTANCE *instance, const VL_REGINFO *registration);
int32_t DB_row_lock_table_truncate(DB_INSTANCE *instance, const VL_REGINFO *registration);
// "owner.L<id>", or "L<id>" without an owner; name holds 226 bytes.
void db_make_row_lock_table_name(int32_t registration_id, const char *owner, char *name);
