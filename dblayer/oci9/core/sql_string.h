// Generated SQL assembled piece by piece: a text that grows in blocks of
// 2048 bytes or, in a caller's fixed buffer, refuses what does not fit; and
// the per-connection pool of growable texts that streams borrow.
#pragma once

#include <stdint.h>

struct DB_INSTANCE;

constexpr int32_t DB_SQL_TOO_LONG =
    -250; // "Operation generated a SQL statement too long to process"
constexpr uint32_t DB_SQL_UNBOUNDED = 0x7fffffff;

struct SQLstring {
  char *text; // zero-terminated; null while capacity is 0
  uint32_t length;
  uint32_t capacity;
  int32_t growable;
  int32_t multi_line; // 1: an end of line appends "\n" (VLMPRETTYSQL is set)
  int32_t unchecked;  // 1: a caller's buffer declared unbounded
};

// An empty growable text (no buffer yet), multi-line when VLMPRETTYSQL is
// set; its buffer is freed with free.
SQLstring db_SQLstring_growable();
// A caller's own buffer of `size` bytes (DB_SQL_UNBOUNDED: unchecked),
// emptied; its length starts at 1, which keeps room for the terminator.
SQLstring db_SQLstring_fixed(char *buffer, uint32_t size);

// Appends a text; a null or empty one changes nothing. 0, -250 when a fixed
// buffer would overflow, -12 when growing fails (the string is unchanged).
int32_t db_SQLstring_concat(SQLstring *string, const char *text);
// Appends "\n" to a multi-line string; else nothing.
int32_t db_SQLstring_eol(SQLstring *string);
// Appends each text up to the terminating null, then ends the line; the
// first failure stops it.
int32_t db_SQLstring_addline(SQLstring *string, ...) __attribute__((sentinel));

constexpr int32_t DB_SQL_TEXT_COUNT = 5;

struct SQLstringPoolEntry {
  int32_t in_use;
  SQLstring string;
  SQLstringPoolEntry *next;
};

// The pool a connection keeps: its first entry with the further entries
// linked behind it, and the five work texts that streams reset when they
// start and end an operation: the state-lineage conditions of
// core/instance/sl_conditions.h.
struct SQLstringPool {
  SQLstringPoolEntry first;
  SQLstring texts[DB_SQL_TEXT_COUNT];
};

// Hands out a free pooled string (emptied, its buffer kept from an earlier
// user); *string is null on failure. 0 or -12.
int32_t db_get_SQLstring(DB_INSTANCE *instance, SQLstring **string);
// Gives a pooled string back; a string the pool does not hold is ignored.
void db_release_SQLstring(DB_INSTANCE *instance, SQLstring *string);
// Frees the work texts and makes each an empty growable text again.
void db_reset_SQLstring_texts(DB_INSTANCE *instance);
// Frees every pooled buffer and entry and the work texts; 0.
int32_t db_free_SQLstring_pool(DB_INSTANCE *instance);
