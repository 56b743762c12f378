// The life of log files: creation, deletion, alteration, and the purges of
// session log files when connections start and end.
#pragma once

#include <stdint.h>

#include "core/instance/logfile_descriptor.h"
#include "vlm_dbinstance.h"
#include "vlm_loginfo.h"

// The id table of a record, its owner taken from the record's name: 0 or -66.
int32_t db_log_id_table_of(DB_INSTANCE *instance, const VL_LOGINFO *loginfo, char *table);
// Empties a deleted log file's id table as suits it: its ids alone while
// other session log files share the session table, a pool table through
// the package, else the whole table (inside the caller's transaction rows
// are deleted when mind_transaction, as a truncate would end it).
int32_t db_log_empty_id_table(DB_INSTANCE *instance, const DB_LOGFILE_DESC *d,
                              bool mind_transaction);
// Gives the descriptor's pool table back when no other descriptor keeps
// it, and counts it off the connection.
int32_t db_log_return_pool_table(DB_INSTANCE *instance, DB_LOGFILE_DESC *d);
// A descriptor marked closed taken for a new session log file owner.name:
// the one of that name, else the last standalone one, else the first.
int32_t db_log_reuse_closed(DB_INSTANCE *instance, VL_LOGINFO *loginfo, const char *owner,
                            const char *name, int32_t *same_name, int32_t *reused);
// Before a shared-table log file owner.name is made: a closed descriptor
// of that name loses its table, catalogue row and pool table, and goes.
int32_t db_log_discard_closed(DB_INSTANCE *instance, const char *owner, const char *name);
// Purges the current user's session log files: this connection's own
// (own_connection 1; pool tables are left to DB_log_end), or those whose
// connection is gone (0). 0 or the first failure.
int32_t db_log_purge_session_logfiles(DB_INSTANCE *instance, int32_t own_connection);
// Deletes a log file (DB_log_delete without its first checks).
int32_t db_log_delete_by_name(DB_INSTANCE *instance, const char *logfile);
// The checks that open a change of a log file: the error cleared, log
// files enabled (-44), a record (-66) whose name splits (-66) into an owner
// the current user may act for (-44); owner and name filled.
int32_t db_log_begin_change(DB_INSTANCE *instance, const VL_LOGINFO *loginfo, char *owner,
                            char *name);
