/* Log files: named sets of row ids of one table or layer that the worker
 * keeps. The log info record's operations (VL_loginfo_*, no connection
 * needed) and the log requests (VL_log_*), by name and descriptor or by
 * log info record. Each VL_x calls VL_x_API. A request checks its handle
 * first (its codes are returned without touching the connection), then
 * its arguments; a failed transfer of a value is -10, of a record the
 * channel's result, of a list -10 (-13 when the channel ran out of
 * memory). Statuses of the worker pass through; VL_log_count,
 * VL_log_sort, VL_log_count_ids and VL_log_combine answer a count in place
 * of 0. Names copied out end inside VL_LOG_NAME_SIZE bytes. */
#ifndef VLM_LOG_API_H
#define VLM_LOG_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_loginfo.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Open modes of VL_log_open and VL_log_open_log. */
#define VL_LOG_OPEN_READ    0 /* reading ids (VL_log_get_id_list) */
#define VL_LOG_OPEN_REPLACE 1 /* adding ids to a new or emptied log file */
#define VL_LOG_OPEN_APPEND  2 /* adding ids to an existing log file */
#define VL_LOG_OPEN_CREATE  3 /* adding ids to a log file that must be new */

/* Operations of VL_log_combine. */
#define VL_LOG_COMBINE_INTERSECTION         1
#define VL_LOG_COMBINE_UNION                2
#define VL_LOG_COMBINE_DIFFERENCE           3
#define VL_LOG_COMBINE_SYMMETRIC_DIFFERENCE 4

/* Delete modes of a log info record. */
#define VL_LOGFILE_DELETE_MODE_DEFER     0
#define VL_LOGFILE_DELETE_MODE_IMMEDIATE 1

/* Largest number of ids the worker answers in one exchange of
 * VL_log_get_id_list. */
#define VL_LOG_IDS_PER_EXCHANGE 1000

/* Record operations. -249 for a record that is not live, then -65 for a
 * null output. */
/* A fresh record: temporary, table target, immediate delete mode. -13
 * when it cannot be allocated. */
VL_ERROR_CODE VL_loginfo_create(VL_LOGINFO **loginfo);
VL_ERROR_CODE VL_loginfo_create_API(VL_LOGINFO **loginfo);
/* Frees a live record; anything else (NULL, a freed record) is left. */
void VL_loginfo_free(VL_LOGINFO *loginfo);
void VL_loginfo_free_API(VL_LOGINFO *loginfo);
VL_ERROR_CODE VL_loginfo_duplicate(const VL_LOGINFO *src_loginfo, VL_LOGINFO *tgt_loginfo);
VL_ERROR_CODE VL_loginfo_duplicate_API(const VL_LOGINFO *src_loginfo, VL_LOGINFO *tgt_loginfo);
/* Frees a list of VL_log_get_by_owner or VL_log_get_by_table; nothing
 * for NULL, a count below 1 or a list whose first record is not live. */
void VL_loginfo_free_list(VL_LOGINFO **loginfo_list, int32_t count);
void VL_loginfo_free_list_API(VL_LOGINFO **loginfo_list, int32_t count);
VL_ERROR_CODE VL_loginfo_get_id(const VL_LOGINFO *loginfo, int32_t *log_id);
VL_ERROR_CODE VL_loginfo_get_id_API(const VL_LOGINFO *loginfo, int32_t *log_id);
/* name holds VL_LOG_NAME_SIZE bytes. */
VL_ERROR_CODE VL_loginfo_get_name(const VL_LOGINFO *loginfo, char *name);
VL_ERROR_CODE VL_loginfo_get_name_API(const VL_LOGINFO *loginfo, char *name);
/* VL_LOG_TARGET_*; the table holds VL_LOG_NAME_SIZE bytes, the column
 * VL_LOG_COLUMN_SIZE. */
VL_ERROR_CODE VL_loginfo_get_target_object(const VL_LOGINFO *loginfo, int32_t *target_type,
                                           char *table_specifier, char *spatial_column);
VL_ERROR_CODE VL_loginfo_get_target_object_API(const VL_LOGINFO *loginfo, int32_t *target_type,
                                               char *table_specifier, char *spatial_column);
VL_ERROR_CODE VL_loginfo_get_delete_mode(const VL_LOGINFO *loginfo, int32_t *delete_mode);
VL_ERROR_CODE VL_loginfo_get_delete_mode_API(const VL_LOGINFO *loginfo, int32_t *delete_mode);
/* 1 for a live persistent record, else 0. */
int32_t VL_loginfo_is_persistent(const VL_LOGINFO *loginfo);
int32_t VL_loginfo_is_persistent_API(const VL_LOGINFO *loginfo);
/* Keeps at most 225 characters. */
VL_ERROR_CODE VL_loginfo_set_name(VL_LOGINFO *loginfo, const char *name);
VL_ERROR_CODE VL_loginfo_set_name_API(VL_LOGINFO *loginfo, const char *name);
/* -65 for a type other than VL_LOG_TARGET_* or a null table; -66 for a
 * layer target without a column. */
