/* Connections whose worker runs inside this process: the worker library
 * loaded by DBMS name from the home folder, its entry run on a thread of
 * the client with the connection's in-memory channel, the start values
 * handed over a private FIFO pair; and connections that a worker makes for
 * the server-side plug-ins it hosts. */
#ifndef VLM_DIRECT_CONNECT_H
#define VLM_DIRECT_CONNECT_H

#include "vlm_channel.h"
#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_release.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The worker's entry, looked up in its library by this name. */
#define VLS_WORKER_ENTRY_NAME "S_vlmworker_main"
/* argv[6] of a worker started on a thread. */
#define VLS_THREADED_WORKER_MARKER "This_is_a_threaded_vlmworker"
#define VLS_THREADED_WORKER_ARGC   9
/* The release the password is scrambled for on the start-up FIFO. */
#define VLS_DIRECT_SCRAMBLE_RELEASE 91003
/* Seconds the client waits for the worker's answer (VLMDEBUG set: the
 * longer one). */
#define VLS_DIRECT_ANSWER_WAIT       180
#define VLS_DIRECT_ANSWER_WAIT_DEBUG 1800

/* What the worker thread gets: argv holds the library path, the instance
 * name, the host name, the database, the user, the connection id,
 * VLS_THREADED_WORKER_MARKER, the server-to-client FIFO and the
 * client-to-server FIFO. The record belongs to the starting call until the
 * worker has answered. Before it answers 0 the worker links its own
 * in-memory end to `channel` (CH_CMEM_readjust_chanlsys): the client reads
 * the start-up values as soon as the answer came. */
typedef struct {
  int32_t argc;
  char **argv;
  CHANLSYS *channel;
} VLS_SERVER_THREAD_ARGS;

/* The worker entry: runs on the new thread with the start record and ends
 * after Shutdown. */
typedef void *(*VLS_WORKER_MAIN)(void *start_record);

/* Start values on the client-to-server FIFO, in order: the password
 * scrambled for VLS_DIRECT_SCRAMBLE_RELEASE ("null=password" scrambled
 * when there is none), client kind 5, 0, the home folder, the client's
 * process id, 0, the product word "vlm", the time in seconds, the system
 * name and the node name. The worker answers a status; for 0 three
 * integers and the user name it runs under, for -51 the DBMS error code
 * and two messages. */
#define VLS_DIRECT_CLIENT_KIND  5
#define VLS_DIRECT_PRODUCT_WORD "vlm"

/* Opens `path` (lazily bound, kept for the life of the process) into
 * *library and looks `entry_name` up into *entry. The file and its folder
 * must belong to the user or root and be writable by no one else. 0, or
 * -324 with "Error: ..." on standard error. */
VL_ERROR_CODE VLS_load_vlmworker_dll(void **library, const char *path, const char *entry_name,
                                     void **entry);

/* The home folder of the other products: KELHOME, else LMOHOME (set and
 * not empty) into `buffer` (`size` bytes). 0, or -95 when neither is set
 * or the value does not fit. */
VL_ERROR_CODE VLS_getevaC(char *buffer, int32_t size);

/* A listed connection over a new in-memory channel for a plug-in inside
 * the worker, which joins its own end to it; nothing is exchanged. 0; -65
 * for a null error record or handle cell; -13 without memory; the listing
 * status. *handle is NULL on failure. */
VL_ERROR_CODE VLS_ssa_connection_create(VL_CONNECTION **handle, VL_ERROR *error,
                                        const VL_RELEASE *release, int32_t max_blob_size);

#ifdef __cplusplus
}
#endif

#endif
