/* The worker's request loop, its replies and the ways a worker ends. */
#ifndef WORKER_MAIN_SVR_LOOP_H
#define WORKER_MAIN_SVR_LOOP_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_channel.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SV_COMMAND_COUNT    260
#define SV_COMMAND_SHUTDOWN 23

typedef int (*SV_HANDLER)(Server_Connection *conn);

/* Handlers by command code. */
extern SV_HANDLER com_func[SV_COMMAND_COUNT];

/* 0 when a code was read into *code, else -1. */
int SV_get_command(Server_Connection *conn, int32_t *code);
/* Writes a status as one long: 0 when it went out. A peer that is gone
 * ends the worker with status 2; another failure is written to standard
 * error and answered -10 (the handler then writes nothing more). */
int clntret(CHANLSYS *channel, VL_ERROR_CODE status);
/* Serves requests until the shutdown request ends the worker; a failed
 * read ends it with 8, an unknown code with 9 (after a rollback). */
void SV_request_loop(Server_Connection *conn);

/* Rolls the open work back, stops the connection and ends with `status`. */
__attribute__((noreturn)) void SV_abort_connection(Server_Connection *conn, int32_t status);
/* Handler of the shutdown request: stop_engine, then SV_exit(0). */
int SV_stop_engine(Server_Connection *conn);
/* Releases the connection's log files, socket, cache record, instance,
 * channel, registration cache, error log and cached bitmaps. 0. */
int stop_engine(Server_Connection *conn);
/* Ends a worker process with `status`, or a direct connection's thread
 * with `status` as its result. */
__attribute__((noreturn)) void SV_exit(int32_t status);
/* SIGTERM in a worker process: closes every connection's client socket,
 * nothing more (the process ends right after). 0. */
int vlmworker_cleanup_and_exit(void);

/* Signals of a worker: a worker process ignores SIGINT and ends on SIGTERM
 * through vlmworker_cleanup_and_exit; a direct connection leaves the host
 * process's dispositions alone. */
void SV_signals_init(int32_t direct_connection);

/* Exported entries kept for callers that look them up: 0. */
int metatab_init(void);
int init_local_shared_memory(void);

#ifdef __cplusplus
}
#endif

#endif
