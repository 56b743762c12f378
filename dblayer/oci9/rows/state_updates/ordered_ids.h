// The rows of an update or delete under a state named by their ids: in an
// IN list, or in a temporary log file.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_loginfo.h"
#include "vlm_reginfo.h"

// Ids at most an IN list names; longer lists go through a temporary log file.
constexpr int32_t DB_MAX_IN_LIST_IDS = 150;

// "<column> IN (<id>,<id>,...)" with the ids in the caller's order, malloc'd
// into *where (the caller frees it). 0; -66 for no ids; -12.
int32_t db_make_id_in_list(const char *column, const int32_t *ids, int32_t count, char **where);

// Writes the ids into a new temporary log file of the registration's table
// (a table target in immediate delete mode, so its ids go with it) and
// closes it; *log (zero-filled by the caller) is its record. 0; the
// failures of the name, the open, the id writes and the close (the log file
// is then deleted again).
int32_t db_log_ids_in_temporary_logfile(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                        const int32_t *ids, int32_t count, VL_LOGINFO *log);
