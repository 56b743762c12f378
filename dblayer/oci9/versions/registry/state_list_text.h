// The two forms of a text naming states: decimal ids joined by "," or one
// SELECT of state ids.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

// Subqueries longer than this do not fit their statement.
constexpr size_t DB_STATE_SUBQUERY_MOST = 441;

// The ids of "7,9,12" into *ids; false for anything else (a sign, a blank,
// an empty id, a value beyond 32 bits).
bool db_state_list_ids(const char *text, std::vector<int32_t> *ids);
// True for one SELECT (blanks before it allowed) that is one clause and
// fits its statement.
bool db_state_list_is_subquery(const char *text);
