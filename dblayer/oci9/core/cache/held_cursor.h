// Held cursors: statements a connection keeps prepared in fixed slots of its
// cursor cache, and the budget rules every kept statement obeys.
//
// A use of a held cursor:
//   int32_t prepared = 0;
//   status = db_held_cursor_open(instance, slot, sql, binds, defines, sizeof(Buffer), &prepared);
//   if prepared: define and bind into slot->buffer (db_held_cursor_close on failure);
//   set the values in the buffer, execute, fetch;
//   db_held_cursor_done(instance, slot, is_log_file_statement);
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "core/cache/cursor_cache.h"

// Readies a slot for a use. A slot that is not active gets its buffer when
// it has none (buffer_size zeroed bytes; none for 0), its statement prepared
// with the given bind and define counts, a copy of the text for the session
// trace when one is kept, and is counted active in cursors_used; *prepared
// is then 1 and the caller defines and binds into the buffer. An active slot
// is reused (*prepared 0). Each use counts one hit. 0, -12, or the failed
// prepare's status (recorded; the slot stays not active).
int32_t db_held_cursor_open(DB_INSTANCE *instance, HeldCursor *slot, const char *sql, int32_t binds,
                            int32_t defines, size_t buffer_size, int32_t *prepared);
// Closes the slot's statement (after a failed define or bind); the buffer stays.
void db_held_cursor_close(DB_INSTANCE *instance, HeldCursor *slot);
// A define, bind or execution of the slot's statement failed: records its
// Oracle error, closes the statement (the buffer stays) and returns -51.
int32_t db_held_cursor_fail(DB_INSTANCE *instance, HeldCursor *slot);
// Closes the slot's statement and frees its buffer (a statement kept outside
// the cache, at the instance's close).
void db_held_cursor_free(DB_INSTANCE *instance, HeldCursor *slot);
// Ends a use: a log-file statement is closed again when the held-cursor switch
// is on, then the budget check runs.
void db_held_cursor_done(DB_INSTANCE *instance, HeldCursor *slot, bool log_file_statement);

// The budget check after a use: a statement used once is closed again while
// cursors_used exceeds max_cursors; its buffer stays for the next use.
void db_cache_check_max_cursors(DB_INSTANCE *instance, HeldCursor **slot);
// The same check on a kept statement whose words are not laid out as a
// HeldCursor (points-only slots, statements other code keeps).
void db_cache_check_max_cursors_by_sda(DB_INSTANCE *instance, DB_SDA *statement, int32_t *hits,
                                       int32_t *active);
// With the held-cursor switch on, closes a log-file statement after its use
// and frees its buffer.
void db_cache_disable_held_cursor(DB_INSTANCE *instance, HeldCursor **slot);
