/* Telling the DBMS from a release description, environment settings of the
 * client, and the instance string that picks a remote or direct connection. */
#ifndef VLM_DBMS_NAMES_H
#define VLM_DBMS_NAMES_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_release.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLS_DBMS_ORACLE       1
#define VLS_DBMS_INFORMIX     2
#define VLS_DBMS_SYBASE       3
#define VLS_DBMS_DB2          4
#define VLS_DBMS_SQLSERVER    5
#define VLS_DBMS_KELVANE      6
#define VLS_DBMS_INFORMIX_UDO 7
#define VLS_DBMS_DB2_EXTENDED 8
#define VLS_DBMS_UNKNOWN      (-1)

/* Sizes of the output buffers of VLS_parse_url_string. */
#define VLS_URL_NAME_SIZE     32  /* DBMS name, server, service */
#define VLS_URL_DATABASE_SIZE 512 /* database or DBMS connect text */
#define VLS_URL_MAX_ENTRIES   10

/* The DBMS id (VLS_DBMS_...) of a server's release description. */
int32_t VLS_dbms_id_of_release(const VL_RELEASE *release);
/* *id gets the DBMS id of the connection's worker, read through
 * VL_connection_get_release (which clears the connection's error record).
 * 0; -65 for a null id; that call's failure with *id -1. */
VL_ERROR_CODE VLS_get_dbms_id(VL_CONNECTION *connection, int32_t *id);
/* 1 when the DBMS id could be read into *id and is an extended one (7 or
 * 8), else 0. */
int32_t VLS_is_extended_dbms(VL_CONNECTION *connection, int32_t *id);

/* The value of `name` in the environment, or NULL for an empty name or an
 * unset variable. */
char *VLS_clntgetchar(const char *name);
/* The client language ("VLM_LANG"), or NULL. */
char *VLS_clntgetlang(void);
/* Copies the value of `name` into buffer (VLS_URL_DATABASE_SIZE bytes, cut
 * to fit). 0; -65 for a null buffer or an unset variable. */
VL_ERROR_CODE VLS_copy_env_var(char *buffer, const char *name);
/* *cell (non-null, holding NULL) gets a 33-byte copy of the value (at most
 * 32 characters). 0; -65 for bad arguments or an unset variable (the cell
 * stays NULL); -13 without memory. */
VL_ERROR_CODE VLS_alloc_and_copy_env_var(char **cell, const char *name);
/* Copies into buffer (VLS_URL_DATABASE_SIZE bytes, cut to fit) the value of
 * the first "NAME=value" entry whose name equals `name`, regardless of case.
 * 0; -1 when none; -65 for a null buffer or name; -66 for count < 1. */
VL_ERROR_CODE VLS_copy_env_var_from_list(char *buffer, const char *name, int32_t count,
                                         char *const *list);

/* Takes apart an instance string: a plain listener service, or "vlm:" with
 * server:service/database or a direct DBMS name:connect text, each followed
 * by ';'-separated entries (at most 10, caller frees each and the list).
 * With set_env, the entries of a direct string that VLS_is_dbms_setting_name
 * accepts are copied into the environment; other names never are. 0; -66 for an empty
 * text, an empty first part or a name, server or service longer than 31
 * characters; -269 for a database part too long; -13 without memory. */
VL_ERROR_CODE VLS_parse_url_string(const char *text, char *dbms_name, char *server, char *service,
                                   char *database, int32_t *entry_count, char ***entries,
                                   int32_t *direct, int32_t set_env);
/* 1 when `name` is an environment setting of the DBMS client libraries
 * that an instance string or a listener may name (NLS_LANG, DB2CODEPAGE),
 * else 0. */
int32_t VLS_is_dbms_setting_name(const char *name);
/* 1 when text parses as a direct instance string, else 0. */
int32_t VLS_is_direct_connect_url(const char *text);

#ifdef __cplusplus
}
#endif

#endif