VL_ERROR_CODE VL_loginfo_set_target_object(VL_LOGINFO *loginfo, int32_t target_type,
                                           const char *table_specifier, const char *spatial_column);
VL_ERROR_CODE VL_loginfo_set_target_object_API(VL_LOGINFO *loginfo, int32_t target_type,
                                               const char *table_specifier,
                                               const char *spatial_column);
/* Non-zero: persistent; 0: temporary (the worker's bits cleared too). */
VL_ERROR_CODE VL_loginfo_set_persistence(VL_LOGINFO *loginfo, int32_t is_persistent);
VL_ERROR_CODE VL_loginfo_set_persistence_API(VL_LOGINFO *loginfo, int32_t is_persistent);
/* VL_LOGFILE_DELETE_MODE_*, else -66. */
VL_ERROR_CODE VL_loginfo_set_delete_mode(VL_LOGINFO *loginfo, int32_t delete_mode);
VL_ERROR_CODE VL_loginfo_set_delete_mode_API(VL_LOGINFO *loginfo, int32_t delete_mode);

/* By name and descriptor. Null names are -43 unless told otherwise. */
/* Request 15. lfname, table and fd_ptr not null (-65); mode 0 on a 3.0
 * channel -66. The table is sent in modes 1 and 3; in mode 2 the log
 * file's table comes back into table (VL_LOG_NAME_SIZE bytes). */
VL_ERROR_CODE VL_log_open(VL_CONNECTION *handle, const char *lfname, char *table, int32_t mode,
                          int32_t type, VL_LOG *fd_ptr);
VL_ERROR_CODE VL_log_open_API(VL_CONNECTION *handle, const char *lfname, char *table, int32_t mode,
                              int32_t type, VL_LOG *fd_ptr);
/* Request 16. */
VL_ERROR_CODE VL_log_close(VL_CONNECTION *handle, VL_LOG fdes);
VL_ERROR_CODE VL_log_close_API(VL_CONNECTION *handle, VL_LOG fdes);
/* Request 17. */
VL_ERROR_CODE VL_log_delete(VL_CONNECTION *handle, const char *lfname);
VL_ERROR_CODE VL_log_delete_API(VL_CONNECTION *handle, const char *lfname);
/* Request 34: the number of distinct ids. */
VL_ERROR_CODE VL_log_count(VL_CONNECTION *handle, VL_LOG fdes);
VL_ERROR_CODE VL_log_count_API(VL_CONNECTION *handle, VL_LOG fdes);
/* Request 33: duplicates removed; the number of ids left. */
VL_ERROR_CODE VL_log_sort(VL_CONNECTION *handle, const char *lfname);
VL_ERROR_CODE VL_log_sort_API(VL_CONNECTION *handle, const char *lfname);
/* Request 18; an id of 0 or less is -22. */
VL_ERROR_CODE VL_log_add_id(VL_CONNECTION *handle, VL_LOG fdes, int32_t fid);
VL_ERROR_CODE VL_log_add_id_API(VL_CONNECTION *handle, VL_LOG fdes, int32_t fid);
/* Request 19; idbuf not null (-65). */
VL_ERROR_CODE VL_log_add_id_list(VL_CONNECTION *handle, VL_LOG fdes, int32_t num_ids,
                                 const int32_t *idbuf);
VL_ERROR_CODE VL_log_add_id_list_API(VL_CONNECTION *handle, VL_LOG fdes, int32_t num_ids,
                                     const int32_t *idbuf);
/* Request 38; type VL_LOG_PERSISTENCE_ON or _OFF, else -66. */
VL_ERROR_CODE VL_log_set_type(VL_CONNECTION *handle, const char *logfile, int32_t type);
VL_ERROR_CODE VL_log_set_type_API(VL_CONNECTION *handle, const char *logfile, int32_t type);
/* Request 39: logfile12 (not null, -65) made from the two by the
 * operation (1 to 4, else -66); the number of its ids. */
VL_ERROR_CODE VL_log_combine(VL_CONNECTION *handle, const char *logfile1, const char *logfile2,
                             const char *logfile12, int32_t operation);
VL_ERROR_CODE VL_log_combine_API(VL_CONNECTION *handle, const char *logfile1, const char *logfile2,
                                 const char *logfile12, int32_t operation);
/* Request 40; two equal names are 0 without a request. */
VL_ERROR_CODE VL_log_copy(VL_CONNECTION *handle, const char *oldlogfile, const char *newlogfile);
VL_ERROR_CODE VL_log_copy_API(VL_CONNECTION *handle, const char *oldlogfile,
                              const char *newlogfile);
/* Request 41: a name unique for the connection into logfile
 * (VL_LOG_NAME_SIZE bytes). */
VL_ERROR_CODE VL_log_make_name(VL_CONNECTION *handle, char *logfile);
VL_ERROR_CODE VL_log_make_name_API(VL_CONNECTION *handle, char *logfile);

/* By log info record. Every record read from the worker is tagged live
 * again. */
