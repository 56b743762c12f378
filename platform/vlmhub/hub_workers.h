// The workers the listener started and that have not ended yet.
#ifndef PLATFORM_VLMHUB_HUB_WORKERS_H
#define PLATFORM_VLMHUB_HUB_WORKERS_H

#include <cstdint>
#include <sys/types.h>

// Called once the worker's process exists; a worker reaped before (it
// ended at once) is not counted.
void hub_worker_started(pid_t pid);
// The reaping thread's callback: the worker has ended. Its end goes to the
// log ("Worker <pid> ended with status <n>.").
void hub_worker_ended(int32_t pid, int32_t status);
int32_t hub_worker_count();
bool hub_worker_running(pid_t pid);
// Asks every worker still running to stop.
void hub_stop_workers();
// At the listener's end: asks every worker to stop, waits up to `seconds`
// for them to end, then kills those still running.
void hub_end_workers(int32_t seconds);

#endif
