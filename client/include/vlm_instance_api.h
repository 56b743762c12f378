/* Instance administration: the status, configuration, users, statistics,
 * locks and variables of a whole instance, and its control (pause, resume,
 * stop, start), read from its listener without a connection
 * (VL_instance_*), or from the worker of an open connection
 * (VL_connection_get_instance_*, requests 236 to 244, workers of release
 * 90000 and later). Each VL_x calls VL_x_API.
 *
 * A null or empty instance is VLMINSTANCE, else "ovra_vlm". Each call to
 * the listener opens its own socket, sends one command over an XDR record
 * stream and closes it again. An instance string "vlm:<dbms>:..." names a
 * direct-connect instance, which has no listener: its status, configuration
 * and pause and resume are answered on this host, the status and the pause
 * and resume through the DBMS layer library of <home>/lib (home: VLMHOME,
 * else KELHOME, else LMOHOME), which must belong to the user or root and be
 * writable by no one else, as its folder.
 *
 * Lists belong to the caller: user, statistics and lock lists are one array
 * of records (VL_instance_free_*), variables an array of count + 1 strings
 * ending with NULL (VL_instance_free_variables), object locks one block of
 * pointers and records (VL_objectlock_free_list). A failed list call
 * answers NULL and 0. A negative count from the listener or the worker is
 * its status. */
#ifndef VLM_INSTANCE_API_H
#define VLM_INSTANCE_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_instance_records.h"
#include "vlm_release.h"
#include "vlm_table_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Options of VL_instance_control: 1, 4 (stop the worker `pid`) and 5 are
 * commands of the listener; 2 pauses and 3 resumes the instance (the
 * status VL_INSTANCE_BLOCKING or VL_INSTANCE_ACCEPTING); 6 starts the
 * listener on the host `server`. */
#define VL_INSTANCE_CONTROL_PAUSE  2
#define VL_INSTANCE_CONTROL_RESUME 3
#define VL_INSTANCE_CONTROL_STOP   4
#define VL_INSTANCE_CONTROL_START  6

/* What the DBMS layer library of a direct-connect instance exports, looked
 * up by these names. The release fills the record of the DBMS layer; the
 * status takes the password scrambled for the release of the instance's
 * status and an option (2 sets the instance blocking, any other accepting)
 * and answers 0 or a status. */
#define VLS_DBMS_GET_RELEASE_NAME "VLS_get_release"
#define VLS_DBMS_SET_STATUS_NAME  "VLS_set_status"
typedef VL_ERROR_CODE (*VLS_DBMS_GET_RELEASE)(VL_RELEASE *release);
typedef VL_ERROR_CODE (*VLS_DBMS_SET_STATUS)(const char *scrambled_password, int32_t option);

/* Listener command 500 with the handshake; for a direct-connect instance
 * (server may be NULL) the DBMS layer's release, 1 connection, accepting.
 * -65 null status (or server), -88 an answer of another form, -101 no
 * listener, -324 no usable DBMS layer library. */
VL_ERROR_CODE VL_instance_status(const char *server, const char *instance,
                                 VL_INSTANCE_STATUS *status);
VL_ERROR_CODE VL_instance_status_API(const char *server, const char *instance,
                                     VL_INSTANCE_STATUS *status);
/* Command 501, tried in the current, 8.3, 8.0.1 and 3.0 forms (a socket
 * each) while an attempt gives -88; a direct-connect instance is answered
 * with its folders and DBMS id, every limit unset. */
VL_ERROR_CODE VL_instance_configuration(const char *server, const char *instance,
                                        VL_INSTANCE_CONFIG *configuration);
VL_ERROR_CODE VL_instance_configuration_API(const char *server, const char *instance,
                                            VL_INSTANCE_CONFIG *configuration);
/* Command 510: the listener's server configuration in a reset record; a
 * direct-connect instance gives the folders and DBMS id only. */
VL_ERROR_CODE VL_instance_serverconfig_get_info(const char *server, const char *instance,
                                                VL_SERVERINFO *svr_config);
VL_ERROR_CODE VL_instance_serverconfig_get_info_API(const char *server, const char *instance,
                                                    VL_SERVERINFO *svr_config);

/* Commands 502 (with the handshake), 503, 504, 505, 507, 509 and 508. */
VL_ERROR_CODE VL_instance_get_users(const char *server, const char *instance,
                                    VL_INSTANCE_USER **user_list_addr, int32_t *user_count_addr);
VL_ERROR_CODE VL_instance_get_users_API(const char *server, const char *instance,
                                        VL_INSTANCE_USER **user_list_addr,
                                        int32_t *user_count_addr);
VL_ERROR_CODE VL_instance_get_statistics(const char *server, const char *instance,
                                         VL_INSTANCE_STATS **stats_list_addr,
                                         int32_t *stats_count_addr);
