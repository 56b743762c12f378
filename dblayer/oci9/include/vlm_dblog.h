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

#ifdef __cplusplus
}
#endif

#endif
