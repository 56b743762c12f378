// The condition of a where clause a caller gives as text.
#pragma once

// The start of the condition of `clause`: leading blanks and tabs skipped,
// then a leading "where " (any case) with the blanks and tabs after it.
// Null for a null or empty clause and for one with nothing left.
const char *db_leftjust_where_clause(const char *clause);
