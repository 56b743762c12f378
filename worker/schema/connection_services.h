/* Connection services of the schema subsystem that the connection requests
 * call: status texts, databases, application ids, the DBMS identity, the
 * server configuration and the DBTUNE file. Those whose code is not built
 * yet answer -83 "Function or option not implemented yet". */
#ifndef WORKER_SCHEMA_CONNECTION_SERVICES_H
#define WORKER_SCHEMA_CONNECTION_SERVICES_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_instance_records.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SV_ERROR_TEXT_SIZE   512
#define SV_DETAIL_FIELD_SIZE 32

/* The entry of a failed DBTUNE import. */
typedef struct SV_DBTUNE_ERROR {
  char keyword[SV_DETAIL_FIELD_SIZE];
  char parameter_name[SV_DETAIL_FIELD_SIZE];
  char config_string[SV_DETAIL_FIELD_SIZE];
} SV_DBTUNE_ERROR;

/* The parameter of a failed configuration change. */
typedef struct SV_CONFIG_ERROR {
  char parameter_name[SV_DETAIL_FIELD_SIZE];
  char message[SV_ERROR_TEXT_SIZE];
  int32_t code;
} SV_CONFIG_ERROR;

/* Empties the connection's error record: status and DBMS code 0, both
 * texts empty. */
void clear_connection_error(Server_Connection *conn);
/* The text of a status code into `text` (SV_ERROR_TEXT_SIZE bytes). */
VL_ERROR_CODE get_connection_error_string(Server_Connection *conn, int32_t code, char *text);
/* *names: *count texts; freed with database_free_list. */
VL_ERROR_CODE database_list(Server_Connection *conn, int32_t *count, char ***names);
void database_free_list(int32_t count, char **names);
VL_ERROR_CODE database_use(Server_Connection *conn, const char *database);
/* On success the connection keeps `ids` (malloc'ed); on failure the caller
 * frees them. */
VL_ERROR_CODE application_ids_set(Server_Connection *conn, int32_t *ids, int32_t count);
/* The DBMS layer's id (1) and property flags: 0. */
VL_ERROR_CODE get_dbms_info(int32_t *dbms_id, int32_t *properties);
VL_ERROR_CODE server_config_get_info(Server_Connection *conn, VL_SERVERINFO *info);
VL_ERROR_CODE server_config_alter(Server_Connection *conn, VL_SERVERINFO *info,
                                  SV_CONFIG_ERROR *error);
VL_ERROR_CODE import_dbtune(Server_Connection *conn, const char *file, SV_DBTUNE_ERROR *error);
VL_ERROR_CODE export_dbtune(Server_Connection *conn, const char *file);

#ifdef __cplusplus
}
#endif

#endif
