/* The worker: serves one client connection, as a process of its own or as
 * a thread of a direct connection inside the client's process. */
#ifndef VLM_WORKER_H
#define VLM_WORKER_H

#include "vlm_direct_connect.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Runs start-up and the request loop for the start record (a
 * VLS_SERVER_THREAD_ARGS: nine arguments, and the client's in-process
 * channel for a direct connection, null for a worker process). Never
 * returns: the worker ends its process, or its thread, with its exit
 * status. */
void *S_vlmworker_main(void *start_record);

#ifdef __cplusplus
}
#endif

#endif
