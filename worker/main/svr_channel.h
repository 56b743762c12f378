/* Connecting the worker to its client and telling the parent how. */
#ifndef WORKER_MAIN_SVR_CHANNEL_H
#define WORKER_MAIN_SVR_CHANNEL_H

#include <stdint.h>

#include "main/server_connection.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Connection kinds (start parameter 2). */
#define SV_KIND_INHERITED_SOCKET 1
#define SV_KIND_UNIX_SOCKET      2
#define SV_KIND_TCP_SOCKET       3
#define SV_KIND_SHARED_MEMORY    4
#define SV_KIND_MEMORY           5

/* Format of the Unix-domain socket file, by the worker's process id. */
#define SV_UNIX_SOCKET_FORMAT "/tmp/s.%u.comm"

/* Kinds 4 and 5: tells the parent status 0, port 0 and the converted user
 * name; 0. Other kinds: SF_setup_connection, closing an accepted socket on
 * failure. */
VL_ERROR_CODE SV_start_engine(Server_Connection *conn, int write_pipe, int inherited_socket);
/* 0 with conn->socket the client's; -10 for a socket error; -11 when no
 * accepted client came within conn->connect_timeout seconds. Kind 2 binds
 * only after removing a stale socket file of the worker's own user and
 * accepts only the process conn->client_pid when that is above 0. Kind 3
 * listens on conn->listen_address only and takes the first peer at an
 * address of conn->client_host that sends conn->client_key; peers that
 * send anything else are closed. The listening socket closes once the
 * client is taken. */
VL_ERROR_CODE SF_setup_connection(Server_Connection *conn, int32_t extra, int inherited_socket,
                                  int write_pipe);
/* Writes status and, for status 0, port, extra word and process id; a
 * failed write ends the worker with status 2. 0. */
int32_t SF_tell_parent(int write_pipe, int32_t status, int32_t port, int32_t extra,
                       VLS_ERROR_LOG *log);

#ifdef __cplusplus
}
#endif

#endif
