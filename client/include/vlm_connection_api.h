/* The public operations on connections: making and freeing them, their
 * concurrency policy, their errors and the worker's release. Each VL_x
 * calls its implementation VL_x_API. */
#ifndef VLM_CONNECTION_API_H
#define VLM_CONNECTION_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_release.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Connects to a worker through the listener of an instance and lists the
 * connection. Empty or NULL names come from VLMSERVER (else this host),
 * VLMINSTANCE (else "ovra_vlm"), VLMDATABASE, VLMUSER and VLMPASSWORD; an
 * instance "vlm:server:instance/database;name=value;..." gives them
 * itself. User name and password have at most 31 characters. 0 with
 * *handle set; on failure *handle is NULL and *error holds the status and
 * what the listener said. -65 for a null error record or handle cell, -9
 * for a user name with a blank (the error record untouched). */
VL_ERROR_CODE VL_connection_create(const char *server, const char *instance, const char *database,
                                   const char *username, const char *password, VL_ERROR *error,
                                   VL_CONNECTION **handle);
VL_ERROR_CODE VL_connection_create_API(const char *server, const char *instance,
                                       const char *database, const char *username,
                                       const char *password, VL_ERROR *error,
                                       VL_CONNECTION **handle);

/* Tells the worker to shut down, unlists and destroys the connection and
 * waits for a direct connection's worker thread. A handle that fails the
 * check is left alone. */
void VL_connection_free(VL_CONNECTION *handle);
void VL_connection_free_API(VL_CONNECTION *handle);

/* 0; -66 for a policy outside 0..3; -13 when the new lock cannot be made
 * (the connection is then unprotected). */
VL_ERROR_CODE VL_connection_set_concurrency(VL_CONNECTION *handle, VL_CONCURRENCY_POLICY policy);
VL_ERROR_CODE VL_connection_set_concurrency_API(VL_CONNECTION *handle,
                                                VL_CONCURRENCY_POLICY policy);

/* The last error in full: the worker's own record when it has one, else
 * the connection's (stream's) record; a zero record after a success,
 * without asking the worker. */
VL_ERROR_CODE VL_connection_get_ext_error(VL_CONNECTION *handle, VL_ERROR *err);
VL_ERROR_CODE VL_connection_get_ext_error_API(VL_CONNECTION *handle, VL_ERROR *err);
VL_ERROR_CODE VL_stream_get_ext_error(VL_STREAM *stream, VL_ERROR *err);
VL_ERROR_CODE VL_stream_get_ext_error_API(VL_STREAM *stream, VL_ERROR *err);

/* Copies the text of a status (at most 100 characters and a NUL) into
 * error_string. -65 for a null buffer; -66 for a code without text (the
 * buffer untouched). */
VL_ERROR_CODE VL_error_get_string(VL_ERROR_CODE error_code, char *error_string);
VL_ERROR_CODE VL_error_get_string_API(VL_ERROR_CODE error_code, char *error_string);
/* With VLM_LANG set, asks the worker for the text in that language
 * (error_string holds VL_ERROR_MSG1_SIZE bytes; -1011 and the local text
 * when it has none); otherwise as VL_error_get_string, any handle. */
VL_ERROR_CODE VL_connection_get_error_string(VL_CONNECTION *handle, VL_ERROR_CODE error_code,
                                             char *error_string);
VL_ERROR_CODE VL_connection_get_error_string_API(VL_CONNECTION *handle, VL_ERROR_CODE error_code,
                                                 char *error_string);

/* The worker's release as read at connection. -65 for a null record. */
VL_ERROR_CODE VL_connection_get_release(VL_CONNECTION *handle, VL_RELEASE *release);
VL_ERROR_CODE VL_connection_get_release_API(VL_CONNECTION *handle, VL_RELEASE *release);

#ifdef __cplusplus
}
#endif

#endif
