/* Connection services of the schema subsystem that the connection requests
 * call: status texts, databases, application ids and the restriction test,
 * the DBMS identity, the server configuration and the DBTUNE file. A failed
 * DBMS-layer call leaves the instance's extended error in the connection's
 * error record. */
#ifndef WORKER_SCHEMA_CONNECTION_SERVICES_H
#define WORKER_SCHEMA_CONNECTION_SERVICES_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_instance_records.h"
#include "vlm_reginfo.h"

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
/* The catalogue text of a status code into `text` (SV_ERROR_TEXT_SIZE
 * bytes); -1011 without a catalogue. */
VL_ERROR_CODE get_connection_error_string(Server_Connection *conn, int32_t code, char *text);
/* *names: *count texts; freed with database_free_list. */
VL_ERROR_CODE database_list(Server_Connection *conn, int32_t *count, char ***names);
void database_free_list(int32_t count, char **names);
VL_ERROR_CODE database_use(Server_Connection *conn, const char *database);
/* The connection keeps `ids` (malloc'ed; freed at once for a count of 0 or
 * less) in place of its earlier ones. Always 0. */
VL_ERROR_CODE application_ids_set(Server_Connection *conn, int32_t *ids, int32_t count);
/* -289 when the registration's flags hold `restriction` (0x200 schema
 * changes, 0x400 data edits) and the connection has not declared the
 * registration's application id (VLS_accepted_application_id, 1001 unless
 * set); else 0. */
VL_ERROR_CODE operation_restricted(const Server_Connection *conn, const VL_REGINFO *registration,
                                   int32_t restriction);
/* The DBMS layer's id (1) and property flags: 0. */
VL_ERROR_CODE get_dbms_info(int32_t *dbms_id, int32_t *properties);
VL_ERROR_CODE server_config_get_info(Server_Connection *conn, VL_SERVERINFO *info);
/* Administrator only (-25), in a transaction of its own; a failure names
 * the property in `error`. */
VL_ERROR_CODE server_config_alter(Server_Connection *conn, VL_SERVERINFO *info,
                                  SV_CONFIG_ERROR *error);
/* Administrator only (-25, nothing read or written); the file is a plain
 * name inside the home folder's etc (-287 otherwise). The import replaces
 * VLM.DBTUNE from the file (a failed row named in `error`), the export
 * writes the table into it (never over the server's own files: -156). */
VL_ERROR_CODE import_dbtune(Server_Connection *conn, const char *file, SV_DBTUNE_ERROR *error);
VL_ERROR_CODE export_dbtune(Server_Connection *conn, const char *file);

#ifdef __cplusplus
}
#endif

#endif
