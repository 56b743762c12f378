// The log-file catalogue of each owner: its objects (VLM_logfiles,
// VLM_logfile_data, vlm_logfile_lid_gen), its rows and the look-ups that
// turn rows into VL_LOGINFO records. Record arrays are malloc'd, grown as
// rows arrive, and freed by the caller.
#pragma once

#include <stdint.h>

#include "dbtune/logfile_config.h"
#include "vlm_dbinstance.h"
#include "vlm_dbnames.h"
#include "vlm_loginfo.h"

// Status of an Oracle code: 942 -37, 955 -62, 1403 -43, 1031 -44, 1418 -64,
// 0 stays 0, any other -51.
int32_t db_log_map_ora_error(int32_t ora);
// Runs one statement once (db_execute_ddlsql) and maps its Oracle code.
int32_t db_log_execute_sql(DB_INSTANCE *instance, const char *sql, int32_t log, int32_t mode);
// Prepares and executes once without fetching: 0 (also for an unused
// sequence's currval), -66 for a null text, else -51 (recorded).
int32_t db_log_probe_statement(DB_INSTANCE *instance, const char *sql);

// 0 when the current user's three catalogue objects answer, else -37.
int32_t db_log_system_tables_check(DB_INSTANCE *instance);
// Makes the current user's catalogue objects: 0, -288, or the status of
// reading the storage keyword.
int32_t db_log_create_system_tables(DB_INSTANCE *instance);
// The two indexes and the statistics of the shared id table; without a
// configuration the keyword is read here. 0 or -288.
int32_t db_log_create_data_indexes(DB_INSTANCE *instance, const DB_LOGFILE_CONFIG *config);

// Splits a log-file name (see DB_log_get_by_name) into database, owner
// (DB_OWNER_NAME_SIZE bytes, upper case; default_owner or the current user
// when none) and name (DB_TABLE_NAME_SIZE). -66 for a null name.
int32_t db_log_split_name(DB_INSTANCE *instance, const char *logfile, const char *default_owner,
                          char *database, char *owner, char *name);
// Who may create, alter, delete, grant and revoke the owner's log files:
// the owner, or the administrator VLM. 0 or -44.
int32_t db_log_check_owner(DB_INSTANCE *instance, const char *owner);

// The next value of the owner's id sequence: 0 or -51 (recorded); -66 for
// a null output.
int32_t db_log_next_logfile_id(DB_INSTANCE *instance, const char *owner, int32_t *id);
// Writes the catalogue row of a new log file with a new id; the record
// then holds the plain name, the id as logfile id and data id, and the
// session tag written. -37 when the owner has no sequence or catalogue;
// -51 (recorded).
int32_t db_log_insert_logfile_row(DB_INSTANCE *instance, const char *owner, const char *name,
                                  VL_LOGINFO *loginfo);
// Renames the row of a log-file id to the plain part of a qualified name.
int32_t db_log_rename_logfile_row(DB_INSTANCE *instance, const char *name, int32_t logfile_id);
// Deletes the named row, or the shared table's ids under a data id. A
// missing row is no failure. 0 or -51 (recorded).
int32_t db_log_delete_row_by_name(DB_INSTANCE *instance, const char *owner, const char *name);
int32_t db_log_delete_shared_ids(DB_INSTANCE *instance, const char *owner, int32_t data_id);

// Lists the owner's catalogue (the current user's for an empty owner),
// with the condition where (none when empty) whose ":log_name", when
// bound_name is given, takes that value. Without the id-table columns
// session and standalone log files are left out. -37 without catalogue;
// -51 (recorded); -12.
int32_t db_log_select_logfiles(DB_INSTANCE *instance, const char *owner, const char *where,
                               const char *bound_name, int32_t id_table_columns,
                               VL_LOGINFO **loginfos, int32_t *count);
// The owner's row of a plain name, with the id-table columns. -37 without
// catalogue.
int32_t db_log_select_by_name(DB_INSTANCE *instance, const char *owner, const char *name,
                              VL_LOGINFO **loginfos, int32_t *count);
// Appends the connection's open log files that match: by name, else by
// owner, else by registration id (1 or more), else by data id (1 or more).
int32_t db_log_find_open(DB_INSTANCE *instance, const char *logfile, const char *owner,
                         int32_t registration_id, int32_t data_id, VL_LOGINFO **loginfos,
                         int32_t *count);
// The current user's log file under a data id: -44, -66, -43 or 0.
int32_t db_log_get_by_data_id(DB_INSTANCE *instance, int32_t data_id, VL_LOGINFO *loginfo);

// Records of a listing, freed when it goes.
struct DbLogRecords {
  VL_LOGINFO *loginfos = nullptr;
  int32_t count = 0;
  DbLogRecords() = default;
  DbLogRecords(const DbLogRecords &) = delete;
  DbLogRecords &operator=(const DbLogRecords &) = delete;
  ~DbLogRecords();
};

// Appends a copy of a record to an array: 0 or -12.
int32_t db_log_append_record(VL_LOGINFO **loginfos, int32_t *count, const VL_LOGINFO &loginfo);
