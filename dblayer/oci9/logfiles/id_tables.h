// Writes on log-file id tables and catalogue rows, each one autonomous
// block that commits apart from the caller's transaction. Every failure is
// recorded on the instance and gives -51, unless said otherwise.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_loginfo.h"

// True when the record's id table has a logfile_data_id column: every one
// but a standalone table of its own (not a pool table).
bool db_log_has_data_id_column(const VL_LOGINFO &loginfo);
// True for an id table this code makes, "owner.<name>" with a plain owner
// and <name> one of VLM_logfile_data, VLM_session_<n>, VLM_logdata<n>_<m>,
// VLM_logpool_<n> (case ignored). Statements on id tables act on no other
// name: -66 and a line in the error log.
bool db_log_is_id_table_name(const char *table);

int32_t db_log_truncate_id_table(DB_INSTANCE *instance, const char *table);
// "DROP TABLE" of an id table (with log, the statement logged on failure):
// 0, -66 (refused), the mapped Oracle status.
int32_t db_log_drop_id_table(DB_INSTANCE *instance, const char *table, int32_t log = 1);
// "TRUNCATE TABLE ... REUSE STORAGE" run once, not as an autonomous block.
int32_t db_log_truncate_in_transaction(DB_INSTANCE *instance, const char *table);
int32_t db_log_delete_all_ids(DB_INSTANCE *instance, const char *table);
int32_t db_log_delete_data_id_rows(DB_INSTANCE *instance, const char *table, int32_t data_id);
// On a catalogue table "owner.VLM_logfiles".
int32_t db_log_delete_row_by_id(DB_INSTANCE *instance, const char *catalogue, int32_t logfile_id);
int32_t db_log_set_data_id(DB_INSTANCE *instance, const char *catalogue, int32_t data_id,
                           int32_t logfile_id);
int32_t db_log_set_flags(DB_INSTANCE *instance, const char *catalogue, int32_t flags,
                         int32_t logfile_id);
// Copies the source log file's ids from source into target (which has
// both columns) under data_id.
int32_t db_log_copy_ids(DB_INSTANCE *instance, const char *target, const char *source,
                        const VL_LOGINFO &source_loginfo, int32_t data_id);
// Copies the distinct ids of one log file into another's id table, under
// the target's data id.
int32_t db_log_copy_distinct_ids(DB_INSTANCE *instance, const char *source_owner,
                                 const char *target_owner, const VL_LOGINFO &source,
                                 const VL_LOGINFO &target);
// Removes every id of a log file as suits its id table; a log file of the
// shared table in deferred mode gets a new data id (record and catalogue
// row) and its old rows wait for the orphan purge.
int32_t db_log_clear_ids(DB_INSTANCE *instance, const char *owner, VL_LOGINFO *loginfo);
// Deletes the rows of the owner's shared table that no catalogue row
// refers to: 0 (also without log-file tables) or the mapped status.
int32_t db_log_purge_orphan_ids(DB_INSTANCE *instance, const char *owner);
// The session tag of a catalogue row.
int32_t db_log_set_session_tag(DB_INSTANCE *instance, const char *catalogue, int32_t tag,
                               int32_t logfile_id);
// The catalogue rows of a connection's session log files.
int32_t db_log_delete_session_rows(DB_INSTANCE *instance, const char *catalogue, int32_t tag);
