// The statement a stream's insert writes through (its own, or the adds or
// deletes insert of the registration's edit cache entry) and the release of
// what the insert preparation keeps (its record, DB_INSERT_STATE:
// core/stream/parts/insert_state.h).
#pragma once

#include <stdint.h>

#include "core/stream/parts/insert_state.h"

struct DB_STREAM;

// Points the stream's next insert at the registration's edit cache entry
// (made when missing) with edit mode 1 or 2. 0; -12.
int32_t db_insert_use_edit_cache(DB_STREAM *stream, int32_t registration_id, int32_t edit_mode);
// Ends the stream's insert: the state ids and the edit-mode link go; the
// edit cache statements stay with the connection.
void db_insert_state_release(DB_STREAM *stream);