VL_ERROR_CODE VL_instance_get_statistics_API(const char *server, const char *instance,
                                             VL_INSTANCE_STATS **stats_list_addr,
                                             int32_t *stats_count_addr);
VL_ERROR_CODE VL_instance_get_locks(const char *server, const char *instance,
                                    VL_INSTANCE_LOCK **lock_list_addr, int32_t *lock_count_addr);
VL_ERROR_CODE VL_instance_get_locks_API(const char *server, const char *instance,
                                        VL_INSTANCE_LOCK **lock_list_addr,
                                        int32_t *lock_count_addr);
VL_ERROR_CODE VL_instance_get_state_locks(const char *server, const char *instance,
                                          VL_INSTANCE_STATE_LOCK **lock_list_addr,
                                          int32_t *lock_count_addr);
VL_ERROR_CODE VL_instance_get_state_locks_API(const char *server, const char *instance,
                                              VL_INSTANCE_STATE_LOCK **lock_list_addr,
                                              int32_t *lock_count_addr);
VL_ERROR_CODE VL_instance_get_table_locks(const char *server, const char *instance,
                                          VL_INSTANCE_TABLE_LOCK **lock_list_addr,
                                          int32_t *lock_count_addr);
VL_ERROR_CODE VL_instance_get_table_locks_API(const char *server, const char *instance,
                                              VL_INSTANCE_TABLE_LOCK **lock_list_addr,
                                              int32_t *lock_count_addr);
VL_ERROR_CODE VL_instance_get_version_locks(const char *server, const char *instance,
                                            VL_INSTANCE_VERSION_LOCK **lock_list_addr,
                                            int32_t *lock_count_addr);
VL_ERROR_CODE VL_instance_get_version_locks_API(const char *server, const char *instance,
                                                VL_INSTANCE_VERSION_LOCK **lock_list_addr,
                                                int32_t *lock_count_addr);
VL_ERROR_CODE VL_instance_get_objectlocks(const char *server, const char *instance,
                                          VL_OBJECTLOCKINFO ***lock_list_addr,
                                          int32_t *lock_count_addr);
VL_ERROR_CODE VL_instance_get_objectlocks_API(const char *server, const char *instance,
                                              VL_OBJECTLOCKINFO ***lock_list_addr,
                                              int32_t *lock_count_addr);
/* Command 506 with the handshake. */
VL_ERROR_CODE VL_instance_get_variables(const char *server, const char *instance, char ***variables,
                                        int32_t *var_count_addr);
VL_ERROR_CODE VL_instance_get_variables_API(const char *server, const char *instance,
                                            char ***variables, int32_t *var_count_addr);

/* Free a list when it is not NULL and the count not negative. The strings
 * of a variable list are freed up to the first NULL or var_count. */
void VL_instance_free_users(VL_INSTANCE_USER *user_list, int32_t user_count);
void VL_instance_free_users_API(VL_INSTANCE_USER *user_list, int32_t user_count);
void VL_instance_free_statistics(VL_INSTANCE_STATS *stats_list, int32_t stats_count);
void VL_instance_free_statistics_API(VL_INSTANCE_STATS *stats_list, int32_t stats_count);
void VL_instance_free_locks(VL_INSTANCE_LOCK *lock_list, int32_t lock_count);
void VL_instance_free_locks_API(VL_INSTANCE_LOCK *lock_list, int32_t lock_count);
void VL_instance_free_state_locks(VL_INSTANCE_STATE_LOCK *lock_list, int32_t lock_count);
void VL_instance_free_state_locks_API(VL_INSTANCE_STATE_LOCK *lock_list, int32_t lock_count);
void VL_instance_free_table_locks(VL_INSTANCE_TABLE_LOCK *lock_list, int32_t lock_count);
void VL_instance_free_table_locks_API(VL_INSTANCE_TABLE_LOCK *lock_list, int32_t lock_count);
void VL_instance_free_version_locks(VL_INSTANCE_VERSION_LOCK *lock_list, int32_t lock_count);
void VL_instance_free_version_locks_API(VL_INSTANCE_VERSION_LOCK *lock_list, int32_t lock_count);
void VL_instance_free_variables(char **variables, int32_t var_count);
void VL_instance_free_variables_API(char **variables, int32_t var_count);

/* Reads the status first (its failure is returned; its release scrambles
 * the password), except for option 6. Options 2 and 3 of a direct-connect
 * instance go to the DBMS layer library (S_set_status). Commands 600 to
 * 604 carry the scrambled password (603 also pid); the listener's status.
 * -65 null server or password; -66 an option outside 1 to 6, or option 4
 * with pid 0 or -1 (after the status, nothing sent). */
VL_ERROR_CODE VL_instance_control(const char *server, const char *instance, const char *password,
                                  int32_t option, int32_t pid);
VL_ERROR_CODE VL_instance_control_API(const char *server, const char *instance,
                                      const char *password, int32_t option, int32_t pid);
