/* What an open connection tells about its worker and database, and the
 * worker behaviours it switches: the worker's clock, DBMS id and names of
 * SQL functions and reserved words (both fetched once and kept), names of
 * server, instance, user and administrative user, application ids, the
 * storage configuration file, binary storage conversion, invalid shapes on
 * fetch, the time-of-last-modification check and a liveness test. Each
 * VL_x calls VL_x_API. Names copied out end inside VL_NAME_SIZE bytes. */
#ifndef VLM_CONNECTION_INFO_H
#define VLM_CONNECTION_INFO_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_stream.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes of a name buffer: 31 characters and the NUL. */
#define VL_NAME_SIZE 32
/* Longest configuration file name the worker is given. */
#define VL_DBTUNE_FILE_MAX    511
#define VL_DBTUNE_CONFIG_SIZE 2049

/* The entry a failed storage configuration import names. */
typedef struct {
  char keyword[VL_NAME_SIZE];
  char parameter_name[VL_NAME_SIZE];
  char config_string[VL_DBTUNE_CONFIG_SIZE];
} VL_DBTUNE_ERROR;

/* The application id VL_connection_set_application_ids accepts: the
 * setting VLS_APPLICATION_ID_SETTING when it is a whole 32-bit number,
 * else the built-in VLS_DEFAULT_APPLICATION_ID. Client and worker read it
 * alike. */
#define VLS_APPLICATION_ID_SETTING "VLMAPPLICATIONID"
#define VLS_DEFAULT_APPLICATION_ID 1001
int32_t VLS_accepted_application_id(void);

/* The worker's clock (seconds since 1970) as a positive result, or a
 * negative status. */
VL_ERROR_CODE VL_connection_get_server_time(VL_CONNECTION *handle);
VL_ERROR_CODE VL_connection_get_server_time_API(VL_CONNECTION *handle);
/* The DBMS's name (VL_NAME_SIZE bytes) of SQL function sql_id; the names
 * are fetched once per connection. -1008 when the DBMS has none ("NONE"
 * is copied), -1009 for an id out of range; a list of 0 names leaves
 * sql_name untouched with 0. */
VL_ERROR_CODE VL_connection_get_sql_info(VL_CONNECTION *handle, int32_t sql_id, char *sql_name);
VL_ERROR_CODE VL_connection_get_sql_info_API(VL_CONNECTION *handle, int32_t sql_id, char *sql_name);
VL_ERROR_CODE VL_connection_get_dbms_info(VL_CONNECTION *handle, int32_t *dbms_id,
                                          int32_t *dbms_properties);
VL_ERROR_CODE VL_connection_get_dbms_info_API(VL_CONNECTION *handle, int32_t *dbms_id,
                                              int32_t *dbms_properties);
/* The connection's own names (VL_NAME_SIZE bytes each). */
VL_ERROR_CODE VL_connection_get_server_name(VL_CONNECTION *handle, char *server_name);
VL_ERROR_CODE VL_connection_get_server_name_API(VL_CONNECTION *handle, char *server_name);
VL_ERROR_CODE VL_connection_get_instance_name(VL_CONNECTION *handle, char *instance_name);
VL_ERROR_CODE VL_connection_get_instance_name_API(VL_CONNECTION *handle, char *instance_name);
/* The DBMS's name of the current user from a worker of 81000 or later
 * (Oracle, Informix, SQL Server, DB2), else the connection's user. */
VL_ERROR_CODE VL_connection_get_user_name(VL_CONNECTION *handle, char *user_name);
VL_ERROR_CODE VL_connection_get_user_name_API(VL_CONNECTION *handle, char *user_name);
/* The administrative user from a worker of 81000 or later, else "vlm"
 * (SQL Server, Informix) or "VLM". */
