/* Log files of the DBMS layer: named sets of row ids kept in each owner's
 * schema. The catalogue objects of an owner (VLM_logfiles, VLM_logfile_data,
 * vlm_logfile_lid_gen), the catalogue rows as VL_LOGINFO records, and the
 * look-ups by name, owner and table. */
#ifndef VLM_DBLOG_H
#define VLM_DBLOG_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_error.h"
#include "vlm_loginfo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Bits of VL_LOGINFO.flags as the DBMS layer reads and writes them. */
#define DB_LOG_PERSISTENT       0x01 /* kept when the creating connection ends */
#define DB_LOG_TABLE_TARGET     0x02
#define DB_LOG_LAYER_TARGET     0x04
#define DB_LOG_DELETE_IMMEDIATE 0x08 /* ids removed from the shared table at delete */
#define DB_LOG_STANDALONE_TABLE 0x10 /* ids in a table of the log file alone */
#define DB_LOG_SESSION_TABLE    0x20 /* ids in the connection's session table */
#define DB_LOG_TEMPORARY_TABLE  0x40 /* id table used as stored; no catalogue row */

/* The layer id of a layer log file, kept in the record's reserved word. */
#define DB_LOG_LAYER_ID(loginfo) ((loginfo)->reserved)

/* 0: the catalogue objects are made when a log file first needs them. */
VL_ERROR_CODE DB_log_system_tables_exist(DB_INSTANCE *instance);
/* Makes the current user's catalogue objects, accepting those that exist:
 * 0; -288 (the failed step written to the error log); the status of
 * reading the storage keyword. */
VL_ERROR_CODE DB_log_system_tables_create(DB_INSTANCE *instance);

/* Look-ups; a name is "[owner<sep>]name" where <sep> is '.', or the last of
 * the first of '\\', '|', ',', ':', ';', '!', ' ' found. The open log files
 * of the connection are consulted first. -44 while log files are not
 * enabled; -66 for a missing argument; -43 when nothing matches. */
VL_ERROR_CODE DB_log_get_by_name(DB_INSTANCE *instance, const char *name, VL_LOGINFO *loginfo);
/* The owner's log files (the current user's for a null or empty owner),
 * without session and standalone ones other than the connection's own
 * open ones. The array is malloc'd (null when empty); the caller frees it. */
VL_ERROR_CODE DB_log_get_by_owner(DB_INSTANCE *instance, const char *owner, VL_LOGINFO **loginfos,
                                  int32_t *count);
/* As DB_log_get_by_owner, of the log files on one registered table; the
 * registration's look-up status when the table is not registered. */
VL_ERROR_CODE DB_log_get_by_table(DB_INSTANCE *instance, const char *owner, const char *table,
                                  VL_LOGINFO **loginfos, int32_t *count);

/* SELECT on the owner's catalogue and id sequence, and on the id tables of
 * the connection's open log files, granted to (revoked from) grantee. Only
 * the owner or the administrator VLM may: else -44. The status of the last
 * grant, or the first failure. */
VL_ERROR_CODE DB_log_grant_access(DB_INSTANCE *instance, const char *owner, const char *grantee);
VL_ERROR_CODE DB_log_revoke_access(DB_INSTANCE *instance, const char *owner, const char *grantee);

/* Open log files. A descriptor id (VL_LOG) names a log file the connection
 * has open; ids added and removed through it reach the database in batches
 * of 100, each committed on its own.
 *
 * "<user>.XX<session tag, 8 digits>_<counter>" for a temporary log file; the
 * counter goes up by one. -44 while log files are not enabled; -65. */
VL_ERROR_CODE DB_log_make_name(DB_INSTANCE *instance, char *name);
/* Opens by mode: 0 read (-43 when missing), 1 create or clear, 2 append
 * (-43 when missing), 3 create (-252 when it exists). Writing is for the
 * owner or VLM (-44); -46 while another descriptor of the connection has
 * it open for writing; -252 when it exists on another table. The record
 * comes back as stored (as created). *descriptor stays 0 on a failure. */
VL_ERROR_CODE DB_log_open(DB_INSTANCE *instance, VL_LOGINFO *loginfo, int32_t mode,
                          VL_LOG *descriptor);