/* Starts the listener installed under vlmhome: a remote start on this host
 * (option 6), and when no listener answers (-101) the program itself
 * (VLS_start_hub). -65 null password; -1 no service in vlmhome's etc. */
VL_ERROR_CODE VL_instance_start(const char *vlmhome, const char *password);
VL_ERROR_CODE VL_instance_start_API(const char *vlmhome, const char *password);

/* The DBMS layer library of a direct-connect instance. S_get_release fills
 * release through its VLS_get_release (the library stays loaded); 0 or
 * -324. S_set_status reads the instance's status, scrambles the password
 * for its release and answers what the library's VLS_set_status answers
 * (the library is unloaded again). */
VL_ERROR_CODE S_get_release(const char *dbms_name, VL_RELEASE *release);
VL_ERROR_CODE S_set_status(const char *server, const char *instance, const char *dbms_name,
                           const char *password, int32_t option);

/* Requests 236 to 242: the instance's lists from the worker. A count of 0
 * answers NULL and 0; a second count that differs from the first is -10. */
VL_ERROR_CODE VL_connection_get_instance_layerlocks(VL_CONNECTION *connection,
                                                    VL_INSTANCE_LOCK **lock_list_addr,
                                                    int32_t *lock_count_addr);
VL_ERROR_CODE VL_connection_get_instance_layerlocks_API(VL_CONNECTION *connection,
                                                        VL_INSTANCE_LOCK **lock_list_addr,
                                                        int32_t *lock_count_addr);
VL_ERROR_CODE VL_connection_get_instance_objectlocks(VL_CONNECTION *connection,
                                                     VL_OBJECTLOCKINFO ***lock_list_addr,
                                                     int32_t *lock_count_addr);
VL_ERROR_CODE VL_connection_get_instance_objectlocks_API(VL_CONNECTION *connection,
                                                         VL_OBJECTLOCKINFO ***lock_list_addr,
                                                         int32_t *lock_count_addr);
VL_ERROR_CODE VL_connection_get_instance_statelocks(VL_CONNECTION *connection,
                                                    VL_INSTANCE_STATE_LOCK **lock_list_addr,
                                                    int32_t *lock_count_addr);
VL_ERROR_CODE VL_connection_get_instance_statelocks_API(VL_CONNECTION *connection,
                                                        VL_INSTANCE_STATE_LOCK **lock_list_addr,
                                                        int32_t *lock_count_addr);
VL_ERROR_CODE VL_connection_get_instance_tablelocks(VL_CONNECTION *connection,
                                                    VL_INSTANCE_TABLE_LOCK **lock_list_addr,
                                                    int32_t *lock_count_addr);
VL_ERROR_CODE VL_connection_get_instance_tablelocks_API(VL_CONNECTION *connection,
                                                        VL_INSTANCE_TABLE_LOCK **lock_list_addr,
                                                        int32_t *lock_count_addr);
VL_ERROR_CODE VL_connection_get_instance_statistics(VL_CONNECTION *connection,
                                                    VL_INSTANCE_STATS **stats_list_addr,
                                                    int32_t *stats_count_addr);
VL_ERROR_CODE VL_connection_get_instance_statistics_API(VL_CONNECTION *connection,
                                                        VL_INSTANCE_STATS **stats_list_addr,
                                                        int32_t *stats_count_addr);
VL_ERROR_CODE VL_connection_get_instance_users(VL_CONNECTION *connection,
                                               VL_INSTANCE_USER **user_list_addr,
                                               int32_t *user_count_addr);
VL_ERROR_CODE VL_connection_get_instance_users_API(VL_CONNECTION *connection,
                                                   VL_INSTANCE_USER **user_list_addr,
                                                   int32_t *user_count_addr);
VL_ERROR_CODE VL_connection_get_instance_versionlocks(VL_CONNECTION *connection,
                                                      VL_INSTANCE_VERSION_LOCK **lock_list_addr,
                                                      int32_t *lock_count_addr);
VL_ERROR_CODE VL_connection_get_instance_versionlocks_API(VL_CONNECTION *connection,
                                                          VL_INSTANCE_VERSION_LOCK **lock_list_addr,
                                                          int32_t *lock_count_addr);
/* Request 243 into the caller's record; -88 when it cannot be read. */
VL_ERROR_CODE VL_connection_get_instance_status(VL_CONNECTION *connection,
                                                VL_INSTANCE_STATUS *status);
VL_ERROR_CODE VL_connection_get_instance_status_API(VL_CONNECTION *connection,
                                                    VL_INSTANCE_STATUS *status);
/* Request 244: option 2 pauses (sends 2), 3 resumes (sends 1); option 0
 * is -65, any other -66. */
VL_ERROR_CODE VL_connection_instance_control(VL_CONNECTION *connection, int32_t option);
VL_ERROR_CODE VL_connection_instance_control_API(VL_CONNECTION *connection, int32_t option);

#ifdef __cplusplus
}
#endif

#endif