VL_ERROR_CODE VL_connection_get_vlmdba_name(VL_CONNECTION *handle, char *user_name);
VL_ERROR_CODE VL_connection_get_vlmdba_name_API(VL_CONNECTION *handle, char *user_name);
/* Declares the application ids of the connection; each must be the
 * accepted one (-501). -88 below worker release 80100. */
VL_ERROR_CODE VL_connection_set_application_ids(VL_CONNECTION *handle, const int32_t *ids,
                                                int32_t count);
/* A new copy of the DBMS's reserved words (fetched once per connection),
 * freed with VL_connection_free_keyword_info. */
VL_ERROR_CODE VL_connection_get_keyword_info(VL_CONNECTION *handle, int32_t *keyword_count,
                                             char ***keyword_list);
VL_ERROR_CODE VL_connection_get_keyword_info_API(VL_CONNECTION *handle, int32_t *keyword_count,
                                                 char ***keyword_list);
void VL_connection_free_keyword_info(int32_t keyword_count, char **keyword_list);
void VL_connection_free_keyword_info_API(int32_t keyword_count, char **keyword_list);
/* The worker reads or writes the storage configuration file on its host.
 * -88 below worker release 81000; -66 for a name over VL_DBTUNE_FILE_MAX
 * characters. A failed import names the failing entry in *error. */
VL_ERROR_CODE VL_connection_import_dbtune(VL_CONNECTION *handle, const char *dbtune_file,
                                          VL_DBTUNE_ERROR *error);
VL_ERROR_CODE VL_connection_import_dbtune_API(VL_CONNECTION *handle, const char *dbtune_file,
                                              VL_DBTUNE_ERROR *error);
VL_ERROR_CODE VL_connection_export_dbtune(VL_CONNECTION *handle, const char *dbtune_file);
VL_ERROR_CODE VL_connection_export_dbtune_API(VL_CONNECTION *handle, const char *dbtune_file);
/* Binary storage conversion: mode 1 LONG RAW to BLOB, 2 back. */
VL_ERROR_CODE VLS_convert_binary_layer(VL_CONNECTION *connection, const char *table,
                                       const char *column, int32_t mode);
VL_ERROR_CODE VLS_convert_binary_table(VL_CONNECTION *connection, const char *table, int32_t mode);
/* Nothing to do; 0. */
VL_ERROR_CODE VLS_list_blob_tables(void);
/* Whether a fetch returns invalid shapes (1) or not (0); the worker is
 * asked only when the mode changes (release 90000 or later). */
VL_ERROR_CODE VL_stream_set_invalidshape_mode(VL_STREAM *stream, int32_t fetchinvalid);
VL_ERROR_CODE VL_stream_set_invalidshape_mode_API(VL_STREAM *stream, int32_t fetchinvalid);
VL_ERROR_CODE VL_stream_get_invalidshape_mode(VL_STREAM *stream, int32_t *fetchinvalid);
VL_ERROR_CODE VL_stream_get_invalidshape_mode_API(VL_STREAM *stream, int32_t *fetchinvalid);
/* The worker's check of the tables' time of last modification (release
 * 90000 or later). */
VL_ERROR_CODE VL_connection_disable_tlm_check(VL_CONNECTION *handle);
VL_ERROR_CODE VL_connection_disable_tlm_check_API(VL_CONNECTION *handle);
VL_ERROR_CODE VL_connection_enable_tlm_check(VL_CONNECTION *handle);
VL_ERROR_CODE VL_connection_enable_tlm_check_API(VL_CONNECTION *handle);
/* Tests the worker's database link (release 90003 or later) unless a
 * request ended fewer than round_trip_interval seconds ago; -10 at once
 * on a lost link, -409 on a lost DBMS link. */
VL_ERROR_CODE VL_connection_test_server(VL_CONNECTION *handle, int32_t round_trip_interval);
VL_ERROR_CODE VL_connection_test_server_API(VL_CONNECTION *handle, int32_t round_trip_interval);

#ifdef __cplusplus
}
#endif

#endif
