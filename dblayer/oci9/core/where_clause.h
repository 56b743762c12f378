// The condition of a where clause a caller gives as text.
#pragma once

#include <stdint.h>

// True for a null text, an empty one, or one of blanks, tabs and newlines
// only.
bool db_is_string_empty(const char *text);

// True when the text is one clause: quoted texts and quoted names closed,
// no ";" and no comment outside them, parentheses balanced.
bool db_is_one_clause(const char *text);

// The start of the condition of `clause`: leading blanks and tabs skipped,
// then a leading "where " (any case) with the blanks and tabs after it.
// Null for a null or empty clause and for one with nothing left.
const char *db_leftjust_where_clause(const char *clause);

extern "C" {
// Appends a caller's constraint to the statement in `sql`, whose buffer
// holds the result: a blank, then "and " and the condition (a leading
// "where " dropped), or a constraint that begins with "order", "group" or
// "union" unchanged. The constraint must be one clause: a ";" or a comment
// outside quotes, or an unbalanced quote or parenthesis, gives -66 and
// nothing is appended. An empty constraint appends nothing. 0 or -66.
int32_t DB_sql_append_constraint(char *sql, const char *constraint);
}
