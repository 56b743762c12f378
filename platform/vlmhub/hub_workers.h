// The workers the listener started and that have not ended yet.
#ifndef PLATFORM_VLMHUB_HUB_WORKERS_H
#define PLATFORM_VLMHUB_HUB_WORKERS_H

#include <cstdint>
#include <sys/types.h>

// Where the end of each worker is written ("Worker <pid> ended with status
// <n>."); -1 for nowhere.
void hub_workers_log_to(int descriptor);
void hub_worker_started(pid_t pid);
// The reaping thread's callback: the worker has ended.
void hub_worker_ended(int32_t pid, int32_t status);
int32_t hub_worker_count();
bool hub_worker_running(pid_t pid);
// Asks every worker still running to stop.
void hub_stop_workers();

#endif
