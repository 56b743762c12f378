// The log-file statements a connection keeps prepared in held cursors. A
// statement names its owner's schema in its text: a slot prepared for one
// owner is prepared again when another owner's statement is wanted.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "core/cache/held_cursor.h"
#include "core/names/object_names.h"

// The head of every buffer of these slots: the owner of the statement.
struct LogHeldHead {
  char owner[DB_OWNER_NAME_SIZE];
};

// Readies the slot for a use of the owner's statement (sql already holds
// the owner). As db_held_cursor_open; -66 when the owner is no plain
// identifier. The buffer (buffer_size bytes, starting with LogHeldHead)
// then names the owner.
int32_t db_log_held_open(DB_INSTANCE *instance, HeldCursor *slot, const char *owner,
                         const std::string &sql, int32_t binds, int32_t defines, size_t buffer_size,
                         int32_t *prepared);
// Records the kind of the statement about to run for the SQL trace
// (1 select, 2 update, 3 delete, 4 insert).
void db_log_trace_kind(DB_INSTANCE *instance, int32_t kind);
// "<format with the owner>" for a statement of the owner's schema.
std::string db_log_statement(const char *format, const char *owner);