/* Writes the buffered ids and closes; the status of that write. -45 for a
 * descriptor not open. */
VL_ERROR_CODE DB_log_close(DB_INSTANCE *instance, VL_LOG descriptor);
/* The record of an open descriptor: -44, -45, -66. */
VL_ERROR_CODE DB_log_get_by_fdes(DB_INSTANCE *instance, VL_LOG descriptor, VL_LOGINFO *loginfo);
/* Ids of 1 or more (others are passed over) added to or removed from the
 * log file of a descriptor opened for writing, a batch of 100 a statement;
 * an add first runs the pending removals and a removal the pending adds.
 * -44 (log files not enabled, a reader), -45 (no such descriptor, no
 * statement), -66 (null ids, negative count), -12, -51. */
VL_ERROR_CODE DB_log_add_id_list(DB_INSTANCE *instance, VL_LOG descriptor, const int32_t *ids,
                                 int32_t count);
VL_ERROR_CODE DB_log_delete_id_list(DB_INSTANCE *instance, VL_LOG descriptor, const int32_t *ids,
                                    int32_t count);
/* Up to maximum further distinct ids of a reader's log file, in no order:
 * 0 while more may follow, -4 once the end was reached (and on every later
 * call, with *count 0); -44 for a writer, -45, -66, -51 (then kept). */
VL_ERROR_CODE DB_log_get_id_list(DB_INSTANCE *instance, VL_LOG descriptor, int32_t maximum,
                                 int32_t *ids, int32_t *count);
/* The number of distinct ids of a log file (a record as a look-up gives
 * it), ids this connection still buffers for it included: -44, -66, -51. */
VL_ERROR_CODE DB_log_count(DB_INSTANCE *instance, const VL_LOGINFO *loginfo, int32_t *count);
/* Keeps one row of each id of the log file, the others moved out of it,
 * and counts it. Only for the owner or VLM (-44); -253 while the
 * connection has it open; -65 for a null argument. */
VL_ERROR_CODE DB_log_sort(DB_INSTANCE *instance, const char *logfile, int32_t *count);
/* Adds the ids (by the target's row-id column) of the rows that tables
 * and where select, or of the target table's rows without tables; the
 * column argument is not used. -44, -45, -66, -51. */
VL_ERROR_CODE DB_log_add_ids_by_query(DB_INSTANCE *instance, VL_LOG descriptor, const char *column,
                                      const char *tables, const char *where);
/* A new log file new_name (an existing one of that name deleted first)
 * with the distinct ids of source, in new_name's owner's catalogue (the
 * owner or VLM only: -44). -253 while the source is open here; the
 * look-up and creation statuses; a failed copy leaves no new log file. */
VL_ERROR_CODE DB_log_copy(DB_INSTANCE *instance, const char *source, const char *new_name);
/* Fills the new log file result with the ids of first and second by
 * operation 1 intersection, 2 union, 3 difference (first's rows without
 * second's ids), 4 symmetric difference, and counts it. A result named as
 * an input replaces it. -66 (nulls, operation, inputs of different
 * targets), -252 (result exists), -253 (an input open here), -44. */
VL_ERROR_CODE DB_log_combine(DB_INSTANCE *instance, const char *first, const char *second,
                             const char *result, int32_t operation, int32_t *count);
/* Creates a log file (flags, name and target from the record; the record
 * comes back completed). A session log file of the current user keeps its
 * ids in a table of its own or of its connection as the server
 * configuration allows; -37 for an unregistered table, -186 for a table
 * target without row-id column. */
VL_ERROR_CODE DB_log_create(DB_INSTANCE *instance, VL_LOGINFO *loginfo);

/* Deletes a log file: -253 while it is open on this connection, -44 for
 * another owner's unless the current user is VLM. A missing log file is no
 * failure. */
VL_ERROR_CODE DB_log_delete(DB_INSTANCE *instance, const char *logfile);
/* Changes a log file's flags to the record's. A session log file made
 * persistent moves its ids into the owner's shared table (one without a
 * catalogue row gets one, with a new id, returned in the record); a
 * persistent one made a session log file is tied to this connection. */
VL_ERROR_CODE DB_log_alter(DB_INSTANCE *instance, VL_LOGINFO *loginfo);

#ifdef __cplusplus
}
#endif

#endif
