// The steps of a stream's insert preparation.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"

struct DB_STREAM;

// Chooses the statement the insert writes through by the stream's edit
// mode and says (inserts.must_prepare) whether it must be prepared: the
// adds insert of the edit cache entry is reused for the same columns
// (count and names, ignoring case) and otherwise left to its streams, the
// stream then preparing its own; the deletes insert is reused once made.
void db_pick_insert_statement(DB_STREAM *stream, int16_t count, const char *const *names);
// Describes the inserted columns of owner.table into the stream's table
// description (the extended list with the companion columns); the three
// columns of a deletes table of an unregistered target get the fixed
// description. 0; the describe's failure.
int32_t db_describe_insert_columns(DB_STREAM *stream, int32_t registration_id, const char *owner,
                                   const char *table, int16_t count, const char *const *names);
// The description of a deletes table's three integer columns. 0; -12.
int32_t db_describe_deletes_columns(DB_STREAM *stream);
// Binds ":s1" of the write statement to the stream's state ids. 0; -51
// (recorded, the statement released).
int32_t db_bind_insert_state_ids(DB_STREAM *stream);
// Readies the write statement for an execution: an edit cache statement
// that the cursor budget closed since is prepared again from the kept text
// (*prepared_again 1; its binds are then to be made again). 0; the
// prepare's status.
int32_t db_insert_statement_ready(DB_STREAM *stream, int32_t *prepared_again);
// Binds the slots of one row to the write statement, LOB columns aside
// (bound row by row), and ":row_id" when the INSERT returns it. 0; the
// failures of the binds.
int32_t db_bind_insert_columns(DB_STREAM *stream);
