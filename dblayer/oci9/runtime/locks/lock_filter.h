// The conditions a lock scan writes after "WHERE": only terms
// "column = value" joined by AND, each column a plain identifier and each
// value an integer or the bind ":state_id", so that no other text reaches
// the query.
#pragma once

// True for such a condition. An empty text passes: it makes a bare WHERE,
// which the query refuses itself.
bool db_lock_filter_is_plain(const char *filter);
