// The condition naming the rows of an ordered update by their ids.
#pragma once

#include <stdint.h>

// Ids at most an IN list names; longer lists go through a temporary log file.
constexpr int32_t DB_MAX_IN_LIST_IDS = 150;

// "<column> IN (<id>,<id>,...)" with the ids in the caller's order, malloc'd
// into *where (the caller frees it). 0; -66 for no ids; -12.
int32_t db_make_id_in_list(const char *column, const int32_t *ids, int32_t count, char **where);