/* Request 150; loginfo completed by the worker. */
VL_ERROR_CODE VL_log_open_log(VL_CONNECTION *connection, VL_LOGINFO *loginfo, int32_t mode,
                              VL_LOG *log);
VL_ERROR_CODE VL_log_open_log_API(VL_CONNECTION *connection, VL_LOGINFO *loginfo, int32_t mode,
                                  VL_LOG *log);
/* Request 151. */
VL_ERROR_CODE VL_log_get_by_name(VL_CONNECTION *connection, const char *logfile_name,
                                 VL_LOGINFO *loginfo);
VL_ERROR_CODE VL_log_get_by_name_API(VL_CONNECTION *connection, const char *logfile_name,
                                     VL_LOGINFO *loginfo);
/* Requests 152 and 153: the log files of an owner (the connected user's
 * for NULL), of all tables or of one. A list of live records freed with
 * VL_loginfo_free_list and its count; on every failure after the count
 * the list is NULL and the count 0 (-13 when it cannot be allocated, its
 * records read and dropped). */
VL_ERROR_CODE VL_log_get_by_owner(VL_CONNECTION *connection, const char *owner,
                                  VL_LOGINFO ***loginfo_list_addr, int32_t *count_addr);
VL_ERROR_CODE VL_log_get_by_owner_API(VL_CONNECTION *connection, const char *owner,
                                      VL_LOGINFO ***loginfo_list_addr, int32_t *count_addr);
VL_ERROR_CODE VL_log_get_by_table(VL_CONNECTION *connection, const char *log_owner,
                                  const char *table, VL_LOGINFO ***loginfo_list_addr,
                                  int32_t *count_addr);
VL_ERROR_CODE VL_log_get_by_table_API(VL_CONNECTION *connection, const char *log_owner,
                                      const char *table, VL_LOGINFO ***loginfo_list_addr,
                                      int32_t *count_addr);
/* Request 154; descriptor 0 is -65. */
VL_ERROR_CODE VL_log_get_open_log_info(VL_CONNECTION *connection, VL_LOG log, VL_LOGINFO *loginfo);
VL_ERROR_CODE VL_log_get_open_log_info_API(VL_CONNECTION *connection, VL_LOG log,
                                           VL_LOGINFO *loginfo);
/* Request 155; loginfo completed by the worker. */
VL_ERROR_CODE VL_log_create(VL_CONNECTION *connection, VL_LOGINFO *loginfo);
VL_ERROR_CODE VL_log_create_API(VL_CONNECTION *connection, VL_LOGINFO *loginfo);
/* Request 156. */
VL_ERROR_CODE VL_log_alter(VL_CONNECTION *connection, const VL_LOGINFO *loginfo);
VL_ERROR_CODE VL_log_alter_API(VL_CONNECTION *connection, const VL_LOGINFO *loginfo);
/* Request 157: the number of distinct ids. The record is checked before
 * the error record is cleared. */
VL_ERROR_CODE VL_log_count_ids(VL_CONNECTION *connection, const VL_LOGINFO *loginfo);
VL_ERROR_CODE VL_log_count_ids_API(VL_CONNECTION *connection, const VL_LOGINFO *loginfo);
/* Request 158, repeated: the ids of a log file open in mode 0 into idbuf
 * (room for max_num_ids, above 0, else -66), in exchanges of at most
 * VL_LOG_IDS_PER_EXCHANGE ids. 0 when idbuf is full (more may follow on
 * the next call), -4 when every id has come; *num_ids counts the ids
 * delivered, those of a failed call included. */
VL_ERROR_CODE VL_log_get_id_list(VL_CONNECTION *connection, VL_LOG log, int32_t max_num_ids,
                                 int32_t *num_ids, int32_t *idbuf);
VL_ERROR_CODE VL_log_get_id_list_API(VL_CONNECTION *connection, VL_LOG log, int32_t max_num_ids,
                                     int32_t *num_ids, int32_t *idbuf);
/* Request 159; idbuf not null (-65). */
VL_ERROR_CODE VL_log_delete_id_list(VL_CONNECTION *handle, VL_LOG fdes, int32_t num_ids,
                                    const int32_t *idbuf);
VL_ERROR_CODE VL_log_delete_id_list_API(VL_CONNECTION *handle, VL_LOG fdes, int32_t num_ids,
                                        const int32_t *idbuf);
/* Requests 192 and 193: a DBMS user's access to the tables behind an
 * owner's log files; both names not null (-65). */
VL_ERROR_CODE VL_log_grant_access(VL_CONNECTION *connection, const char *logfiles_owner,
                                  const char *dbms_user);
VL_ERROR_CODE VL_log_grant_access_API(VL_CONNECTION *connection, const char *logfiles_owner,
                                      const char *dbms_user);
VL_ERROR_CODE VL_log_revoke_access(VL_CONNECTION *connection, const char *logfiles_owner,
                                   const char *dbms_user);
VL_ERROR_CODE VL_log_revoke_access_API(VL_CONNECTION *connection, const char *logfiles_owner,
                                       const char *dbms_user);

#ifdef __cplusplus
}
#endif

#endif
